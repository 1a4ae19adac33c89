/*
 * Finds sprites by name and shares one object per name through a cache. A lookup tries the cache,
 * then the installed maker, then the generated textures and last a PNG file under the resources.
 * Failures are cached as well, so a missing picture is searched for and warned about once until
 * ClearCache runs.
 */
#include "engine/ui/Sprite.hpp"

#include <map>

#include "engine/core/Debug.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/Texture.hpp"

namespace engine::ui {
namespace {

std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  // Local statics are built on first use, so a lookup during another file's static initialisation
  // still finds a live map.
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

// Nine-slice borders of the generated shapes: the rounded corners' radius in texture pixels.
Vector4 DefaultBorder(const std::string& name) {
  if (name == "UI/RoundedPanel" || name == "UI/RoundedPanelOutline") return Vector4(32.0f);
  if (name == "UI/ToggleOn" || name == "UI/ToggleOff") return Vector4(64.0f);
  return Vector4(0.0f);
}

Sprite::Maker& TheMaker() {
  static Sprite::Maker maker;
  return maker;
}

}  // namespace

void Sprite::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

std::shared_ptr<Sprite> Sprite::Get(const std::string& name) {
  auto& cache = Cache();
  // May return null: that is the remembered result of an earlier failure.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // No maker, or a maker that returns null, falls through to the built-in sources.
  if (const Maker& make = TheMaker())
    if (auto made = make(name)) return cache[name] = made;
  engine::Image picture;
  TextureSampling sampling;
  int width = 0, height = 0;
  if (ProceduralTextureInfo(name, width, height, sampling)) {
    // Read when first uploaded: nothing to read for a run without GL.
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = width;
    s->height = height;
    s->border = DefaultBorder(name);
    // The loader captures name and root by value because it runs at upload, long after this call's
    // locals are gone.
    s->texture = Texture::FromSource(
        width, height, [name, root = RenderAssets::Root()](engine::Image& out) { return LoadGeneratedTexture(root, name, out); },
        sampling, name);
    return cache[name] = s;
  }
  if (!engine::Image::LoadPng(Resources::FilePath(name, ".png"), picture)) {
    Debug::LogWarning("UI sprite \"" + name + "\" is neither a generated texture nor " +
                      Resources::FilePath(name, ".png") + "; the image draws as plain colour");
    cache[name] = nullptr;
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = picture.width;
  s->height = picture.height;
  s->border = DefaultBorder(name);
  s->texture = Texture::FromImage(picture, sampling, name);
  cache[name] = s;
  return s;
}

// Sprites still held elsewhere live on; later lookups build new ones and retry names that failed.
void Sprite::ClearCache() { Cache().clear(); }

}  // namespace engine::ui
