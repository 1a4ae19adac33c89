/*
 * Decides at scene start whether consent must be asked for, and holds back play until that is
 * settled. Awake fixes the region and closes CanStartGame; Start then wires the dialog and takes
 * one of three ways: stored consent goes straight to the daily sign-in, a European player without
 * it sees the dialog, and everyone else is accepted at once. Acceptance, by button or automatic,
 * stores the age and the consent flag before it hides the dialog and starts the sign-in, which is
 * what opens CanStartGame again.
 */
#include "settings/GDPRPanel.hpp"

#include <cmath>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "sdk/QIVConfig.hpp"
#include "settings/PolicyPage.hpp"
#include "signin/DailySignPanel.hpp"

using namespace engine;

namespace {
bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }
using Type = QIVAnalytics::EventType;

// Both ways past consent end here: Init for a stored one, AcceptGDPR for a new one.
void StartDailySign() {
  if (DailySignPanel* d = DailySignPanel::Instance())
    d->StartDailySign();
  else {
    // Without the sign-in nothing would ever let a run start.
    Debug::LogWarning("GDPRPanel: no daily sign-in in the scene; play is allowed at once");
    Global::Instance()->CanStartGame = true;
  }
}
}  // namespace

// The region is settled here because Init, run from Start, branches on it. With no SDK ready, the
// setting "isEurope" decides, and the value already in Global stands when the setting is absent.
void GDPRPanel::Awake() {
  Screen::Awake();
  Global* g = Global::Instance();
  if (Ready())
    g->IsEurope = QIVConfig::isEurope();
  else
    g->IsEurope = Settings::GetBool("isEurope", g->IsEurope);  // the desktop has no SDK to ask
  g->CanStartGame = false;
}

void GDPRPanel::Start() { Init(); }

// The order matters: parts are looked up first, listeners are added next, and only then are
// starting values applied, so a change made by those values already reaches its handler.
void GDPRPanel::Init() {
  age_Text = Part<ui::Text>("SetActive/BG/AgeText");
  age_Slider = Part<ui::Slider>("SetActive/BG/Slider");
  unAccept_Transform = PartObject("SetActive/BG/AcceptButton/UnAccept");
  personalizedAd_Toggle = Part<ui::Toggle>("SetActive/BG/Toggle");
  toggle_OnImage = PartObject("SetActive/BG/Toggle/Background/OnImage");
  toggle_OffImage = PartObject("SetActive/BG/Toggle/Background/OffImage");
  // The listener drops the slider's value and the handler reads the slider itself, which lets Init
  // call the same handler directly.
  if (ui::Slider* s = age_Slider.Get()) s->onValueChanged.AddListener([this](float) { OnAgeTextValueChange(); });
  if (ui::Toggle* tg = personalizedAd_Toggle.Get())
    tg->onValueChanged.AddListener([this](bool) { OnPersonalizedAdToggleValueChange(); });
  left_Btn = ListenButton("SetActive/BG/LeftButton", [this] { OnLeftBtnClick(); });
  right_Btn = ListenButton("SetActive/BG/RightButton", [this] { OnRightBtnClick(); });
  accept_Btn = ListenButton("SetActive/BG/AcceptButton", [this] { OnAcceptBtnClick(); });
  // Scene files cannot bind a handler, so the close button is wired here with the others.
  close_Btn = ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
  // The age text and the accept button follow the slider's starting value, whatever the scene
  // content shows, so a dialog never opens with accept available under 16.
  OnAgeTextValueChange();
  // The scene's toggle starts on, so this stores nothing unless the scene says otherwise.
  if (ui::Toggle* tg = personalizedAd_Toggle.Get()) tg->SetIsOn(true);

  Global* g = Global::Instance();
  // Any stored value other than 0 counts as consent; AcceptGDPR writes 1.
  if (g->IsEurope && PlayerPrefs::GetInt(PrefsTags::GDPR) != 0) {
    OnSetGDPRPanelActive(false);
    StartDailySign();
  } else if (g->IsEurope) {
    OnSetGDPRPanelActive(true);
    Debug::Log("显示欧盟用户GDPR");
  } else {
    PlayerPrefs::SetInt(PrefsTags::PlayerAge, 0);
    // Acceptance comes first because GDPRInitInfo logs the stored age, which AcceptGDPR has just
    // written.
    AcceptGDPR();
    GDPRInitInfo();
  }
}

void GDPRPanel::OnSetGDPRPanelActive(bool active) { ShowNow(active); }

// Cuts the fraction off rather than rounding, so 15.9 is still 15. A missing slider gives 0, which
// is below the age limit.
static int SliderAge(const ui::Slider* s) { return s ? static_cast<int>(std::trunc(s->value())) : 0; }

// Keeps the shown age, the cover over the accept button and the button itself in step. At 15.9 the
// text is "15", the cover is on and the button is dead; at 16 the cover goes and the button works.
void GDPRPanel::OnAgeTextValueChange() {
  const int age = SliderAge(age_Slider.Get());
  if (ui::Text* t = age_Text.Get()) t->text = std::to_string(age);
  const bool old = age > 15;
  if (GameObject* o = unAccept_Transform.Get()) o->SetActive(!old);
  if (ui::Button* b = accept_Btn.Get()) b->interactable = old;
}

// A missing toggle counts as off. The stored value is the same key that the settings screen reads
// and writes.
void GDPRPanel::OnPersonalizedAdToggleValueChange() {
  const bool on = personalizedAd_Toggle && personalizedAd_Toggle->isOn();
  if (GameObject* o = toggle_OnImage.Get()) o->SetActive(on);
  if (GameObject* o = toggle_OffImage.Get()) o->SetActive(!on);
  PlayerPrefs::SetInt(PrefsTags::setting_PersonalizedAD, on ? 1 : 0);
  QIVConfig::setPersonalizedAdAgree(on);
}

// Does not look at the age limit itself: the accept button's interactable state does that, and the
// automatic path for players outside Europe has no limit.
void GDPRPanel::AcceptGDPR() {
  Debug::Log("点击了接受按钮");
  const int age = SliderAge(age_Slider.Get());
  Debug::Log("玩家年龄:" + std::to_string(age));
  if (Ready()) {
    QIVAnalytics::ClickRecordInt("00027 Player Age", age, Type::logEventThenFlush);
    QIVAnalytics::Click("00032 Accept GDPR", Type::logEventThenFlushBeforeAgree);
  }
  // Both values are stored before the hand-over, so the next launch in Europe finds the flag and
  // skips the dialog.
  PlayerPrefs::SetInt(PrefsTags::PlayerAge, age);
  PlayerPrefs::SetInt(PrefsTags::GDPR, 1);
  OnSetGDPRPanelActive(false);
  StartDailySign();
}

// Runs only on the automatic path, after AcceptGDPR, to log the stored choices and report the
// advert choice to the SDK.
void GDPRPanel::GDPRInitInfo() {
  const int personalized = PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD);
  Debug::Log("个性化广告状态:" + std::to_string(personalized));
  Debug::Log("0030玩家年龄:" + std::to_string(PlayerPrefs::GetInt(PrefsTags::PlayerAge)));
  if (!Ready()) return;
  if (personalized == 1) {
    QIVConfig::setPersonalizedAdAgree(true);
    QIVAnalytics::Click("个性化 00031 QIVConfig.setPersonalizedAdAgree(true)", Type::logEventThenFlush);
  } else {
    QIVConfig::setPersonalizedAdAgree(false);
    QIVAnalytics::Click("个性化 00031 QIVConfig.setPersonalizedAdAgree(false)", Type::logEventThenFlush);
  }
  QIVConfig::setPersonalizedAdAgree(true);
}

void GDPRPanel::OnAcceptBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal28");
  AcceptGDPR();
  if (Ready()) QIVAnalytics::Click("00026 AgreeGDPR", Type::logEventThenFlushBeforeAgree);
}

// Nothing is stored on this way out, so a European player who closes the dialog is asked again at
// the next launch.
void GDPRPanel::OnCloseBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  if (Ready()) QIVAnalytics::Click("00025 CancelGDPR", Type::logEventThenFlushBeforeAgree);
  Debug::Log("normal29");
  Application::Quit();
}

void GDPRPanel::OnLeftBtnClick() { PolicyPage::Open(7); }
void GDPRPanel::OnRightBtnClick() { PolicyPage::Open(9); }

// Asks for the state in the hierarchy, so the answer is also false while a parent object is
// inactive.
bool GDPRPanel::IsShown() const {
  const GameObject* content = Content();
  return content && content->activeInHierarchy();
}
// Null until Init has run, or when the scene has no such part.
ui::Slider* GDPRPanel::ageSlider() const { return age_Slider.Get(); }
ui::Button* GDPRPanel::acceptButton() const { return accept_Btn.Get(); }
