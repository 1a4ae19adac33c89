#pragma once
// The start line's lights. During the countdown the small lights flash toward white, six light
// bars and a laser bar rise and light up in the colours of the run's track scheme; a scheme
// change flattens them again and starts the start line's breathing glow. The bars are scene
// objects of the start piece; scales are in hundredths, as the bar models are built that small.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"

namespace engine {
class Material;
}

class QiDianEffect : public engine::Component, public engine::SingleInstance<QiDianEffect> {
  SKID_COMPONENT(QiDianEffect)
 public:
  using MaterialPtr = std::shared_ptr<engine::Material>;

  void Awake() override;
  // Scene fields: the five material names, "dabaiObj" (six object paths) and "jiGuangObj". The
  // objects default to the ones the start piece carries below the track generator.
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  // The three countdown steps (three, two, one).
  void OnXiaoBaiEffectShow(int id);
  void OnDaBaiEffectShow(int id);
  void OnJiGuangEffectShowe(int id);
  // On every track colour change.
  void RestAllEffect(int id);
  void OnLoopBreathEffectShow(int id);
  void DaBaiObjUpdate(float value);
  void JiGuangUpdate(float value);
  void OnSetQidianColor(int id);

  engine::Routine XiaoBaiEffectMethod(int id);
  engine::Routine DaBaiEffectMethod(int id);
  engine::Routine JiGuangEffectMethod(int id);

  MaterialPtr dabai, xiaobai, languang_b, baiguang_c, languang_c;
  std::vector<engine::Ref<engine::GameObject>> dabaiObj;  // bars 0-3 grow along y, 4 and 5 along z
  engine::Ref<engine::GameObject> jiGuangObj;              // grows along y
  std::vector<engine::Color> dabaiColorList, xiaobaiColorList;                          // per id, then white
  std::vector<engine::Color> languang_b_ColorList, languang_c_colorList, baiguang_c_colorList;  // dim, bright per id

 private:
  void FillColorLists();
  // Finds the start piece's bars when the scene named none (or they were destroyed).
  void FindBars();
  static engine::Color One(const std::vector<engine::Color>& list, int id);
  static engine::Color Dim(const std::vector<engine::Color>& pairs, int id);
  static engine::Color Bright(const std::vector<engine::Color>& pairs, int id);
};
