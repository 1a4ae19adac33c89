/*
 * Gathers effect and interface paths as compile-time constants. ResMgr::LoadModel puts "Prefab/"
 * before the path it is given, so these leave it out. ResMgr::WarmPlayModels warms each of them
 * except Page.
 */
#pragma once
// Effect and interface templates below "Prefab/".
class EffectTags {
 public:
  static constexpr const char* countDownText = "UI/CountDownText";
  static constexpr const char* combo = "UI/Combo";
  static constexpr const char* NewBestScoreImage = "UI/NewBestScoreImage";
  static constexpr const char* heart = "EffectModel/Heart";
  static constexpr const char* nengliangkuai = "EffectModel/Model_Prop_NengLiangKuai2_Parts";
  static constexpr const char* diamond = "EffectModel/ZuanShi";
  static constexpr const char* heartEffect = "EffectModel/Effect_AiXin";
  static constexpr const char* Page = "UI/Page";
  static constexpr const char* levelUp = "UI/LevelUpImage";
  static constexpr const char* comboExplode = "EffectModel/ChangJingEffect";
};
