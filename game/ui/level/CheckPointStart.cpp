/*
 * Starts a level from an object of its own, separate from the level list's panel. Install must
 * have put the component into the scene; a request then passes the repeat guard and runs a
 * coroutine that replaces the track, scatters the hearts and sets the speed and game mode. After a
 * short wait the run display opens and the countdown leads to StartCheckPointGame. The level's
 * data travels through Global, which the track spawner, the run and the result screen share.
 */
#include "ui/level/CheckPointStart.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarTrackLink.hpp"
#include "core/Global.hpp"
#include "data/CheckPointClass.hpp"
#include "effects/QiDianEffect.hpp"
#include "engine/ui/Text.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "track/EffectTags.hpp"
#include "track/TrackSpawn.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

namespace {
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}
}  // namespace

// Can be called repeatedly: an existing instance is returned unchanged. The heart holder is
// created before the components, so it can be found by name once a level starts.
CheckPointStart* CheckPointStart::Install() {
  if (CheckPointStart* s = Instance()) return s;
  GameObject* host = GameObject::Create("CheckPointStart");
  if (!GameObject::Find("HeartParentObj")) GameObject::Create("HeartParentObj");
  // Without the level list the hearts of a level would outlive its track.
  if (!CheckPointPanel::Instance()) host->AddComponent<CheckPointPanel>();
  return host->AddComponent<CheckPointStart>();
}

// The first request raises clickTime to 1 and starts the level; later ones are refused until the
// coroutine sets it back to 0, which happens on a bad id or at the end of a completed start.
void CheckPointStart::OnExecuteStartGame(int id) {
  ++clickTime;
  if (clickTime > 1) {
    Debug::Log("不能重复点击关卡");
    return;
  }
  Sound(SoundName::checkPoint_Start);
  _curId = id;
  StartCoroutine(ExecuteStartGame(id));
}

Routine CheckPointStart::ExecuteStartGame(int id) {
  Global* g = Global::Instance();
  if (id < 0 || id >= static_cast<int>(g->CheckPointClssList.size())) {
    Debug::Log("错误！！！关卡信息不可能为空！");
    clickTime = 0;
    co_return;
  }
  const CheckPointClass& level = *g->CheckPointClssList[id];
  g->CurLevelHadPassTrackNums = 0;
  TrackSpawn* track = TrackSpawn::Instance();
  // The old track and both slot lists are cleared before the new track is laid, since the draw
  // below takes whatever trackHeartPosList holds after the spawn call.
  if (track) track->TrackDestoryMethod(2);
  g->trackHeartPosList.clear();
  g->heartPosList.clear();
  g->CurCheckPointIdName = level.checkPointName();
  const int k = g->GetRandom(0, static_cast<int>(level.TrackNums().size()));
  const int trackNum = level.TrackNums().empty() ? -1 : level.TrackNums()[k];
  g->CurHeartNum = level.totalHeartNum();
  if (track) track->CheckPointTrackSpawnMethod(trackNum);
  // Each drawn slot is removed from the list, so no slot is used twice. With 5 hearts wanted and 3
  // slots offered, the loop ends after 3, while CurHeartNum stays 5.
  for (int i = 0; i < g->CurHeartNum && !g->trackHeartPosList.empty(); ++i) {
    const int j = g->GetRandom(0, static_cast<int>(g->trackHeartPosList.size()));
    g->heartPosList.push_back(g->trackHeartPosList[j]);
    g->trackHeartPosList.erase(g->trackHeartPosList.begin() + j);
  }
  if (!heartParentObj) heartParentObj = GameObject::Find("HeartParentObj");
  for (const Vector3& p : g->heartPosList) {
    GameObject* heart = CarTrackLink::LoadModel(EffectTags::nengliangkuai);
    if (!heart) {
      Debug::Log("错误！！！桃心的模型空了");
      continue;
    }
    if (GameObject* holder = heartParentObj.Get()) heart->transform()->SetParent(holder->transform(), true);
    // Set after parenting, so the heart sits 0.2 above its slot regardless of where the holder
    // stands.
    heart->transform()->SetPosition(p + Vector3(0.0f, 0.2f, 0.0f));
    heart->transform()->SetLocalScale(Vector3(0.2f));
  }
  g->MoveSpeed = level.MoveSpeed();
  g->gameType = Global::GameType::CheckPointModel;
  co_await WaitForSeconds(0.8f);
  if (CheckPointRunningPanel* r = CheckPointRunningPanel::Instance()) r->OnSetCheckPointRunningPanelActive(true);
  StartCoroutine(CountDown());
  if (QIVADHelper::Instance()->IsEnvReady())
    QIVAnalytics::Click("00009 Level Start Times", QIVAnalytics::EventType::logEventThenFlush);
  Debug::Log("打点00009:" + g->CurCheckPointIdName);
  g->Combo = 0;
  g->Heart = 0;
  clickTime = 0;
}

Routine CheckPointStart::CountDown() {
  co_await WaitForSeconds(0.5f);
  for (int n = 3; n >= 1; --n) {
    ++countDownsShown;
    Debug::Log("countdown " + std::to_string(n));
    if (GameObject* t = CarTrackLink::LoadModel(EffectTags::countDownText)) {
      // The number takes its place relative to the panel, so it is parented before the local
      // position is set. Without a panel it stays unparented and uses the same coordinates.
      if (CheckPointRunningPanel* r = CheckPointRunningPanel::Instance()) t->transform()->SetParent(r->transform(), false);
      t->transform()->SetLocalPosition(Vector3(0.0f, 304.0f, 0.0f));
      if (ui::Text* text = t->GetComponent<ui::Text>()) text->text = std::to_string(n);
    }
    Sound(SoundName::countDown_321);
    // The start line's lights beat with the numbers, as in an endless run.
    if (QiDianEffect* q = QiDianEffect::Instance()) {
      if (n == 3) q->OnXiaoBaiEffectShow(0);
      if (n == 2) q->OnDaBaiEffectShow(0);
      if (n == 1) q->OnJiGuangEffectShowe(0);
    }
    co_await WaitForSeconds(1.0f);
  }
  StartCheckPointGame();
}

// Clears the previous run's pass before raising IsStartGame, so the new run starts out as not
// passed.
void CheckPointStart::StartCheckPointGame() {
  Global* g = Global::Instance();
  g->IsPassLevel = false;
  g->IsStartGame = true;
  Sound(SoundName::countDown_Go);
}
