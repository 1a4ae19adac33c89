/*
 * Provides device features on this platform: vibrations, toasts and shares are recorded and
 * logged, web links go to SDL, and scores live in a JSON file in the data folder. ReportScore
 * reads the whole file, rebuilds one board and writes everything back, while LocalBoard reads the
 * file afresh, so no board is cached in memory. Toasts and boards are shown only through
 * presenters set beforehand.
 */
#include "engine/platform/DeviceServices.hpp"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"

namespace engine {
namespace {
std::unique_ptr<DeviceServices>& Slot() {
  static std::unique_ptr<DeviceServices> s;
  return s;
}

// The local board keeps each board's best runs; older low scores fall off.
constexpr size_t kBoardSize = 50;

std::string BoardFile() { return Application::persistentDataPath() + "/leaderboard.json"; }

// The result is a JSON object in every case, empty when the file cannot be read or parsed, so
// callers can look up a board id without checking its type.
nlohmann::json ReadBoards() {
  std::string text;
  nlohmann::json j;
  if (!ReadWholeFile(BoardFile(), text)) return nlohmann::json::object();
  std::string why;
  if (!ParseBoundedJson(text, j, &why) || !j.is_object()) {
    // Kept aside rather than overwritten by the next report.
    const std::string aside = SetFileAside(BoardFile());
    Debug::LogWarning("leaderboard.json cannot be read (" + (why.empty() ? "not an object" : why) + "); " +
                      (aside.empty() ? "it could not be kept aside and the next report replaces it"
                                     : "kept as " + aside) +
                      ", starting an empty board");
    return nlohmann::json::object();
  }
  return j;
}

// Elements that are not objects are skipped, and a missing or non-integer field keeps the entry's
// default value.
std::vector<LeaderboardEntry> EntriesOf(const nlohmann::json& boards, const std::string& boardId) {
  std::vector<LeaderboardEntry> out;
  auto it = boards.find(boardId);
  if (it == boards.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    LeaderboardEntry entry;
    auto num = [&](const char* key, long long& v) {
      auto f = e.find(key);
      if (f != e.end() && f->is_number_integer()) v = f->get<long long>();
    };
    num("score", entry.score);
    num("when", entry.when);
    num("order", entry.order);
    out.push_back(entry);
  }
  // Best score first, and the earlier run wins a tie: scores 50 (order 3), 80 (order 1) and 50
  // (order 2) come out as orders 1, 2, 3.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.score != b.score ? a.score > b.score : a.order < b.order;
  });
  return out;
}
}  // namespace

DeviceServices& DeviceServices::Get() {
  auto& s = Slot();
  if (!s) s = std::make_unique<DeviceServices>();
  return *s;
}

// This destroys the previous instance, so a reference from an earlier Get must not be used
// afterwards. Setting null makes the next Get build a default one.
void DeviceServices::Set(std::unique_ptr<DeviceServices> services) { Slot() = std::move(services); }

void DeviceServices::Vibrate(long long milliseconds) {
  ++vibrations;
  lastVibration = milliseconds;
  Debug::Log("vibrate " + std::to_string(milliseconds) + " ms");
}

bool IsWebAddress(const std::string& url) {
  // rfind with position 0 is a prefix test. The value is the length of the prefix, 8 or 7, and so
  // also the index where the host begins.
  size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme) return false;
  // The unsigned type matters: as signed chars, bytes of 0x80 and up would be negative and be
  // refused as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  char first = url[scheme];
  return first != '/' && first != '?' && first != '#';
}

bool DeviceServices::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (Application::isHeadless()) {
    Debug::Log("open url " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void DeviceServices::Toast(const std::string& text, int length) {
  ++toasts;
  lastToast = text;
  Debug::Log("toast: " + text);
  if (toastPresenter_) toastPresenter_(text, ToastSeconds(length));
}

void DeviceServices::ShareImage(const std::string& path, const std::string& text, const std::string& title) {
  lastShared = path;
  Debug::Log("share " + path + " (" + title + ")");
}

// Once signed in, the state sticks, and the setting can only fail an attempt made before that. The
// callback runs before this method returns.
void DeviceServices::SignIn(std::function<void(bool)> done) {
  // The setting lets a run try the failed sign-in a phone may see.
  signedIn_ = signedIn_ || (signInSucceeds && !Settings::GetBool("signInFails", false));
  if (done) done(signedIn_);
}

void DeviceServices::ShowLeaderboard(const std::string& boardId) {
  Debug::Log("leaderboard " + boardId);
  if (boardPresenter_) boardPresenter_(boardId);
}

void DeviceServices::ReportScore(const std::string& boardId, long long score) {
  if (!signedIn_) return;
  nlohmann::json boards = ReadBoards();
  auto entries = EntriesOf(boards, boardId);
  // Orders count up from 1 within a board, so the newest run can be told apart even when two runs
  // share a score and a second.
  long long order = 0;
  for (const auto& e : entries) order = std::max(order, e.order);
  entries.push_back({score, static_cast<long long>(std::time(nullptr)), order + 1});
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.score != b.score ? a.score > b.score : a.order < b.order;
  });
  // Keep the newest run even when it is not among the best, so the board can mark it.
  if (entries.size() > kBoardSize) {
    auto newest = std::max_element(entries.begin(), entries.end(),
                                   [](const auto& a, const auto& b) { return a.order < b.order; });
    // Copied out first, because the resize may destroy the element the iterator points to.
    LeaderboardEntry keep = *newest;
    entries.resize(kBoardSize);
    // If the 51st run has the lowest score, the cut drops it and it then takes the last place from
    // the 50th best. The list stays sorted, since its score is not above any that remain.
    if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.order == keep.order; }))
      entries.back() = keep;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries) list.push_back({{"score", e.score}, {"when", e.when}, {"order", e.order}});
  boards[boardId] = std::move(list);
  int error = 0;
  if (!WriteFileAtomically(BoardFile(), boards.dump(1), &error))
    Debug::LogWarning("could not write " + BoardFile() + " (error " + std::to_string(error) + ")");
}

void DeviceServices::SetToastPresenter(std::function<void(const std::string&, float)> presenter) {
  toastPresenter_ = std::move(presenter);
}

void DeviceServices::SetLeaderboardPresenter(std::function<void(const std::string&)> presenter) {
  boardPresenter_ = std::move(presenter);
}

std::vector<LeaderboardEntry> DeviceServices::LocalBoard(const std::string& boardId) const {
  return EntriesOf(ReadBoards(), boardId);
}

}  // namespace engine
