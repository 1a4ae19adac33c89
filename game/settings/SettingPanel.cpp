/*
 * Shows the stored switches and applies each change at once to preferences, sound or rendering.
 * Init looks up the parts, hooks the handlers, mirrors the stored values and leaves the panel
 * closed; from then on OnSetSettingPanelActive opens and closes it, called directly or by message.
 * The erase board is a second, smaller panel inside this one with its own height tween, whose end
 * comes back as a message. Erasing clears preferences, the lists in Global and the JSON files,
 * then loads the scene again.
 */
#include "settings/SettingPanel.hpp"

#include <filesystem>
#include <system_error>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "data/SavePaths.hpp"
#include "promo/ORBAGameCenter.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Tween.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Toggle.hpp"
#include "sdk/AndroidToast.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "sdk/QIVConfig.hpp"
#include "settings/PolicyPage.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {
bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }
constexpr auto kFlush = QIVAnalytics::EventType::logEventThenFlush;

void ClickSound() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
}
// Exactly one of the two images is on afterwards, provided both exist.
void ShowPair(const Ref<GameObject>& onImage, const Ref<GameObject>& offImage, bool on) {
  if (GameObject* o = onImage.Get()) o->SetActive(on);
  if (GameObject* o = offImage.Get()) o->SetActive(!on);
}
bool IsOn(const Ref<ui::Toggle>& t) { return t && t->isOn(); }
// Where the closed erase board is put; opening moves it back to the origin.
const Vector3 kParked(9999.0f, 9999.0f, 9999.0f);
}  // namespace

void SettingPanel::Awake() {
  Screen::Awake();
  // The home screen's back key closes the open menus by message.
  RegisterMessage("OnSetSettingPanelActive", [this](const std::any& v) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a message
    // with a different payload is ignored.
    if (const bool* b = std::any_cast<bool>(&v)) OnSetSettingPanelActive(*b);
  });
  RegisterMessage("PanelBoardCloseEndMethod", [this](const std::any& v) {
    // The payload must be exactly a GameObject*, which is the type the closing tween passes for
    // the board.
    if (GameObject* const* go = std::any_cast<GameObject*>(&v)) PanelBoardCloseEndMethod(*go);
  });
}

void SettingPanel::Start() { Init(); }

// Listeners are in place before the stored values are set, so SetIsOn can already run a handler
// here.
void SettingPanel::Init() {
  sound_Toggle = Part<ui::Toggle>("SetActive/SoundToggle");
  sound_Toggle_OffImage = PartObject("SetActive/SoundToggle/Background/OffImage");
  sound_Toggle_OnImage = PartObject("SetActive/SoundToggle/Background/OnImage");
  vibrate_Toggle = Part<ui::Toggle>("SetActive/VibrateToggle");
  vibrate_Toggle_OffImage = PartObject("SetActive/VibrateToggle/Background/OffImage");
  vibrate_Toggle_OnImage = PartObject("SetActive/VibrateToggle/Background/OnImage");
  personalizedAD_Toggle = Part<ui::Toggle>("SetActive/PersonalizedADToggle");
  personalizedAD_Toggle_OffImage = PartObject("SetActive/PersonalizedADToggle/Background/OffImage");
  personalizedAd_Toggle_OnImage = PartObject("SetActive/PersonalizedADToggle/Background/OnImage");
  hightQuality_Toggle = Part<ui::Toggle>("SetActive/HightQualityToggle");
  hightQuality_Toggle_OffImage = PartObject("SetActive/HightQualityToggle/Background/OffImage");
  hightQuality_Toggle_OnImage = PartObject("SetActive/HightQualityToggle/Background/OnImage");
  emptyDataBoard = PartObject("SetActive/EmptyDataBoard");

  // The new value is dropped because the handlers read their toggle themselves. The listener holds
  // its own copy of f, since the parameter is gone once hook returns.
  auto hook = [](const Ref<ui::Toggle>& t, std::function<void()> f) {
    if (ui::Toggle* tg = t.Get()) tg->onValueChanged.AddListener([f](bool) { f(); });
  };
  hook(sound_Toggle, [this] { OnSoundToggleClik(); });
  hook(vibrate_Toggle, [this] { OnVibrateToggleClick(); });
  hook(personalizedAD_Toggle, [this] { OnPersonalizedADToggle(); });
  hook(hightQuality_Toggle, [this] { OnHightQualityToggle(); });
  leftBtn = ListenButton("SetActive/LeftButton", [this] { OnLeftBtnClick(); });
  rightBtn = ListenButton("SetActive/RightButton", [this] { OnRightBtnClick(); });
  emptyDataBtn = ListenButton("SetActive/EmptyDataButton", [this] { OnEmptyDataBtnClick(); });
  closeBtn = ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
  ListenButton("SetActive/MoreGamesButton", [] { ORBAGameCenter::Open(); });
  deleteBtn = ListenButton("SetActive/EmptyDataBoard/DeleteButton", [this] { OnDeleteBtnClick(); });
  closeBoardBtn = ListenButton("SetActive/EmptyDataBoard/CloseButton", [this] { OnCloseBoardBtnClick(); });

  // The same three files that OnDeleteBtnClick removes; until this runs the paths are empty and
  // DeleteJsonData skips them.
  const SavePaths paths = SavePaths::InFolder(Application::persistentDataPath());
  carCollectPath = paths.carCollectJsonPath;
  achievementPath = paths.achievementJsonPath;
  checkPointPath = paths.checkPointJsonPath;

  // The stored settings; a toggle whose value changes runs its handler, which stores the same.
  const bool music = PlayerPrefs::GetInt(PrefsTags::setting_Music) == 1;
  if (ui::Toggle* t = sound_Toggle.Get()) t->SetIsOn(music);
  // Set directly as well, because a toggle that already has the stored value runs no handler and
  // would leave the images as the scene had them. The same holds for the other pairs below.
  ShowPair(sound_Toggle_OnImage, sound_Toggle_OffImage, music);
  if (AudioManager* a = AudioManager::Instance()) {
    if (music) {
      a->OnMyPlayBGM(SoundName::BGM_UI, nullptr);
    } else {
      a->StopAllSound();
      a->StopBGMusic();
    }
  }
  const bool vibrate = PlayerPrefs::GetInt(PrefsTags::setting_Vibrate) == 1;
  if (ui::Toggle* t = vibrate_Toggle.Get()) t->SetIsOn(vibrate);
  ShowPair(vibrate_Toggle_OnImage, vibrate_Toggle_OffImage, vibrate);
  const bool high = PlayerPrefs::GetInt(PrefsTags::setting_HightQuality) == 1;
  if (ui::Toggle* t = hightQuality_Toggle.Get()) t->SetIsOn(high);
  ShowPair(hightQuality_Toggle_OnImage, hightQuality_Toggle_OffImage, high);
  // Applied here for the same reason: when the toggle does not change, its handler never passes
  // the value on to the renderer.
  RenderSystem::Get().SetHighQuality(high);

  OnSetSettingPanelActive(false);
}

// One flag serves the three handlers together, so whichever runs first uses it up. The vibration
// handler does not ask it.
bool SettingPanel::FirstRun() {
  if (isLanchGame) return false;
  isLanchGame = true;
  return true;
}

// Closing also folds the erase board, so the panel does not open again with the confirmation still
// up.
void SettingPanel::OnSetSettingPanelActive(bool active) {
  if (!active) {
    FoldClose();
    OnSetEmptyDataBoardActive(false);
    return;
  }
  FoldShow();
  if (Ready()) QIVAnalytics::Click("00002 UI Setting Show", kFlush);
  Debug::Log("打点00002显示设置页面");
  // OnDeleteBtnClick turns this button off, so each opening makes it usable again.
  if (ui::Button* b = deleteBtn.Get()) b->interactable = true;
  ui::Toggle* t = personalizedAD_Toggle.Get();
  if (!t) return;
  // Read at each opening rather than in Init, because the consent dialog may settle the region and
  // the advert choice after this panel has started.
  if (Global::Instance()->IsEurope) {
    t->gameObject()->SetActive(true);
    const bool on = PlayerPrefs::GetInt(PrefsTags::setting_PersonalizedAD) == 1;
    t->SetIsOn(on);
    ShowPair(personalizedAd_Toggle_OnImage, personalizedAD_Toggle_OffImage, on);
  } else {
    t->gameObject()->SetActive(false);
  }
}

// The click sound and the event are skipped on the first run, but storing and applying are not.
// When switched on during a run, the menu music is left alone; it starts only while IsStartGame is
// false.
void SettingPanel::OnSoundToggleClik() {
  if (!FirstRun()) {
    ClickSound();
    Debug::Log("normal30");
    if (Ready()) QIVAnalytics::Click("00028 Sound Setting", kFlush);
  }
  const bool on = IsOn(sound_Toggle);
  PlayerPrefs::SetInt(PrefsTags::setting_Music, on ? 1 : 0);
  ShowPair(sound_Toggle_OnImage, sound_Toggle_OffImage, on);
  AudioManager* a = AudioManager::Instance();
  if (!a) return;
  if (on) {
    a->OnOpenOrCloseUIBG(true);
    // Turning sound off stopped the menu music; the volume alone would not bring it back.
    if (!Global::Instance()->IsStartGame) a->OnMyPlayBGM(SoundName::BGM_UI, nullptr);
  } else {
    a->StopAllSound();
    a->StopBGMusic();
    a->OnOpenOrCloseUIBG(false);
  }
}

void SettingPanel::OnVibrateToggleClick() {
  ClickSound();
  Debug::Log("normal31");
  if (Ready()) QIVAnalytics::Click("00029 Vibration Setting", kFlush);
  const bool on = IsOn(vibrate_Toggle);
  PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, on ? 1 : 0);
  ShowPair(vibrate_Toggle_OnImage, vibrate_Toggle_OffImage, on);
}

// The choice is stored and shown even without the SDK; only the report to it waits for Ready. The
// consent dialog writes the same key.
void SettingPanel::OnPersonalizedADToggle() {
  if (!FirstRun()) {
    ClickSound();
    Debug::Log("normal32");
  }
  const bool on = IsOn(personalizedAD_Toggle);
  PlayerPrefs::SetInt(PrefsTags::setting_PersonalizedAD, on ? 1 : 0);
  ShowPair(personalizedAd_Toggle_OnImage, personalizedAD_Toggle_OffImage, on);
  if (Ready()) {
    QIVConfig::setPersonalizedAdAgree(on);
    QIVAnalytics::Click(on ? "个性化 00031 QIVConfig.setPersonalizedAdAgree(true)"
                           : "个性化 00031 QIVConfig.setPersonalizedAdAgree(false)",
                        kFlush);
  }
}

// Unlike sound, this switch needs no other object in the scene: the renderer takes the value
// directly.
void SettingPanel::OnHightQualityToggle() {
  if (!FirstRun()) {
    ClickSound();
    Debug::Log("normal33");
    if (Ready()) QIVAnalytics::Click("00030 Bloom Setting", kFlush);
  }
  const bool on = IsOn(hightQuality_Toggle);
  PlayerPrefs::SetInt(PrefsTags::setting_HightQuality, on ? 1 : 0);
  ShowPair(hightQuality_Toggle_OnImage, hightQuality_Toggle_OffImage, on);
  RenderSystem::Get().SetHighQuality(on);
}

void SettingPanel::OnLeftBtnClick() {
  ClickSound();
  PolicyPage::Open(7);
  Debug::Log("normal34");
}

void SettingPanel::OnRightBtnClick() {
  ClickSound();
  PolicyPage::Open(9);
  Debug::Log("normal35");
}

void SettingPanel::OnEmptyDataBtnClick() {
  ClickSound();
  Debug::Log("normal36");
  OnSetEmptyDataBoardActive(true);
}

// Opens and closes the board by its height alone, over 0.3 seconds. Opening must first activate it
// and bring it back from its parked place; closing leaves it active until the tween ends, or the
// shrinking would not be seen.
void SettingPanel::OnSetEmptyDataBoardActive(bool active) {
  GameObject* board = emptyDataBoard.Get();
  if (!board) return;
  if (active) {
    board->SetActive(true);
    board->transform()->SetLocalPosition(Vector3(0.0f));
    Tween::ScaleTo(board, Tween::Args("y", 1.0f, "time", 0.3f, "easeType", "linear"));
  } else {
    // The end message goes to the panel's object, where Awake registered the handler, and carries
    // the board as its parameter.
    Tween::ScaleTo(board, Tween::Args("y", 0.0f, "time", 0.3f, "easeType", "linear", "oncomplete",
                                      "PanelBoardCloseEndMethod", "oncompleteparams", board,
                                      "oncompletetarget", gameObject()));
  }
}

// Called from the tween's end message and directly by OnClosed, so both ways leave the board
// inactive and parked.
void SettingPanel::PanelBoardCloseEndMethod(GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  go->transform()->SetLocalPosition(kParked);
}

// The board's own close tween does not run once the panel's content is hidden: finish it here.
void SettingPanel::OnClosed() {
  GameObject* board = emptyDataBoard.Get();
  // Asks activeSelf and not activeInHierarchy: with the content hidden the latter is false even
  // for a board that is still open, and the clean-up would be skipped.
  if (!board || !board->activeSelf()) return;
  // Stopped first, so that the tween cannot change the scale or send its end message later.
  Tween::Stop(board);
  Vector3 scale = board->transform()->localScale();
  // The next opening grows the height from wherever it stands, so it has to start flat.
  scale.y = 0.0f;
  board->transform()->SetLocalScale(scale);
  PanelBoardCloseEndMethod(board);
}

void SettingPanel::OnCloseBoardBtnClick() {
  ClickSound();
  Debug::Log("normal39");
  OnSetEmptyDataBoardActive(false);
}

// Progress is held in preferences, in Global's lists and in JSON files, and all three are cleared
// before the scene loads, so it does not start from an old copy.
void SettingPanel::OnDeleteBtnClick() {
  ClickSound();
  // A second press during the erase has no effect.
  if (ui::Button* b = deleteBtn.Get()) b->interactable = false;
  Debug::Log("normal38");
  Global* g = Global::Instance();
  g->IsDeleteData = true;
  // This takes the consent flag and the sign-in keys along with the settings, so a European player
  // is asked for consent again.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  g->AchievementClassList.clear();
  g->CheckPointClssList.clear();
  g->CarCollectDataList.clear();
  g->Car1CollectDataList.clear();
  g->Car2CollectDataList.clear();
  g->Car3CollectDataList.clear();
  g->CarVIPCollectDataList.clear();
  DeleteJsonData(carCollectPath);
  DeleteJsonData(achievementPath);
  DeleteJsonData(checkPointPath);
  SceneManager::LoadScene("Game");
  AndroidToast::Toast("Delete completed", AndroidToast::eShort);
  if (Ready()) QIVAnalytics::Click("00021 BtnClick EmptyAllData", kFlush);
}

// Both filesystem calls take an error code, so a failure does not throw. A path that is empty or
// cannot be examined is logged as not existing.
void SettingPanel::DeleteJsonData(const std::string& path) {
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    std::filesystem::remove(path, ec);
    Debug::Log("delete");
  } else {
    Debug::Log("Not Exists");
  }
}

// Only this button brings the home screen back; a close by message leaves that to the sender.
void SettingPanel::OnCloseBtnClick() {
  ClickSound();
  Debug::Log("normal37");
  OnSetSettingPanelActive(false);
  if (StartPanel* home = StartPanel::Instance()) home->OnSetStartPanelActive(true);
}
