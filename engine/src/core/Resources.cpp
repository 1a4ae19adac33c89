/*
 * Loads prefabs and text files from below one root directory and hands them out as shared const
 * objects. Both Load specialisations get their file names from FilePath. Prefabs are cached under
 * their resource path, so repeated loads share one object, while text is read from disk on each
 * call.
 */
#include "engine/core/Resources.hpp"

#include <filesystem>
#include <unordered_map>

#include "core/Lifecycle.hpp"
#include "engine/core/BoundedJson.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Prefab.hpp"

namespace engine {
namespace {

struct ResourceState {
  std::string root = "assets";
  std::unordered_map<std::string, std::shared_ptr<const Prefab>> prefabs;
};

ResourceState& S() {
  // Never destroyed: templates hold components whose systems are never torn down either.
  static ResourceState* s = new ResourceState;
  return *s;
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
  S().root = dir;
  // The cache keys don't include the root, so entries from the earlier directory would answer for
  // the new one. Prefabs still held by callers stay alive.
  S().prefabs.clear();
}

const std::string& Resources::Root() { return S().root; }

std::string Resources::FilePath(const std::string& resourcePath, const std::string& extension) {
  return S().root + "/" + resourcePath + extension;
}

void Resources::ClearCache() { S().prefabs.clear(); }

template <>
std::shared_ptr<const Prefab> Resources::Load<Prefab>(const std::string& path) {
  auto& cache = S().prefabs;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string file = FilePath(path, ".prefab.json");
  std::string text;
  if (!ReadWholeFile(file, text)) return nullptr;  // a missing asset answers empty
  nlohmann::json json;
  // This text is logged when the JSON parses but its top level is, say, an array.
  std::string why = "not an object";
  if (!ParseBoundedJson(text, json, &why) || !json.is_object()) {
    Debug::LogWarning(file + ": not a valid prefab (" + why + "); skipped");
    return nullptr;
  }
  auto prefab = std::make_shared<Prefab>(path, std::move(json));
  prefab->fromFile_ = true;
  // Failed loads return before this and leave no entry, so a later call tries the file again.
  cache.emplace(path, prefab);
  return prefab;
}

template <>
std::shared_ptr<const TextAsset> Resources::Load<TextAsset>(const std::string& path) {
  // The first match wins: "notes" tries notes.json, then notes.txt, then the bare name, which may
  // be a directory and must then be passed over.
  for (const char* ext : {".json", ".txt", ""}) {
    std::string text;
    if (ReadWholeFile(FilePath(path, ext), text) && !std::filesystem::is_directory(FilePath(path, ext)))
      return std::make_shared<const TextAsset>(path, std::move(text));
  }
  return nullptr;
}

GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent) {
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

}  // namespace engine
