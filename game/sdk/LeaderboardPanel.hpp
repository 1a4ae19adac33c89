#pragma once
// The desktop's leaderboard screen: the best endless runs kept on this device (the local board
// of engine::DeviceServices), the newest run marked. A phone shows the game-services client's
// own screen instead.
#include <string>
#include <vector>

#include "engine/platform/DeviceServices.hpp"
#include "ui/Screen.hpp"

class LeaderboardPanel : public Screen<LeaderboardPanel> {
  SKID_COMPONENT(LeaderboardPanel)

 public:
  static constexpr int kRows = 10;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Fills the board from the local scores of `boardId` and shows it.
  void ShowBoard(const std::string& boardId);
  void OnSetLeaderboardPanelActive(bool active);
  void OnCloseBtnClick();

  // What the screen shows, for tests and the script dumps: "rank score" per row, "*" after the
  // newest run.
  std::vector<std::string> rowsShown;
  std::string boardShown;
};

// Toasts drawn by the game (desktop): a card near the bottom for the toast's time, one at a time.
void ShowToastCard(const std::string& text, float seconds);
