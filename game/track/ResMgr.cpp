#include "track/ResMgr.hpp"

namespace {
engine::Ref<ResMgr> g_instance;
}

ResMgr* ResMgr::Instance() {
  if (ResMgr* r = g_instance.Get()) return r;
  engine::GameObject* go = engine::GameObject::Create("ResMgr");
  ResMgr* r = go->AddComponent<ResMgr>();
  engine::DontDestroyOnLoad(go);
  g_instance = r;
  return r;
}

void ResMgr::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

engine::GameObject* ResMgr::LoadModel(const std::string& path) {
  return SpawnModel(engine::Resources::Load<engine::Prefab>("Prefab/" + path));
}

engine::GameObject* ResMgr::LoadModel_Track(const std::string& path) { return LoadModel("Track3/" + path); }

engine::GameObject* ResMgr::SpawnModel(const std::shared_ptr<const engine::Prefab>& go) {
  if (!go) return nullptr;
  return engine::Instantiate(go);
}

engine::GameObject* ResMgr::SpawnModel(engine::GameObject* go) {
  if (!go) return nullptr;
  return engine::Instantiate(go);
}
