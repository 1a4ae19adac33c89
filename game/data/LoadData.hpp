#pragma once
// Fills the game-data lists of Global at scene creation: recipes and endless levels from the
// shipped files; cars, achievements and levels from the player's saves when there are usable
// ones, else from the shipped files.
//
// A save that is not valid JSON or whose elements lack keys or hold wrong types is set aside as
// "<file>.bad" (so the progress in it can still be recovered by hand), logged on one line, and
// the shipped data are loaded instead.
#include <string>

#include "data/SavePaths.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SingleInstance.hpp"

class GameSaves;

class LoadData : public engine::Component, public engine::SingleInstance<LoadData> {
 public:
  // In the scene: the assets root, the data folder and the audio manager's save writers are
  // taken from the engine when the component is created.
  LoadData();
  // saves is told to rewrite the car catalogue when the shipped one has grown; may be null.
  LoadData(std::string assetsRoot, std::string persistentDataPath, GameSaves* saves);
  ~LoadData() override;
  LoadData(const LoadData&) = delete;
  LoadData& operator=(const LoadData&) = delete;
  // Not copyable, so no SKID_COMPONENT: the name by hand.
  static constexpr const char* kTypeName = "LoadData";
  const char* TypeName() const override { return kTypeName; }

  // The first shipped file ("Configure/TrackJson.json") the last load could not read, or "".
  // Such an install is broken: the load also turns every save off, and the game refuses to run.
  static const std::string& BrokenShippedFile();

  // Sets the instance and loads everything (LoadAll); the scene's start-up order puts the audio
  // manager's Awake before this one.
  void Awake() override;

  // What happens at creation: log the data folder, then every load in the fixed order.
  void LoadAll();

  void LoadTrackJsonData();
  void LoadLevelJsonData();
  void LoadCarCollectData();
  void LoadAchievementData();
  void LoadCheckPointData();
  void LoadCheckPointTrackJsonData();

  const SavePaths& Paths() const { return paths_; }

 private:
  bool ReadShipped(const std::string& name, std::string& out) const;
  // The save's text when it exists and is not blank.
  bool ReadSave(const std::string& path, std::string& out) const;
  void SetBadSaveAside(const std::string& path, const std::string& reason) const;

  std::string assetsRoot_;
  std::string persistentDataPath_;
  SavePaths paths_;
  GameSaves* saves_;
};
