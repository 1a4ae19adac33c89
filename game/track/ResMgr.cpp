/*
 * Makes instances of templates and, on first use, its own carrier object. Both load methods put a
 * folder before the path, load the template and pass it to SpawnModel, which lets a failed load
 * through as nullptr. WarmPlayModels builds the same full paths ahead of time.
 */
#include "track/ResMgr.hpp"

#include "track/EffectTags.hpp"
#include "track/TrackNameTags.hpp"

ResMgr* ResMgr::Instance() {
  if (ResMgr* r = SingleInstance::Instance()) return r;
  engine::GameObject* go = engine::GameObject::Create("ResMgr");
  ResMgr* r = go->AddComponent<ResMgr>();
  engine::DontDestroyOnLoad(go);
  // Publishing lets the lookup at the top find this instance from the next call on, so no second
  // one is made.
  r->PublishInstance();
  return r;
}

engine::GameObject* ResMgr::LoadModel(const std::string& path) {
  engine::GameObject* obj = SpawnModel(engine::Resources::Load<engine::Prefab>("Prefab/" + path));
  // Copies are marked the way the showroom and the car's place tell them from what they hold.
  if (obj && obj->name.find("(Clone)") == std::string::npos) obj->name += "(Clone)";
  return obj;
}

engine::GameObject* ResMgr::LoadModel_Track(const std::string& path) {
  return SpawnModel(engine::Resources::Load<engine::Prefab>("Prefab/Track3/" + path));
}

engine::GameObject* ResMgr::SpawnModel(const std::shared_ptr<const engine::Prefab>& go) {
  if (!go) return nullptr;
  return engine::Instantiate(go);
}

engine::GameObject* ResMgr::SpawnModel(engine::GameObject* go) {
  if (!go) return nullptr;
  return engine::Instantiate(go);
}

// Static, so it needs no instance. A new piece or effect has to be added to these lists to be
// warmed, with the prefix its load method uses.
void ResMgr::WarmPlayModels() {
  using T = TrackNameTags;
  for (const char* piece : {T::startTrack, T::minTrack_01, T::track_03, T::track_04, T::track_05, T::levelUpTrack,
                            T::checkPointEndTrack, T::levelJudgeTrack, T::curve90Left_01, T::curve90Right_01,
                            T::curve180Left_01, T::curve180Right_01, T::curve270LeftH_01, T::curve270RightH_01,
                            T::curve270LeftD_01, T::curve270RightD_01})
    engine::Prefab::WarmSoon(std::string("Prefab/Track3/") + piece);
  using E = EffectTags;
  for (const char* effect : {E::countDownText, E::combo, E::NewBestScoreImage, E::heart, E::nengliangkuai, E::diamond,
                             E::heartEffect, E::levelUp, E::comboExplode})
    engine::Prefab::WarmSoon(std::string("Prefab/") + effect);
}
