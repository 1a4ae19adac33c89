/*
 * Gives one sign-in reward per day by network time and opens CanStartGame when it is done.
 * StartDailySign launches GetTime, which asks a time service and then goes to Sign when a reward
 * is due or to CannotSign otherwise. Sign stores the next due time and the new progress, prepares
 * the reward and shows the panel; diamonds are paid only when the player closes it. Each ending
 * has to open CanStartGame, or no run could start.
 */
#include "signin/DailySignPanel.hpp"

#include <algorithm>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "collection/CollectPanel.hpp"
#include "core/Global.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/ui/Selectable.hpp"
#include "ui/endless/DiamondPanel.hpp"

using namespace engine;
using namespace signin;

namespace {
constexpr const char* kGiftID = "GiftID";
constexpr const char* kWeek = "Week";
constexpr const char* kNextSignTime = "nextSignTime";
}  // namespace

void DailySignPanel::Awake() {
  Screen::Awake();
  // The closing tween in OnSetDailySignPanelActive reports its end under this name.
  RegisterMessage("PanelCloseEndMethod", [this](const std::any&) { PanelCloseEndMethod(); });
  // Reachability is sampled once, here; StartDailySign uses this stored answer and does not ask
  // again.
  Global::Instance()->NetConnect = Application::internetReachability() != NetworkReachability::NotReachable;
}

void DailySignPanel::Start() { Init(); }

// The consent dialog may hand over before this panel's own first frame.
void DailySignPanel::Init() {
  // Start and StartDailySign both call this, in either order. Without the guard the close button
  // would get two listeners and one click would pay twice.
  if (initDone_) return;
  initDone_ = true;
  daySignParent = PartObject("SetActive/BG");
  closeBtn = PartObject("SetActive/CloseButton");
  btn_close = ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
  // Defaults are written only for missing keys, so stored progress survives a launch.
  if (!PlayerPrefs::HasKey(kGiftID)) PlayerPrefs::SetInt(kGiftID, 0);
  if (!PlayerPrefs::HasKey(kWeek)) PlayerPrefs::SetInt(kWeek, 1);
  if (!PlayerPrefs::HasKey(kNextSignTime)) PlayerPrefs::SetString(kNextSignTime, FormatTime(nextSignTime));
}

// Returns an empty string when no host is set, which GetTime treats as having no service.
std::string DailySignPanel::TimeServiceUrl() {
  std::string host = Settings::GetString("timeServiceHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host.empty() ? "" : host + "/cgi-bin/gts/time5a.pr?a=1";
}

// Keeps a bad setting within bounds: 0 becomes 0.1 and 60 becomes 30 seconds.
float DailySignPanel::TimeServiceTimeout() {
  return static_cast<float>(std::clamp(Settings::GetNumber("timeServiceTimeoutSeconds", 3.0), 0.1, 30.0));
}

// Offline there is no time to check against, so play is allowed at once with no reward.
void DailySignPanel::StartDailySign() {
  Init();
  Global* g = Global::Instance();
  if (!g->NetConnect) {
    g->CanStartGame = true;
    return;
  }
  Debug::Log("调用签到检测");
  if (ui::Button* b = btn_close.Get()) b->interactable = true;
  StartCoroutine(GetTime());
}

// Each failed step ends in CannotSign before co_return, because an early exit without it would
// leave play blocked.
Routine DailySignPanel::GetTime() {
  const std::string url = TimeServiceUrl();
  if (url.empty()) {
    CannotSign("no time service is configured");
    co_return;
  }
  HttpOptions options;
  options.timeoutSeconds = TimeServiceTimeout();
  options.connectTimeoutSeconds = options.timeoutSeconds;
  // A time is a short text, so the size of the answer is limited.
  options.maxBytes = 4096;
  HttpRequest request = Http::Get(url, options);
  // A headless run is a replay of game time: the clock does not move on while the answer is
  // outstanding, so a slow service changes nothing the run does afterwards.
  if (Application::isHeadless()) Http::Wait(request);
  co_await request;
  if (!request.Ok()) {
    CannotSign("the time service did not answer (" + request.Error() + ")");
    co_return;
  }
  const std::optional<long long> ms = ReadTimeAnswer(request.Text());
  if (!ms) {
    CannotSign("the time service's answer is not a time");
    co_return;
  }
  // The offset is taken for the answered moment itself, which turns the service's time into the
  // player's local time.
  netTimeNow = FromUnixMillis(*ms, DeviceUtcOffsetSeconds(*ms));
  const LocalTime device = DeviceNow();
  // The stored due time replaces the field's own value before the comparison.
  if (PlayerPrefs::HasKey(kNextSignTime)) {
    const std::string stored = PlayerPrefs::GetString(kNextSignTime);
    const std::optional<LocalTime> next = ParseTime(stored);
    if (!next) {
      CannotSign("the stored next sign-in time \"" + stored + "\" cannot be read");
      co_return;
    }
    nextSignTime = *next;
  }
  if (SignDue(netTimeNow, device, nextSignTime)) {
    Sign();
    co_return;
  }
  CannotSign("");
}

// An empty reason is the ordinary case of a reward that is not due yet, and adds no log line of
// its own. Play is allowed at once, without waiting for the panel to slide away.
void DailySignPanel::CannotSign(const std::string& why) {
  if (!why.empty()) Debug::Log("DailySignPanel: " + why);
  Debug::Log("不能签到");
  Global::Instance()->CanStartGame = true;
  OnSetDailySignPanelActive(false);
}

// The next due time comes from network time, not the device clock, and is stored before the reward
// is prepared.
void DailySignPanel::Sign() {
  nextSignTime = NextMidnight(netTimeNow);
  PlayerPrefs::SetString(kNextSignTime, FormatTime(nextSignTime));
  const SignStep step = AdvanceSign(PlayerPrefs::GetInt(kGiftID), PlayerPrefs::GetInt(kWeek));
  PlayerPrefs::SetInt(kGiftID, step.giftId);
  PlayerPrefs::SetInt(kWeek, step.week);
  // This step shows no panel, so there is no close to open the gate later and it is done here.
  if (step.noReward) {
    Debug::Log("只设置一周的签到");
    Global::Instance()->CanStartGame = true;
    return;
  }
  GetSignAward(step.giftId);
  ShowSignPanel(step.giftId);
}

// Slot 5 hands over a car at once. The other slots only note the number of diamonds, which
// DoOnCloseBtnClick adds to the stored total.
void DailySignPanel::GetSignAward(int signDay) {
  const int slot = SlotOf(signDay);
  if (slot == 5) {
    isShowDiamondEffect = false;
    if (CollectPanel* c = CollectPanel::Instance())
      c->OnGetDailySignCarAndShowIt();
    else
      Debug::LogWarning("DailySignPanel: no car collection in the scene for the sign-in car");
    return;
  }
  getDiamondNum = DiamondsOf(slot);
  isShowDiamondEffect = true;
}

// Works in two passes: every slot is first reset to its second child, then the slots up to the
// current one switch to their first. With five slots and a current slot of 3, indexes 0 to 2 show
// the first child and 3 and 4 the second.
void DailySignPanel::ShowSignPanel(int signDay) {
  if (GameObject* bg = daySignParent.Get()) {
    Transform* slots = bg->transform();
    const int count = std::min(5, slots->childCount());
    for (int i = 0; i < count; ++i) {
      Transform* s = slots->GetChild(i);
      // A slot without both children is left as it is, since there is nothing to swap.
      if (s->childCount() < 2) continue;
      s->GetChild(0)->gameObject()->SetActive(false);
      s->GetChild(1)->gameObject()->SetActive(true);
    }
    for (int i = 0; i < std::min(count, SlotOf(signDay)); ++i) {
      Transform* s = slots->GetChild(i);
      if (s->childCount() < 2) continue;
      s->GetChild(0)->gameObject()->SetActive(true);
      s->GetChild(1)->gameObject()->SetActive(false);
    }
  }
  OnSetDailySignPanelActive(true);
}

// Showing activates the content before sliding it in and blocks play. Hiding slides it out to y
// 5000 and leaves the content active until PanelCloseEndMethod, so the movement can be seen.
void DailySignPanel::OnSetDailySignPanelActive(bool active) {
  if (active) {
    SetContentActive(true);
    Tween::MoveTo(gameObject(),
                  Tween::Args("position", Vector3(0.0f), "time", 0.3f, "islocal", true, "easeType", "linear"));
    Global::Instance()->CanStartGame = false;
    return;
  }
  Tween::MoveTo(gameObject(), Tween::Args("y", 5000.0f, "islocal", true, "time", 0.3f, "easeType", "linear",
                                          "oncomplete", "PanelCloseEndMethod", "oncompletetarget", gameObject()));
}

void DailySignPanel::PanelCloseEndMethod() {
  SetContentActive(false);
  Global::Instance()->CanStartGame = true;
  Debug::Log("签到界面关闭");
}

void DailySignPanel::OnCloseBtnClick() { StartCoroutine(DoOnCloseBtnClick()); }

// Pays the diamonds, then holds the panel for 1.5 seconds before it slides away.
Routine DailySignPanel::DoOnCloseBtnClick() {
  if (isShowDiamondEffect) {
    DiamondPanel* d = DiamondPanel::Instance();
    if (d) d->OnUIDiamondEffectShow();
    PlayerPrefs::SetInt("diamond", PlayerPrefs::GetInt("diamond") + getDiamondNum);
    // Comes after the new total is stored, so the text can be refreshed from it.
    if (d) d->ChangeDiamondText();
  }
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::clam_Btn);
  // Turned off before the wait, so further clicks during it do not pay again; StartDailySign turns
  // it back on.
  if (ui::Button* b = btn_close.Get()) b->interactable = false;
  co_await WaitForSeconds(1.5f);
  OnSetDailySignPanelActive(false);
  Global::Instance()->CanStartGame = true;
}

// Also needs the button to be interactable, so the answer is already false during the wait after a
// click.
bool DailySignPanel::IsShown() const {
  const ui::Button* b = btn_close.Get();
  return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}
ui::Button* DailySignPanel::closeButton() const { return btn_close.Get(); }
