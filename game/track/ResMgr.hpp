#pragma once
// The resource loader: loads a template by resource path and makes a new instance of it. Keeps
// no cache of its own; every instance belongs to its caller.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SingleInstance.hpp"

class ResMgr : public engine::Component, public engine::SingleInstance<ResMgr> {
  SKID_COMPONENT(ResMgr)
 public:
  // Created on first use on an object "ResMgr" that survives scene reloads.
  static ResMgr* Instance();

  // A new instance of "Prefab/" + path named "<name>(Clone)", placed as stored, without parent;
  // nullptr when missing.
  engine::GameObject* LoadModel(const std::string& path);
  // A track piece from "Prefab/Track3/"; pieces keep their template's name, unmarked.
  engine::GameObject* LoadModel_Track(const std::string& path);
  // A new instance of a template; nullptr when there is none.
  engine::GameObject* SpawnModel(const std::shared_ptr<const engine::Prefab>& go);
  engine::GameObject* SpawnModel(engine::GameObject* go);
  // Has every track piece and play-time effect read into its template before the first frame
  // (Prefab::WarmSoon: while the window opens), so the first lay of a piece or the first combo
  // burst costs what the next one does.
  static void WarmPlayModels();
};
