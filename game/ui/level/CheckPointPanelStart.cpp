// The level list's two duties around a run: starting the level a tile asks for, and rating a
// passed run.
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "data/CheckPointClass.hpp"
#include "engine/ui/Selectable.hpp"
#include "track/EffectTags.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackSpawn.hpp"
#include "ui/level/CheckPointItem.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"
#include "ui/level/LevelAnalytics.hpp"

using namespace engine;

// Entry point of a level start, meant for a tile's click. clickTime works as a latch: the first
// request raises it from 0 to 1 and passes, and further ones reach 2 or more and are dropped until
// ExecuteStartGame sets it back to 0. _curId is stored before the id is checked, so the rating
// methods do their own range check.
void CheckPointPanel::OnExecuteStartGame(int id) {
  ++clickTime;
  if (clickTime > 1) {
    Debug::Log("不能重复点击关卡");
    return;
  }
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::checkPoint_Start);
  _curId = id;
  StartCoroutine(ExecuteStartGame(id));
}

// Prepares the level, waits 0.8 s, then swaps the list for the run display. Every exit must reset
// clickTime, or no level could be started again.
Routine CheckPointPanel::ExecuteStartGame(int id) {
  Global* g = Global::Instance();
  if (id < 0 || id >= static_cast<int>(g->CheckPointClssList.size())) {
    Debug::Log("错误！！！关卡信息不可能为空！");
    clickTime = 0;
    co_return;
  }
  const CheckPointClass& level = *g->CheckPointClssList[id];
  if (ui::Button* b = closeBtn.Get()) b->interactable = false;  // until the list is shown again
  g->CurLevelHadPassTrackNums = 0;
  // The old track goes and both heart lists are emptied before the new track is laid. The draw
  // below reads trackHeartPosList after the spawn call, so slots left from an earlier level would
  // put hearts off the new track.
  TrackSpawn* track = TrackSpawn::Instance();
  if (track) track->TrackDestoryMethod(2);
  g->trackHeartPosList.clear();
  g->heartPosList.clear();
  g->CurCheckPointIdName = level.checkPointName();
  const int k = g->GetRandom(0, static_cast<int>(level.TrackNums().size()));
  // A level without track numbers passes -1 to the spawner, and k is then not used as an index.
  const int trackNum = level.TrackNums().empty() ? -1 : level.TrackNums()[k];
  g->CurHeartNum = level.totalHeartNum();
  if (track) track->CheckPointTrackSpawnMethod(trackNum);
  // Drawn without repetition; a track with fewer slots than hearts gets one on every slot.
  for (int i = 0; i < g->CurHeartNum && !g->trackHeartPosList.empty(); ++i) {
    const int j = g->GetRandom(0, static_cast<int>(g->trackHeartPosList.size()));
    g->heartPosList.push_back(g->trackHeartPosList[j]);
    g->trackHeartPosList.erase(g->trackHeartPosList.begin() + j);
  }
  if (!heartParentObj) heartParentObj = GameObject::Find("HeartParentObj");
  for (const Vector3& p : g->heartPosList) {
    GameObject* heart = ResMgr::Instance()->LoadModel(EffectTags::nengliangkuai);
    if (!heart) {
      Debug::Log("错误！！！桃心的模型空了");
      continue;
    }
    // Parenting comes first and the position is written afterwards, so the heart ends up 0.2 above
    // its slot whatever the holder's own transform is. Without a holder the heart is still placed,
    // but HeartDestory cannot find it.
    if (GameObject* holder = heartParentObj.Get()) heart->transform()->SetParent(holder->transform(), true);
    heart->transform()->SetPosition(p + Vector3(0.0f, 0.2f, 0.0f));
    heart->transform()->SetLocalScale(Vector3(0.2f));
  }
  g->MoveSpeed = level.MoveSpeed();
  g->gameType = Global::GameType::CheckPointModel;
  co_await WaitForSeconds(0.8f);
  OnSetCheckPointPanelActive(false);
  if (CheckPointRunningPanel* r = CheckPointRunningPanel::Instance()) r->OnSetCheckPointRunningPanelActive(true);
  levelAnalytics::SendText("00009 Level Start Times", g->CurCheckPointIdName);
  Debug::Log("打点00009:" + g->CurCheckPointIdName);
  g->Combo = 0;
  g->Heart = 0;
  clickTime = 0;
}

// Rates the run just passed: one star for passing, one for reaching comboNum, one for reaching
// heartNum. With a best combo of 12 against 10 and 3 hearts against 5, the result is 2.
int CheckPointPanel::GetCurGetStarsNum() {
  Global* g = Global::Instance();
  if (_curId < 0 || _curId >= static_cast<int>(g->CheckPointClssList.size())) return 0;
  CheckPointClass& level = *g->CheckPointClssList[_curId];
  int stars = 0;
  if (g->IsPassLevel)
    ++stars;
  else
    Debug::Log("错误！！！调用该方法代表通关了");
  if (g->CurMaxCombo >= level.comboNum()) ++stars;
  if (g->Heart >= level.heartNum()) ++stars;
  // The stored rating can only rise: 2 stars after an earlier 1 are saved and the tile is redrawn,
  // while 2 after an earlier 3 change nothing. The caller still gets this run's 2.
  if (stars > level.hadStars()) {
    level.SetHadStars(stars);
    if (GameObject* o = TileOf(_curId))
      if (auto* tile = o->GetComponent<CheckPointItem>()) tile->OnSetCheckPointItem(g->CheckPointClssList[_curId], _curId);
  }
  return stars;
}

// Gives the reward of the level in _curId without looking at whether it was passed, so the caller
// decides when to pay. An index outside the list gives 0.
int CheckPointPanel::GetCurAddDiamondNum() const {
  Global* g = Global::Instance();
  if (_curId < 0 || _curId >= static_cast<int>(g->CheckPointClssList.size())) return 0;
  return g->CheckPointClssList[_curId]->rewardDiamondNum();
}

void CheckPointPanel::HeartDestory() {
  // The holder may come into the scene after the panel.
  if (!heartParentObj) heartParentObj = GameObject::Find("HeartParentObj");
  GameObject* holder = heartParentObj.Get();
  if (!holder) return;
  Transform* t = holder->transform();
  for (int i = 0; i < t->childCount(); ++i) Destroy(t->GetChild(i)->gameObject());
}
