#pragma once
// The two swap components of the scenery's themes, on a rendered object.
//
// TextureSwapComp cross-fades the renderer's main texture: for the length of the fade the
// renderer draws a temporary copy of its material with the blending shader ("_MainTex" the old
// texture, "_SubTex" the new one, "_MixValue" running to 1); at the end the material it had takes
// the new texture and goes back on. ColorSwapComp fades the renderer's colour, on a material of
// the renderer's own so several faded objects never compound one another's steps.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"

namespace engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

class TextureSwapComp : public engine::Component {
  SKID_COMPONENT(TextureSwapComp)
 public:
  using TexturePtr = std::shared_ptr<engine::Texture>;

  engine::Ref<engine::MeshRenderer> target;  // the object's renderer, taken when created
  std::string shader = "TextureMix";          // the blending shader used during a swap
  bool is_swaping = false;
  // Which theme texture the object takes: 3 the block, 2 the second wood, 1 and 4 the floor;
  // anything else none.
  int texture_index = 0;

  // Scene fields: "shader", "texture_index".
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // "_MainTex" of the renderer's material, at once.
  void SetTexture(const TexturePtr& to);
  void SwapTexture(TexturePtr to, float time, std::function<void()> action = {});

 private:
  engine::Routine Swap(TexturePtr to, float time, std::function<void()> action);
  // Ends a running swap and puts the renderer's own material back, so no half blend stays on.
  void StopSwap();
  void Unregister();

  engine::RoutineHandle routine_;
  std::shared_ptr<engine::Material> saved_;  // the renderer's material while a swap runs
  bool registered_ = false;
};

class ColorSwapComp : public engine::Component {
  SKID_COMPONENT(ColorSwapComp)
 public:
  engine::Ref<engine::MeshRenderer> target;  // the object's renderer, taken when created
  bool is_swaping = false;                    // kept for the scene; no fade sets it

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The renderer's colour ("_Color") at once.
  void SetColor(const engine::Color& to);
  void SwapColor(engine::Color to, float time, std::function<void()> action = {});

 private:
  engine::Routine Fade(engine::Color to, float time, std::function<void()> action);
  engine::Material* Material();
  void Unregister();

  bool registered_ = false;
};
