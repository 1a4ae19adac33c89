#pragma once
// Lays the track in front of the car and removes it behind: endless levels one at a time, each
// from a recipe and closed by a level-up piece, or a whole level recipe closed by an end piece.
// Numbers every curve with a sign, marks the curve that beats the best score, collects the heart
// slots of every curve laid and pulses the curves in fever mode.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SingleInstance.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "track/TrackData.hpp"

class TrackSpawn : public engine::Component, public engine::SingleInstance<TrackSpawn> {
  SKID_COMPONENT(TrackSpawn)
 public:
  // The piece asset of a curve type; nullptr outside the eight curve types.
  static const char* CurveAssetName(Global::TrackType type);
  // The curve type of a recipe step's curve name; false for a name not in the table.
  static bool CurveTypeFromName(const std::string& name, Global::TrackType& out);

  // Endless mode.
  void StartTrackSpawnMethod();
  void TrackSpawnMethod3(int trackNum);
  void LevelUpSpawnMethod(int diamondNum);
  // Shared with level mode.
  void DoCurveTrackSpawnMethod(Global::TrackType tracktype, int straightNum);
  std::vector<engine::GameObject*> StraightTrackSpawnMethod(int straightNum);
  engine::GameObject* LevelUpTrackSpawnMethod(int diamondNum);
  engine::GameObject* TrackNumSpawnMethod(int num);
  void TrackDestoryMethod(int destoryType);
  void CurveScaleEffect();
  void StopAllCurveScaleEffect();
  void OnSetStartTrackActive(bool active);
  // Level mode.
  void CheckPointTrackSpawnMethod(int trackNum);
  void CheckPointEndTrackSpawn();

  engine::Transform* _transform = nullptr;
  engine::Ref<engine::GameObject> startTransform;
  engine::Ref<engine::GameObject> lastTransform;
  std::deque<TrackData> trackQueue;
  std::vector<engine::Ref<engine::GameObject>> comboEffectGOList;
  // Digits 0 to 9, then the empty base of a sign. Prefab key "TrackNumArray": resource paths.
  std::vector<std::shared_ptr<const engine::Prefab>> TrackNumArray;

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;

 private:
  // Lays the steps of a recipe, a missing or unknown curve name repeating the one before.
  void LayRecipeSteps(const TrackJsonData& recipe);
  // Puts `piece` on the exit anchor (child 0) of `anchor`.
  static void PlaceOn(engine::GameObject* piece, engine::GameObject* anchor);
  static void ShowNewBestMarker(engine::GameObject* curve);

  // Level recipes never show the new-best marker, whatever mode the last run was in.
  bool layingLevel_ = false;
};
