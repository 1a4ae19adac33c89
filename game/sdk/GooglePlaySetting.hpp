#pragma once
// Sign-in to the game-services client, the leaderboard screen and score reports. The home
// screen's rank button calls ShowLeaderBoard(0); the endless result calls UpdateLeaderBoard(0,
// score) while the network was reachable at start.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SingleInstance.hpp"

class GooglePlaySetting : public engine::Component, public engine::SingleInstance<GooglePlaySetting> {
  SKID_COMPONENT(GooglePlaySetting)

 public:
  bool google_success = false;
  std::vector<std::string> leader_board_id;  // index 0: the endless best-score board
  bool disable = false;
  bool update_login = false;

  void Awake() override;
  void Start() override;
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  void Login();
  void ShowLeaderBoard(int index);
  void UpdateLeaderBoard(int index, int value);

 private:
  const std::string* Board(int index) const;
};
