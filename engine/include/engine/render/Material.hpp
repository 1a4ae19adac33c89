#pragma once
// A material: shader name, named properties and how it blends. Materials are shared by
// reference (std::shared_ptr): every renderer that holds the same asset sees a change to its
// "_Color" at once.
//
// JSON form (assets/Materials/<name>.json):
//   {"shader": "TextureMix", "blend": "opaque" | "alpha" | "additive",
//    "_Color": [r, g, b, a], "_MainTex": "Textures/Road_0", "_SubTex": "Textures/Road_1",
//    "_MixValue": 0, "_MainTex_ST": [tileX, tileY, offsetX, offsetY],
//    "queue": 2000, "cull": "back" | "off", "zwrite": true}
// Keys starting with "_" are properties: a number is a float, an array a vector (three numbers
// get alpha 1), a string a texture path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.hpp"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Off };

class Material {
 public:
  explicit Material(std::string shader = "Lit");
  // A copy with its own identity (a temporary material made from another).
  std::shared_ptr<Material> Clone() const;

  // Builds from the JSON form; textures are looked up through `loadTexture` (a path such as
  // "Textures/Road_0" -> texture, null when missing). Unknown keys are ignored; a missing texture
  // leaves the property unset and is reported in `warnings` if given.
  static std::shared_ptr<Material> FromJson(
      const nlohmann::json& j,
      const std::function<std::shared_ptr<Texture>(const std::string&)>& loadTexture,
      std::string* warnings = nullptr);

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // "_Color" unless a name is given.
  void SetColor(const glm::vec4& c) { SetVector("_Color", c); }
  glm::vec4 GetColor() const { return GetVector("_Color", glm::vec4(1.0f)); }
  void SetColor(const std::string& name, const glm::vec4& c) { SetVector(name, c); }
  glm::vec4 GetColor(const std::string& name) const { return GetVector(name, glm::vec4(1.0f)); }

  void SetVector(const std::string& name, const glm::vec4& v) { vectors_[name] = v; }
  glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t); }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  // "_MainTex" shortcuts.
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  bool HasProperty(const std::string& name) const;

  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
  const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  // Draw order band: opaque things draw before transparent ones, lower first. 0 picks the
  // default for the blend mode (2000 opaque, 3000 otherwise).
  int queue = 0;
  int RenderQueue() const { return queue ? queue : (blend == BlendMode::Opaque ? 2000 : 3000); }
  bool Transparent() const { return RenderQueue() >= 2500; }
  // Unique per material object; the renderer sorts by it to keep state changes down.
  uint32_t Id() const { return id_; }
  // True when drawing with `other` gives the same pixels: same shader, properties, textures and
  // states (the name is not part of the look).
  bool DrawsLike(const Material& other) const;

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  uint32_t id_;
};

// Loads materials and textures by resource path and keeps one of each: loading
// "curve90_TextureMat" twice gives the same object.
class RenderAssets {
 public:
  // The assets folder; default: $SKID_ASSETS, else "assets".
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // "Materials/<name>" or "<name>" -> assets/Materials/<name>.json; null when missing or broken.
  static std::shared_ptr<Material> LoadMaterial(const std::string& name);
  // "Textures/<name>" (or "<name>"): a generated texture of that name, else
  // assets/Textures/<name>.png; null when neither exists.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // Readies and sends the loaded textures (and those asked for with UploadAhead) that are not on
  // the GPU yet, spending about `budgetUs` of this thread's CPU time (at least a piece is sent
  // when it is above 0, nothing when it is 0):
  // levels are made on another thread where there is one and sent piece by piece, so a look
  // loaded ahead of its first showing is ready by then without one frame paying for it. What
  // the loaded materials draw with goes first, each in the order loaded. Called once a frame
  // (needs a current context); returns how many textures went up whole.
  static int UploadWaiting(int64_t budgetUs);
  // Whether the last UploadWaiting left a texture still to go up.
  static bool UploadsLeft();
  // `texture` goes up ahead of its first draw too, by UploadWaiting. `anyThread`: its source may
  // be read on another thread; else it is read on the frame's, one a frame.
  static void UploadAhead(const std::shared_ptr<Texture>& texture, bool anyThread);
  // A loaded `texture` goes up with what the loaded materials draw with, ahead of what was
  // loaded for later.
  static void UploadFirst(const Texture& texture);
  // Reads the pixels of every loaded texture not on the GPU yet (no GL needed), so their uploads
  // only send them; returns how many were read.
  static int ReadWaiting();
  // Every material loaded so far (in no particular order).
  static std::vector<std::shared_ptr<Material>> LoadedMaterials();
  static size_t LoadedMaterialCount();
  // A 4 x 4 white texture, stand-in for an unset texture.
  static std::shared_ptr<Texture> WhiteTexture();
  // Forgets every cached asset (scene reloads keep them; tests start clean).
  static void Clear();
};

}  // namespace engine
