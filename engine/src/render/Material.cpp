#include "engine/render/Material.hpp"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/RenderLog.hpp"

namespace engine {

namespace {
std::atomic<uint32_t> gNextId{1};
}

Material::Material(std::string shader) : shader_(std::move(shader)), id_(gNextId++) {}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->id_ = gNextId++;
  return m;
}

glm::vec4 Material::GetVector(const std::string& name, const glm::vec4& fallback) const {
  auto it = vectors_.find(name);
  return it != vectors_.end() ? it->second : fallback;
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(const std::string& name) const {
  return floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

std::shared_ptr<Material> Material::FromJson(
    const nlohmann::json& j,
    const std::function<std::shared_ptr<Texture>(const std::string&)>& loadTexture,
    std::string* warnings) {
  if (!j.is_object()) return nullptr;
  auto m = std::make_shared<Material>(j.value("shader", std::string("Lit")));
  const std::string blend = j.value("blend", std::string("opaque"));
  m->blend = blend == "additive" ? BlendMode::Additive
             : blend == "alpha"  ? BlendMode::Alpha
                                 : BlendMode::Opaque;
  m->cull = j.value("cull", std::string("back")) == "off" ? CullMode::Off : CullMode::Back;
  m->depthWrite = j.value("zwrite", m->blend == BlendMode::Opaque);
  m->queue = j.value("queue", 0);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key.empty() || key[0] != '_') continue;
    const auto& v = it.value();
    if (v.is_number()) {
      m->SetFloat(key, v.get<float>());
    } else if (v.is_array()) {
      glm::vec4 vec(0.0f, 0.0f, 0.0f, 1.0f);
      for (size_t i = 0; i < 4 && i < v.size(); ++i)
        if (v[i].is_number()) vec[static_cast<int>(i)] = v[i].get<float>();
      m->SetVector(key, vec);
    } else if (v.is_string()) {
      auto tex = loadTexture ? loadTexture(v.get<std::string>()) : nullptr;
      if (tex)
        m->SetTexture(key, tex);
      else if (warnings)
        *warnings += "missing texture " + v.get<std::string>() + " for " + key + "; ";
    }
  }
  return m;
}

// ------------------------------------------------------------------ asset cache

namespace {
struct Cache {
  std::string root;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  std::shared_ptr<Texture> white;
};
Cache& TheCache() {
  static Cache c = [] {
    Cache k;
    const char* env = std::getenv("SKID_ASSETS");
    k.root = env && *env ? env : "assets";
    return k;
  }();
  return c;
}
std::string StripPrefix(const std::string& path, const std::string& prefix) {
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}
}  // namespace

void RenderAssets::SetRoot(const std::string& dir) { TheCache().root = dir; }
const std::string& RenderAssets::Root() { return TheCache().root; }

std::shared_ptr<Texture> RenderAssets::WhiteTexture() {
  Cache& c = TheCache();
  if (!c.white) c.white = Texture::FromImage(Image(4, 4, {255, 255, 255, 255}), {}, "White");
  return c.white;
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(const std::string& path) {
  Cache& c = TheCache();
  const std::string name = StripPrefix(path, "Textures/");
  auto it = c.textures.find(name);
  if (it != c.textures.end()) return it->second;
  Image image;
  TextureSampling sampling;
  std::shared_ptr<Texture> tex;
  int width = 0, height = 0;
  if (ProceduralTextureInfo(name, width, height, sampling)) {
    // Read when first uploaded, so a run without GL or a look never shown costs nothing.
    tex = Texture::FromSource(width, height, [name, root = c.root](Image& out) { return LoadGeneratedTexture(root, name, out); },
                              sampling, name);
  } else if (Image::LoadPng(c.root + "/Textures/" + name + ".png", image)) {
    sampling.repeat = true;
    sampling.mipmaps = true;
    tex = Texture::FromImage(image, sampling, name);
  } else {
    RenderWarning("texture not found: Textures/" + name);
    return nullptr;  // not cached, so a texture written later can still be found
  }
  c.textures.emplace(name, tex);
  return tex;
}

int RenderAssets::UploadWaiting(int max) {
  int done = 0;
  for (auto& [name, tex] : TheCache().textures) {
    if (done >= max) break;
    if (!tex || tex->Uploaded()) continue;
    tex->Handle();
    ++done;
  }
  return done;
}

int RenderAssets::ReadWaiting() {
  int read = 0;
  for (auto& [name, tex] : TheCache().textures) {
    if (!tex || tex->Uploaded() || tex->CpuBytes() > 0) continue;
    tex->ReadSource();
    read += tex->CpuBytes() > 0;
  }
  return read;
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& nameIn) {
  Cache& c = TheCache();
  const std::string name = StripPrefix(nameIn, "Materials/");
  auto it = c.materials.find(name);
  if (it != c.materials.end()) return it->second;
  const std::string file = c.root + "/Materials/" + name + ".json";
  std::ifstream in(file);
  if (!in) {
    RenderWarning("material not found: " + file);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json j;
  if (!engine::ParseBoundedJson(ss.str(), j) || !j.is_object()) {
    RenderWarning("material is not a JSON object: " + file);
    return nullptr;
  }
  std::string warnings;
  auto m = Material::FromJson(j, [](const std::string& p) { return LoadTexture(p); }, &warnings);
  if (!warnings.empty()) RenderWarning(name + ": " + warnings);
  m->SetName(name);
  c.materials.emplace(name, m);
  return m;
}

void RenderAssets::Clear() {
  // Prefab templates hold these materials and textures: instances made after this must get the
  // ones loaded afresh.
  Resources::ClearCache();
  Cache& c = TheCache();
  c.materials.clear();
  c.textures.clear();
  c.white.reset();
}

}  // namespace engine
