// What entering a trigger volume does: combo gates and fever, hearts, curve exits, turn points,
// score and colour, speed changes, level-ups, pickups, the level end and the new-best marker.
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/PrefsTags.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "track/EffectTags.hpp"
#include "track/ObjTags.hpp"
#include "track/PieceAnatomy.hpp"
#include "track/ResMgr.hpp"
#include "track/TrackHooks.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

namespace {
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}

void Play(const Ref<ParticleSystem>& p) {
  if (ParticleSystem* s = p.Get()) s->Play();
}
void Stop(const Ref<ParticleSystem>& p) {
  if (ParticleSystem* s = p.Get()) s->Stop();
}

// Child `b` of child `a`, or nullptr.
GameObject* Grandchild(Transform* t, int a, int b) {
  if (!t || t->childCount() <= a) return nullptr;
  Transform* c = t->GetChild(a);
  return c->childCount() > b ? c->GetChild(b)->gameObject() : nullptr;
}

// The flame is found by position, as the first child of the car model's second child, so
// reordering that hierarchy breaks the lookup. A missing car, child or particle system gives null.
ParticleSystem* BoostFlame() {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  GameObject* flame = car ? Grandchild(car->transform(), 1, 0) : nullptr;
  return flame ? flame->GetComponent<ParticleSystem>() : nullptr;
}
}  // namespace

void CarControllTest::OnTriggerEnter(Collider* other) {
  if (!other) return;
  using Rule = void (*)(CarControllTest& car, GameObject* obj, Global* g);
  // One row per tag, in the rules' order; any other tag ("LevelJudgePoint", "Road", "Wall")
  // does nothing here. Rows run whether or not a run is in progress.
  static const std::pair<const char*, Rule> kRules[] = {
      {ObjTags::comboPoint1, [](CarControllTest& car, GameObject*, Global*) { car.isCombo1 = true; }},
      {ObjTags::comboPoint2,
       [](CarControllTest& car, GameObject* obj, Global*) {
         // The first gate must have been passed without letting go since, because Update clears
         // isCombo1 on release. Turns made during the tutorial do not count.
         if (!car.isShowGuidance && car.isCombo1) car.PerfectTurn(obj);
       }},
      {ObjTags::heartPoint,
       [](CarControllTest& car, GameObject* obj, Global* g) {
         g->Heart += 1;
         Sound(SoundName::heart_PickUp);
         car.SpawnHeartEffect(obj->transform()->position());
         Destroy(obj);
       }},
      {ObjTags::swingPoint,
       [](CarControllTest& car, GameObject* obj, Global* g) {
         // Entering the exit closes the curve: it becomes the revive spot, and the gates are
         // judged and then cleared for the next curve.
         g->CurLevelHadPassTrackNums += 1;
         car.swingPointObj = obj;
         // isCombo2 still unset means the curve was not a perfect turn, so the streak and fever
         // end here. This test has to come before the flags are cleared below.
         if (!car.isCombo2) {
           g->Combo = 0;
           car.isFeverModel = false;
           TrackHooks::Get().StopAllCurveScaleEffect();
           if (RunningPanel* r = RunningPanel::Instance()) r->ChangeComboText();
         }
         car.isCombo1 = false;
         car.isCombo2 = false;
       }},
      {ObjTags::turnPoint, [](CarControllTest& car, GameObject* obj, Global*) { car.TurnPoint(obj); }},
      {ObjTags::scorePoint, [](CarControllTest& car, GameObject*, Global*) { car.ScorePoint(); }},
      {ObjTags::straightPoint,
       [](CarControllTest& car, GameObject*, Global* g) {
         // Ends a level-up boost: the target speed returns to normal and the sideways pull toward
         // the centre line stops.
         g->MoveSpeed = g->TargetMoveSpeed;
         car.isGobackToRoad = false;
       }},
      {ObjTags::levelUpPoint, [](CarControllTest& car, GameObject* obj, Global*) { car.LevelUpPoint(obj); }},
      {ObjTags::levelUpEffectClosePoint,
       [](CarControllTest& car, GameObject*, Global* g) {
         Debug::Log("加速效果关闭");
         if (g->CurCarObj)
           if (ParticleSystem* f = BoostFlame()) f->Stop();
         Stop(car.jiaSuDuLeft);
         Stop(car.jiaSuDuLeft1);
         Stop(car.jiaSuDuRight);
         Stop(car.jiaSuDuRight1);
       }},
      {ObjTags::speedReducePoint,
       [](CarControllTest& car, GameObject*, Global* g) {
         g->MoveSpeed = g->TargetMoveSpeed;
         car.isGobackToRoad = false;
         if (g->TrackDestoryNum != 0)
           TrackHooks::Get().TrackDestoryMethod(1);
         else
           Debug::Log("错误！！！销毁的路段数不可能为空的");
         // New track is requested after the old pieces are handed over for removal, and also when
         // there was nothing to remove.
         TrackHooks::Get().StartTrackSpawnMethod();
       }},
      {ObjTags::diamond,
       [](CarControllTest& car, GameObject* obj, Global*) {
         Play(car.getDiamondJiasuParticle);
         Destroy(obj);
       }},
      {ObjTags::checkPointEndPoint,
       [](CarControllTest& car, GameObject*, Global* g) {
         // Zeroing the target rather than the member lets the car glide to a halt. The steering
         // flags are cleared below because easing toward the target happens only when driving
         // forward, not in a drift.
         g->MoveSpeed = 0.0f;
         g->IsPassLevel = true;
         Sound(SoundName::levelUp_Level);
         car.StartCoroutine(car.ShowCheckPointSettlement());
         car.isTurning = false;
         car.canTurn = false;
         car.isSwing = false;
       }},
      {ObjTags::newBestPoint,
       [](CarControllTest&, GameObject*, Global*) {
         if (RunningPanel* r = RunningPanel::Instance()) r->OnShowNewBestScore();
       }},
  };
  GameObject* obj = other->gameObject();
  // The first row with a matching tag runs and the search ends, so a trigger fires one rule at
  // most.
  for (const auto& [tag, rule] : kRules)
    if (obj->tag == tag) {
      rule(*this, obj, Global::Instance());
      return;
    }
}

// Prepares a new curve on entry: counts it, picks its drift sound, finds the anchor for the
// perfect-turn effect and shows the hold prompt to a first-time player.
void CarControllTest::TurnPoint(GameObject* obj) {
  Global* g = Global::Instance();
  g->EndlessPassCurveNum += 1;
  ++stats.curves;
  Transform* piece = obj->transform()->parent();
  // Before any exit has been entered there is no revive spot, so this curve's own exit is used.
  // Without it, a crash in the first curve would leave ContinueGame nowhere to put the car.
  if (!swingPointObj && piece) {
    if (Transform* s = piece->Find(ObjTags::swingPoint)) swingPointObj = s->gameObject();
  }
  // Rolled once per curve, so that PlayDrift starts and stops the same sound throughout it.
  piaoyiSoundsNum = g->GetRandom(0, 9);
  comboExplodeObj = Grandchild(piece, PieceAnatomy::curveBody, PieceAnatomy::bodyComboExplodePoint);
  if (PlayerPrefs::GetInt(PrefsTags::showGuidance_TapAndHolo) == 0) {
    // A player who is already holding has shown they know the control, so the step is stored as
    // learned without showing the prompt.
    if (isTurning)
      PlayerPrefs::SetInt(PrefsTags::showGuidance_TapAndHolo, 1);
    else if (DiamondPanel* d = DiamondPanel::Instance())
      d->OnSetTapAndHoloTextActive(true);
  }
}

// Runs at the second gate. It extends the streak, starts fever when due, updates both modes'
// panels and plays the effects, ending with the one at the anchor that TurnPoint stored.
void CarControllTest::PerfectTurn(GameObject* gate) {
  Global* g = Global::Instance();
  // Tells the exit rule that this curve succeeded; without it the streak would be reset a moment
  // later.
  isCombo2 = true;
  g->Combo += 1;
  ++stats.perfectTurns;
  // Traced from zero: turns one and two play the short combo sound. Turn three fails this test,
  // starts fever and plays just the sound below. Turn four finds fever already on and plays both.
  if (g->Combo < 3 || isFeverModel) {
    Sound(SoundName::combo_1to3);
  } else {
    // The turn that reaches three starts fever and is marked by the fever sound alone.
    TrackHooks::Get().CurveScaleEffect();
    isFeverModel = true;
    ++stats.fevers;
  }
  if (g->Combo >= 3) Sound(SoundName::combo_3toEndless);
  if (g->Combo > g->CurMaxCombo) g->CurMaxCombo = g->Combo;
  if (g->Combo > stats.maxCombo) stats.maxCombo = g->Combo;
  if (RunningPanel* r = RunningPanel::Instance()) r->ChangeComboText();
  if (CheckPointRunningPanel* c = CheckPointRunningPanel::Instance()) c->ChangeComboText();
  if (TrackEffect* t = TrackEffect::Instance()) t->OnComboBreathEffect();
  // The sign is looked up from the gate's parent, the curve piece; if the piece lacks that child,
  // null is passed on.
  TrackHooks::Get().OnChangeNumScale(
      Grandchild(gate->transform()->parent(), PieceAnatomy::curveBody, PieceAnatomy::bodyNumPoint));
  VibrateHD::MediumVibrate();
  ComboExplodeEffectShow();
}

void CarControllTest::ScorePoint() {
  Global* g = Global::Instance();
  g->Score += 1;
  // The track is recoloured when the curve count is a multiple of 15, so at curves 15, 30 and so
  // on. TurnPoint advances the count, so the result depends on the turn point being entered before
  // the score point.
  if (g->EndlessPassCurveNum % 15 == 0) {
    int id = g->GetRandom(0, 4);
    if (id == lastColorId) {
      // Moves on to the neighbouring colour instead of repeating: 2 becomes 3, and 3 wraps round
      // to 0.
      id = id == 3 ? 0 : id + 1;
      lastColorId = id;
    }
    Debug::Log("改变赛道的颜色id:" + std::to_string(id));
    if (TrackEffect* t = TrackEffect::Instance()) t->OnChangeTrackColor(id);
    g->CurColorId = id;
  }
  // Counts points scored in a row with no combo running; one point scored during a combo sets it
  // back to zero.
  if (g->Combo <= 0)
    g->ScoreWithoutPrefectTurns += 1;
  else
    g->ScoreWithoutPrefectTurns = 0;
  if (RunningPanel* r = RunningPanel::Instance()) r->ChangeScoreText();
}

// Pays the level-up reward and starts the boost, which is undone in stages by other triggers: the
// flames stop at the effect close point, while the speed and the centring pull end at a straight
// or speed reduce point.
void CarControllTest::LevelUpPoint(GameObject* point) {
  Global* g = Global::Instance();
  // The reward goes both to the balance and to a running total, kept under separate keys, so the
  // two must be raised together.
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + g->LevelUpCoinNum);
  PlayerPrefs::SetInt(PrefsTags::cumulativeDiamond, PlayerPrefs::GetInt(PrefsTags::cumulativeDiamond) + g->LevelUpCoinNum);
  ++stats.levelUps;
  stats.diamonds += g->LevelUpCoinNum;
  if (DiamondPanel* d = DiamondPanel::Instance()) d->ChangeDiamondText();
  g->MoveSpeed = 23.0f;  // the boost; the car eases toward it
  // CarGoBackToRoad steers toward the line through this object, so it is set before isGobackToRoad
  // is raised.
  goBackToRoadTargetObj = point;
  if (RunningPanel* r = RunningPanel::Instance()) r->OnShowLevelUp();
  Sound(SoundName::levelUp_Endless);
  if (g->CurCarObj)
    if (ParticleSystem* f = BoostFlame()) f->Play();
  Play(jiaSuDuLeft);
  Play(jiaSuDuLeft1);
  Play(jiaSuDuRight);
  Play(jiaSuDuRight1);
  isGobackToRoad = true;
}

// The effect is placed by position and not attached to the heart, because the calling rule
// destroys the heart right afterwards. It removes itself after three seconds.
void CarControllTest::SpawnHeartEffect(const Vector3& pos) {
  if (GameObject* fx = ResMgr::Instance()->LoadModel(EffectTags::heartEffect)) {
    fx->transform()->SetPosition(pos);
    Destroy(fx, 3.0f);
  }
}

// Needs the anchor that TurnPoint found on entering the curve; if the piece had none, nothing is
// loaded.
void CarControllTest::ComboExplodeEffectShow() {
  GameObject* anchor = comboExplodeObj.Get();
  if (!anchor) return;
  GameObject* fx = ResMgr::Instance()->LoadModel(EffectTags::comboExplode);
  if (!fx) return;
  // Attached without keeping the world pose and then zeroed, so the effect sits exactly on the
  // anchor and goes wherever the piece goes.
  fx->transform()->SetParent(anchor->transform(), false);
  fx->transform()->SetLocalPosition(Vector3(0.0f));
  if (ParticleSystem* p = fx->GetComponent<ParticleSystem>()) p->Play();
  if (fx->transform()->childCount() > 0) fx->transform()->GetChild(0)->gameObject()->SetActive(true);
}
