#include "track/ResMgr.hpp"

ResMgr* ResMgr::Instance() {
  if (ResMgr* r = SingleInstance::Instance()) return r;
  engine::GameObject* go = engine::GameObject::Create("ResMgr");
  ResMgr* r = go->AddComponent<ResMgr>();
  engine::DontDestroyOnLoad(go);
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
