/*
 * Signs in to the device's game services on demand and passes leaderboard requests on once
 * google_success is set. Load fills in the board ids and the disable switch, and the sign-in's
 * answer sets google_success. A request that finds no completed sign-in is dropped, not kept for
 * later.
 */
#include "sdk/GooglePlaySetting.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "sdk/AndroidToast.hpp"

using engine::Debug;
using engine::DeviceServices;

void GooglePlaySetting::Awake() { PublishInstance(); }

void GooglePlaySetting::Start() {
  Debug::Log(leader_board_id.empty() ? std::string() : leader_board_id[0]);
}

void GooglePlaySetting::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  context.Read(entry, "leader_board_id", leader_board_id);
  context.Read(entry, "disable", disable);
}

const std::string* GooglePlaySetting::Board(int index) const {
  if (index < 0 || index >= static_cast<int>(leader_board_id.size())) return nullptr;
  return &leader_board_id[index];
}

void GooglePlaySetting::Login() {
  if (disable || google_success) return;
  Debug::Log("------------------- Login Google ------------------");
  update_login = true;
  // The answer may come after the component is gone; Get then gives null and the answer is
  // ignored.
  engine::Ref<GooglePlaySetting> self(this);
  DeviceServices::Get().SignIn([self](bool ok) {
    GooglePlaySetting* me = self.Get();
    if (!me) return;
    if (ok)
      me->google_success = true;
    else
      AndroidToast::Toast("connection failure", AndroidToast::eShort);
  });
}

void GooglePlaySetting::ShowLeaderBoard(int index) {
  if (index < 0 || disable) return;
  // Each request tries again after a failure. If the answer comes later than this call, the board
  // opens only on the next request.
  Login();
  if (!google_success) return;
  if (const std::string* board = Board(index))
    DeviceServices::Get().ShowLeaderboard(*board);
  else
    Debug::Log("错误！！！ no leaderboard id at index " + std::to_string(index));
}

void GooglePlaySetting::UpdateLeaderBoard(int index, int value) {
  Debug::Log("传分数上谷歌");
  if (index < 0 || disable) return;
  // Login sets update_login and nothing here clears it, so score reports do not ask again after a
  // failed sign-in.
  if (!update_login) Login();
  if (!google_success) return;
  if (const std::string* board = Board(index))
    DeviceServices::Get().ReportScore(*board, static_cast<long long>(value));
  else
    Debug::Log("错误！！！ no leaderboard id at index " + std::to_string(index));
}
