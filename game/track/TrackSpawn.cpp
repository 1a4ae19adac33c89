/*
 * Lays the track as a chain of pieces and takes it down again. A recipe, from an endless level or
 * asked for by number in level mode, runs through LayRecipeSteps, and each step lays a curve with
 * its number sign and then its straights. lastTransform is the end of the chain, on whose exit the
 * next piece goes; startTransform begins it, so Awake has to run before any laying. trackQueue
 * keeps the entries oldest first, which lets removal work from the front, and the fever pulse
 * finds its curve bodies there.
 */
#include "track/TrackSpawn.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <string>

#include "core/PrefsTags.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tween.hpp"
#include "track/ObjTags.hpp"
#include "track/PieceAnatomy.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackNameTags.hpp"
#include "ui/level/CheckPointPanel.hpp"

using engine::Debug;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// In order, these texts say: level data cannot be empty, no such recipe number, the last piece was
// not kept, the straight count cannot be 0, a wrong sign number, no such level-mode recipe.
constexpr const char* kNoLevels = "错误！！！关卡信息不可能为空！";
constexpr const char* kNoRecipe = "错误！！！你输入了不存在的预制赛道编号";
constexpr const char* kNoLastPiece = "错误！！！ 上次赛道信息未保存成功";
constexpr const char* kNoStraights = "错误！！！直道个数不可能为0";
constexpr const char* kBadSignNumber = "错误！！！输入了错误的赛道数字";
constexpr const char* kNoLevelRecipe = "错误！！！输入错误的关卡预制赛道编号，无法加载";

// One row ties a recipe's step name to its enum value and its asset. Both lookups below walk this
// table, so a new curve needs only a row here besides its enum value and asset name.
struct CurveName {
  const char* step;
  Global::TrackType type;
  const char* asset;
};
constexpr CurveName kCurves[] = {
    {"90L", Global::TrackType::curve90_01_left, TrackNameTags::curve90Left_01},
    {"90R", Global::TrackType::curve90_01_right, TrackNameTags::curve90Right_01},
    {"180L", Global::TrackType::curve180_01_left, TrackNameTags::curve180Left_01},
    {"180R", Global::TrackType::curve180_01_right, TrackNameTags::curve180Right_01},
    {"270L_H", Global::TrackType::curve270_01_left_H, TrackNameTags::curve270LeftH_01},
    {"270R_H", Global::TrackType::curve270_01_right_H, TrackNameTags::curve270RightH_01},
    {"270L_D", Global::TrackType::curve270_01_left_D, TrackNameTags::curve270LeftD_01},
    {"270R_D", Global::TrackType::curve270_01_right_D, TrackNameTags::curve270RightD_01},
};

// Null for a null object or a missing child, so calls can be chained without tests between them.
// Negative indexes are not checked.
GameObject* ChildObject(GameObject* go, int index) {
  if (!go || index >= go->transform()->childCount()) return nullptr;
  return go->transform()->GetChild(index)->gameObject();
}

// The last match wins when a number occurs twice. The pointer leads into the list and holds only
// while the list is unchanged.
const TrackJsonData* FindLast(const std::vector<TrackJsonData>& list, int trackNum) {
  const TrackJsonData* found = nullptr;
  for (const auto& r : list)
    if (r.trackNum == trackNum) found = &r;
  return found;
}

}  // namespace

const char* TrackSpawn::CurveAssetName(Global::TrackType type) {
  for (const auto& c : kCurves)
    if (c.type == type) return c.asset;
  return nullptr;
}

// Without a match `out` is left alone; LayRecipeSteps relies on the return value to keep its
// previous curve.
bool TrackSpawn::CurveTypeFromName(const std::string& name, Global::TrackType& out) {
  for (const auto& c : kCurves)
    if (name == c.step) {
      out = c.type;
      return true;
    }
  return false;
}

void TrackSpawn::Load(const nlohmann::json& entry, engine::PrefabContext& context) {
  std::vector<std::string> paths;
  if (!context.Read(entry, "TrackNumArray", paths)) return;
  TrackNumArray.clear();
  for (const auto& p : paths) {
    auto prefab = engine::Resources::Load<engine::Prefab>(p);
    if (!prefab) context.Error("TrackNumArray: no prefab at \"" + p + "\"");
    // A missing template is still pushed, as an empty pointer, because the index carries the
    // meaning: digit 7 must stay at 7 and the base at 10.
    TrackNumArray.push_back(prefab);
  }
  if (TrackNumArray.size() != 11) context.Error("TrackNumArray needs 11 templates: digits 0 to 9, then the base");
}

void TrackSpawn::Awake() {
  PublishInstance();
  ResMgr::WarmPlayModels();
  for (const auto& p : TrackNumArray)
    if (p) engine::Prefab::WarmSoon(p->path());
  _transform = transform();
  // Without a start piece startTransform stays empty, and the first curve then has nothing to
  // attach to and is not laid.
  if (Transform* start = _transform->Find(TrackNameTags::startTrack)) startTransform = start->gameObject();
  else Debug::LogWarning("TrackSpawn: no start piece at \"StartTrack/Model_Track_Start\" below " + name());
}

// The piece takes the position and forward of the anchor's exit child, or of the anchor itself
// when it has no children. It does not become a child of the anchor, so removing older pieces
// leaves it standing.
void TrackSpawn::PlaceOn(GameObject* piece, GameObject* anchor) {
  Transform* exit = anchor->transform()->childCount() > PieceAnatomy::exitPoint
                        ? anchor->transform()->GetChild(PieceAnatomy::exitPoint)
                        : anchor->transform();
  piece->transform()->SetPositionAndRotation(exit->position(), engine::math::LookRotation(exit->forward()));
}

// ------------------------------------------------------------------ endless levels

void TrackSpawn::StartTrackSpawnMethod() {
  Global* g = Global::Instance();
  if (g->LevelJsonDataList.empty()) {
    Debug::Log(kNoLevels);
    return;
  }
  // A level index outside the list starts again at the first level.
  if (g->CurLevelNum < 0 || g->CurLevelNum >= static_cast<int>(g->LevelJsonDataList.size())) g->CurLevelNum = 0;
  const LevelJsonData level = g->LevelJsonDataList[g->CurLevelNum];
  if (!level.trackNums.empty()) {
    const int i = g->GetRandom(0, static_cast<int>(level.trackNums.size()));
    TrackSpawnMethod3(level.trackNums[i]);
  } else {
    Debug::Log(kNoRecipe);
  }
  g->TargetMoveSpeed = level.moveSpeed;
  g->MoveSpeed = level.moveSpeed;
  g->LevelUpCoinNum = level.coinNum;
  // From here CurLevelNum names the level to lay next, not the one just laid. With 5 levels, 4
  // becomes 5 and wraps to 0.
  g->CurLevelNum += 1;
  if (g->CurLevelNum >= static_cast<int>(g->LevelJsonDataList.size())) g->CurLevelNum = 0;
  // Comes after the recipe so that the level-up piece closes the level, and after TrackDestoryNum
  // has been counted.
  LevelUpSpawnMethod(g->LevelUpCoinNum);
}

void TrackSpawn::TrackSpawnMethod3(int trackNum) {
  Global* g = Global::Instance();
  const TrackJsonData* recipe = FindLast(g->TrackJsonDataList, trackNum);
  if (!recipe) {
    Debug::Log(kNoRecipe);
    return;
  }
  g->CurLevelCurveNum = static_cast<int>(recipe->trackType.size());
  LayRecipeSteps(*recipe);
  // Counts what is queued up to the end of this recipe, before the level-up piece is added. With
  // an empty queue and 6 curves laid it is 6; the level-up entry makes 7, and a removal of type 1
  // leaves that entry in place.
  g->TrackDestoryNum = static_cast<int>(trackQueue.size());
}

void TrackSpawn::LayRecipeSteps(const TrackJsonData& recipe) {
  Global::TrackType current = Global::TrackType::curve90_01_left;
  for (const auto& step : recipe.trackType) {
    Global::TrackType named;
    // A step with an unknown name repeats the curve before it; if it is the first step, it becomes
    // a 90 degree left curve.
    if (CurveTypeFromName(step.curveName, named)) current = named;
    DoCurveTrackSpawnMethod(current, step.straightNum);
  }
}

void TrackSpawn::LevelUpSpawnMethod(int diamondNum) {
  // With nothing laid yet the chain begins at the start piece. If that is missing too, no piece
  // comes back and nothing is queued.
  if (!lastTransform) lastTransform = startTransform;
  GameObject* piece = LevelUpTrackSpawnMethod(diamondNum);
  if (!piece) return;
  TrackData entry;
  entry.levelUpTrack.push_back(piece);
  trackQueue.push_back(std::move(entry));
}

engine::GameObject* TrackSpawn::LevelUpTrackSpawnMethod(int /*diamondNum*/) {
  GameObject* anchor = lastTransform ? lastTransform.Get() : startTransform.Get();
  if (!anchor) {
    Debug::Log(kNoLastPiece);
    return nullptr;
  }
  GameObject* piece = ResMgr::Instance()->LoadModel_Track(TrackNameTags::levelUpTrack);
  if (!piece) return nullptr;
  PlaceOn(piece, anchor);
  lastTransform = piece;
  return piece;
}

// ------------------------------------------------------------------ curves and straights

void TrackSpawn::DoCurveTrackSpawnMethod(Global::TrackType tracktype, int straightNum) {
  const char* asset = CurveAssetName(tracktype);
  if (!asset) return;
  GameObject* curve = ResMgr::Instance()->LoadModel_Track(asset);
  if (!curve) return;
  Global* g = Global::Instance();

  GameObject* anchor = nullptr;
  // The flag is false until the first curve of a run is down. That curve goes on the start piece
  // and gets number 1; later ones go on lastTransform and count up.
  const bool first = !g->IsStartTrackSplicing;
  if (!first) {
    anchor = lastTransform.Get();
    if (!anchor) {
      Debug::Log(kNoLastPiece);
      // The curve was made before its anchor was known, so it has to be removed here or it would
      // stay in the scene unattached.
      engine::DestroyImmediate(curve);
      return;
    }
    g->TrackNum += 1;
  } else {
    anchor = startTransform.Get();
    if (!anchor) {
      Debug::Log(kNoLastPiece);
      engine::DestroyImmediate(curve);
      return;
    }
    g->TrackNum = 1;
  }
  PlaceOn(curve, anchor);
  if (first) g->IsStartTrackSplicing = true;

  // The sign hangs on the body's anchor and faces -z whatever the curve's heading, so every
  // number reads the same way.
  if (GameObject* body = ChildObject(curve, PieceAnatomy::curveBody)) {
    if (GameObject* numPoint = ChildObject(body, PieceAnatomy::bodyNumPoint)) {
      if (GameObject* sign = TrackNumSpawnMethod(g->TrackNum)) {
        sign->transform()->SetParent(numPoint->transform(), false);
        sign->transform()->SetLocalPosition(Vector3(0.0f));
        // Forward is set last, once the sign has its parent, so the curve's heading cannot turn
        // it.
        sign->transform()->SetForward(Vector3(0.0f, 0.0f, -1.0f));
      }
    }
  }

  // layingLevel_ keeps the marker out of level recipes whatever gameType says. A best of 0 shows
  // none; a best of 12 marks curve 13.
  if (!layingLevel_ && g->gameType == Global::GameType::EndlessMode) {
    const int best = engine::PlayerPrefs::GetInt(PrefsTags::bestScore);
    if (best != 0 && g->TrackNum == best + 1) ShowNewBestMarker(curve);
  }

  // Read after PlaceOn, so the stored positions are those of the curve where it lies in the track.
  if (GameObject* hearts = ChildObject(curve, PieceAnatomy::curveHeartSlots))
    for (int i = 0; i < hearts->transform()->childCount(); ++i)
      g->trackHeartPosList.push_back(hearts->transform()->GetChild(i)->position());

  // Set before the straights are laid, because StraightTrackSpawnMethod takes its first anchor
  // from here.
  lastTransform = curve;
  TrackData entry;
  entry.curveObj = curve;
  for (GameObject* s : StraightTrackSpawnMethod(straightNum)) entry.straightTrack.push_back(s);
  // A curve and its straights form one entry, so removal counts curves, not single pieces, and
  // takes the straights along.
  trackQueue.push_back(std::move(entry));
}

// Enables the trigger and paints the sprite opaque white. Either component may be absent; the
// other is still switched on.
void TrackSpawn::ShowNewBestMarker(GameObject* curve) {
  GameObject* marker = ChildObject(curve, PieceAnatomy::curveNewBestMarker);
  if (!marker) return;
  if (auto* box = marker->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  if (auto* sprite = marker->GetComponent<engine::SpriteRenderer>()) sprite->color = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

std::vector<engine::GameObject*> TrackSpawn::StraightTrackSpawnMethod(int straightNum) {
  std::vector<GameObject*> laid;
  // With no straights the curve stays lastTransform, and the next piece goes directly on its exit.
  if (straightNum <= 0) {
    Debug::Log(kNoStraights);
    return laid;
  }
  const char* name = TrackNameTags::minTrack_01;
  int count = straightNum;
  // Runs of 3, 4 and 5 have one ready-made piece each; other lengths are built from single ones.
  // So 4 lays one Model_Track_04, while 2 lays two of Model_Track_01.
  if (straightNum == 3) name = TrackNameTags::track_03, count = 1;
  else if (straightNum == 4) name = TrackNameTags::track_04, count = 1;
  else if (straightNum == 5) name = TrackNameTags::track_05, count = 1;
  for (int i = 0; i < count; ++i) {
    GameObject* anchor = lastTransform.Get();
    if (!anchor) {
      Debug::Log(kNoLastPiece);
      continue;
    }
    GameObject* piece = ResMgr::Instance()->LoadModel_Track(name);
    // A piece that fails to load leaves lastTransform as it was, so the next one closes the gap.
    if (!piece) continue;
    PlaceOn(piece, anchor);
    lastTransform = piece;
    laid.push_back(piece);
  }
  return laid;
}

// ------------------------------------------------------------------ number signs

engine::GameObject* TrackSpawn::TrackNumSpawnMethod(int num) {
  // An index past the end gives an empty pointer, which SpawnModel turns into nullptr.
  auto templateAt = [this](size_t i) {
    return i < TrackNumArray.size() ? TrackNumArray[i] : std::shared_ptr<const engine::Prefab>();
  };
  GameObject* base = ResMgr::Instance()->SpawnModel(templateAt(10));
  if (!base) return nullptr;
  const std::string text = std::to_string(num);
  std::vector<GameObject*> digits;
  // Signs cover 0 to 9999; other numbers get no digits.
  bool ok = num >= 0 && text.size() <= 4;
  for (size_t i = 0; ok && i < text.size(); ++i) {
    GameObject* d = ResMgr::Instance()->SpawnModel(templateAt(static_cast<size_t>(text[i] - '0')));
    // A digit needs both of its anchor children, since the placing and centring below read them
    // without a test.
    if (!d || d->transform()->childCount() <= PieceAnatomy::digitNext) {
      if (d) engine::DestroyImmediate(d);
      ok = false;
      break;
    }
    // Each digit starts at the previous one's end anchor; the first stays where its template puts
    // it.
    if (!digits.empty()) d->transform()->SetPosition(digits.back()->transform()->GetChild(PieceAnatomy::digitNext)->position());
    digits.push_back(d);
  }
  // On failure the digits already made are destroyed, but the bare base is still returned, so the
  // caller has a sign object to hang.
  if (!ok || digits.empty()) {
    for (GameObject* d : digits) engine::DestroyImmediate(d);
    Debug::Log(kBadSignNumber);
    return base;
  }
  // The point the sign is centred on: the middle digit's centre, or the gap between the two
  // middle digits.
  Vector3 centre;
  switch (digits.size()) {
    case 1: centre = digits[0]->transform()->GetChild(PieceAnatomy::digitCentre)->position(); break;
    case 2: centre = digits[0]->transform()->GetChild(PieceAnatomy::digitNext)->position(); break;
    case 3: centre = digits[1]->transform()->GetChild(PieceAnatomy::digitCentre)->position(); break;
    default: centre = digits[2]->transform()->GetChild(PieceAnatomy::digitNext)->position(); break;
  }
  // The base moves first and takes the digits as children afterwards, with true to keep their
  // world places. In the other order the move would carry the digits along.
  base->transform()->SetPosition(centre);
  for (GameObject* d : digits) d->transform()->SetParent(base->transform(), true);
  return base;
}

// ------------------------------------------------------------------ removal

void TrackSpawn::TrackDestoryMethod(int destoryType) {
  Global* g = Global::Instance();
  auto destroyEntry = [](const TrackData& e) {
    // A piece may have been destroyed elsewhere already; its handle then reads empty and is
    // skipped.
    for (const auto& piece : e.Pieces())
      if (GameObject* p = piece.Get()) engine::Destroy(p);
  };
  // Type 2 clears the whole track and resets the chain, so the next curve goes on the start piece
  // as number 1.
  if (destoryType == 2) {
    g->IsStartTrackSplicing = false;
    lastTransform.Reset();
    for (const auto& e : trackQueue) destroyEntry(e);
    trackQueue.clear();
  } else if (destoryType == 1) {
    // Type 1 hides the start piece and drops the oldest TrackDestoryNum entries, stopping early if
    // the queue runs out.
    OnSetStartTrackActive(false);
    for (int i = 0; i < g->TrackDestoryNum && !trackQueue.empty(); ++i) {
      destroyEntry(trackQueue.front());
      trackQueue.pop_front();
    }
    // Back to zero, so a second call of type 1 removes no entries until another recipe sets the
    // count.
    g->TrackDestoryNum = 0;
  }
  // Runs for every type, including values other than 1 and 2, as long as the panel exists.
  if (CheckPointPanel* panel = CheckPointPanel::Instance()) panel->HeartDestory();
}

// ------------------------------------------------------------------ fever pulse

void TrackSpawn::CurveScaleEffect() {
  Debug::Log("trackQueue count: " + std::to_string(trackQueue.size()));
  for (const auto& e : trackQueue) {
    // Level-up and end entries have no curve, so they give null here and are passed over.
    GameObject* body = ChildObject(e.curveObj.Get(), PieceAnatomy::curveBody);
    if (!body) continue;
    // The tween starts from the current scale, so this sets the low end: the height swings between
    // 0.9 and 1.5, half a second each way.
    body->transform()->SetLocalScale(Vector3(1.0f, 0.9f, 1.0f));
    engine::Tween::ScaleTo(body, engine::Tween::Args("y", 1.5f, "time", 0.5f, "easeType", "easeInOutSine",
                                                     "loopType", "pingPong"));
    // Remembered so that StopAllCurveScaleEffect can find the bodies without the queue.
    comboEffectGOList.push_back(body);
  }
}

void TrackSpawn::StopAllCurveScaleEffect() {
  for (auto it = comboEffectGOList.begin(); it != comboEffectGOList.end();) {
    GameObject* body = it->Get();
    if (!body) {
      // Bodies destroyed with their track are dropped from the list here; live ones stay in it.
      it = comboEffectGOList.erase(it);
      continue;
    }
    // The pingPong tween has no end of its own, so it is stopped before the ease back to height 1.
    engine::Tween::Stop(body);
    engine::Tween::ScaleTo(body, engine::Tween::Args("y", 1.0f, "time", 0.5f, "easeType", "easeInOutSine"));
    ++it;
  }
}

void TrackSpawn::OnSetStartTrackActive(bool active) {
  // Takes the first child by position, so the start track has to stay the spawner's first child.
  // Before Awake this does nothing.
  if (_transform && _transform->childCount() > 0) _transform->GetChild(0)->gameObject()->SetActive(active);
}

// ------------------------------------------------------------------ level mode

void TrackSpawn::CheckPointTrackSpawnMethod(int trackNum) {
  Global* g = Global::Instance();
  const TrackJsonData* recipe = FindLast(g->CheckPointTrackJsonDataList, trackNum);
  if (!recipe) {
    Debug::Log(kNoLevelRecipe);
    return;
  }
  // Both counts are the number of recipe steps, whether or not each curve could be loaded.
  g->CurLevelTrackNums = static_cast<int>(recipe->trackType.size());
  g->CurLevelCurveNum = static_cast<int>(recipe->trackType.size());
  // Set only while the recipe is laid, to keep the new-best marker off these curves.
  layingLevel_ = true;
  LayRecipeSteps(*recipe);
  layingLevel_ = false;
  CheckPointEndTrackSpawn();
}

void TrackSpawn::CheckPointEndTrackSpawn() {
  // A recipe without steps leaves nothing to attach to: the end piece then follows the start.
  GameObject* anchor = lastTransform ? lastTransform.Get() : startTransform.Get();
  if (!anchor) {
    Debug::Log(kNoLastPiece);
    return;
  }
  GameObject* piece = ResMgr::Instance()->LoadModel_Track(TrackNameTags::checkPointEndTrack);
  if (!piece) return;
  PlaceOn(piece, anchor);
  lastTransform = piece;
  // The end piece gets an entry of its own, so a full clear removes it like the curves.
  TrackData entry;
  entry.checkPointEndTrack = piece;
  trackQueue.push_back(std::move(entry));
}
