#pragma once
// The four colour schemes of the track. A scheme change fades the ground plane, the pillar
// lights and the number signs to the scheme's colours and cross-fades the textured parts (start
// line, curves, straights, pillars, barrels) toward the scheme's look; the materials are shared,
// so every piece on the track changes at once. A combo flashes the pillar lights white.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class TrackEffect : public engine::Component, public engine::SingleInstance<TrackEffect> {
  SKID_COMPONENT(TrackEffect)
 public:
  using MaterialPtr = std::shared_ptr<engine::Material>;
  using TexturePtr = std::shared_ptr<engine::Texture>;
  using Sprites = std::vector<TexturePtr>;  // one per scheme id 0 to 3

  void Awake() override;
  void Start() override;
  // Scene fields: each table a list of four texture paths, each material a material name. A
  // field left out keeps the track's own asset.
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  // Scheme `id` (0 to 3) on the whole track and the start line.
  void OnChangeTrackColor(int id);
  void OnComboBreathEffect();
  void ChangeTrackColorMethod(int id);
  void OnResetTrackColorMethod(int id);
  void ChangeTrackColorMethod(MaterialPtr target, engine::Color to, float time, std::function<void()> action = {});
  void ChangeTrackMethod(MaterialPtr target, TexturePtr from, TexturePtr to, bool isFromTo, float time,
                         std::function<void()> action = {});
  void ResetMatTexture(const MaterialPtr& target, const TexturePtr& from);

  engine::Routine _ChangeColor(MaterialPtr target, engine::Color to, float time, std::function<void()> action);
  engine::Routine _ChangeTexture(MaterialPtr target, TexturePtr from, TexturePtr to, bool isFromTo, float time,
                                 std::function<void()> action);

  Sprites QidianSprite, QidianDimianSprite, jiguangSprite, SaiDaoSprite, ZhuziSprite, TongziSprite;
  Sprites curve90Sprite, curve180Sprite, curve270Sprite, curve270DiMianSprite;
  std::vector<engine::Color> languangColorList;
  std::vector<engine::Color> planeColorList;
  bool isFromToType = false;
  float changTime = 1.0f;  // seconds a scheme change takes

  MaterialPtr zhuziguang_Mat;
  MaterialPtr qidian_TextureMat, qidian_dimian_TextureMat, curve90_TextureMat, curve180_TextureMat,
      curve270_TextureMat, curve270_Texturedimain_Mat, jiguang_TextureMat, saiDao_TextureMat, Zhuzi_TextureMat,
      Tongzi_TextureMat;
  MaterialPtr PlaneColorMat;
  MaterialPtr numColorMat;

 private:
  void FillColorLists();
  // A valid scheme id; anything else is logged and shown as scheme 0.
  int SchemeId(int id) const;
};
