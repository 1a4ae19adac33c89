// What entering a trigger volume does: combo gates and fever, hearts, curve exits, turn points,
// score and colour, speed changes, level-ups, pickups, the level end and the new-best marker.
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "car/CarTrackLink.hpp"
#include "core/PrefsTags.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "track/EffectTags.hpp"
#include "track/ObjTags.hpp"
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

ParticleSystem* BoostFlame() {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  GameObject* flame = car ? Grandchild(car->transform(), 1, 0) : nullptr;
  return flame ? flame->GetComponent<ParticleSystem>() : nullptr;
}
}  // namespace

void CarControllTest::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* obj = other->gameObject();
  Global* g = Global::Instance();
  const std::string& tag = obj->tag;
  if (tag == ObjTags::comboPoint1) {
    isCombo1 = true;
  } else if (tag == ObjTags::comboPoint2) {
    if (!isShowGuidance && isCombo1) PerfectTurn(obj);
  } else if (tag == ObjTags::heartPoint) {
    g->Heart += 1;
    Sound(SoundName::heart_PickUp);
    SpawnHeartEffect(obj->transform()->position());
    Destroy(obj);
  } else if (tag == ObjTags::swingPoint) {
    g->CurLevelHadPassTrackNums += 1;
    swingPointObj = obj;
    if (!isCombo2) {
      g->Combo = 0;
      isFeverModel = false;
      CarTrackLink::Get().StopAllCurveScaleEffect();
      if (RunningPanel* r = RunningPanel::Instance()) r->ChangeComboText();
    }
    isCombo1 = false;
    isCombo2 = false;
  } else if (tag == ObjTags::turnPoint) {
    g->EndlessPassCurveNum += 1;
    ++stats.curves;
    Transform* piece = obj->transform()->parent();
    if (!swingPointObj && piece) {
      if (Transform* s = piece->Find(ObjTags::swingPoint)) swingPointObj = s->gameObject();
    }
    piaoyiSoundsNum = g->GetRandom(0, 9);
    comboExplodeObj = Grandchild(piece, 1, 1);
    if (PlayerPrefs::GetInt(PrefsTags::showGuidance_TapAndHolo) == 0) {
      if (isTurning)
        PlayerPrefs::SetInt(PrefsTags::showGuidance_TapAndHolo, 1);
      else if (DiamondPanel* d = DiamondPanel::Instance())
        d->OnSetTapAndHoloTextActive(true);
    }
  } else if (tag == ObjTags::scorePoint) {
    ScorePoint();
  } else if (tag == ObjTags::straightPoint) {
    g->MoveSpeed = g->TargetMoveSpeed;
    isGobackToRoad = false;
  } else if (tag == ObjTags::levelUpPoint) {
    LevelUpPoint(obj);
  } else if (tag == ObjTags::levelUpEffectClosePoint) {
    Debug::Log("加速效果关闭");
    if (g->CurCarObj)
      if (ParticleSystem* f = BoostFlame()) f->Stop();
    Stop(jiaSuDuLeft);
    Stop(jiaSuDuLeft1);
    Stop(jiaSuDuRight);
    Stop(jiaSuDuRight1);
  } else if (tag == ObjTags::speedReducePoint) {
    g->MoveSpeed = g->TargetMoveSpeed;
    isGobackToRoad = false;
    if (g->TrackDestoryNum != 0)
      CarTrackLink::Get().TrackDestoryMethod(1);
    else
      Debug::Log("错误！！！销毁的路段数不可能为空的");
    CarTrackLink::Get().StartTrackSpawnMethod();
  } else if (tag == ObjTags::diamond) {
    Play(getDiamondJiasuParticle);
    Destroy(obj);
  } else if (tag == ObjTags::checkPointEndPoint) {
    g->MoveSpeed = 0.0f;
    g->IsPassLevel = true;
    Sound(SoundName::levelUp_Level);
    StartCoroutine(ShowCheckPointSettlement());
    isTurning = false;
    canTurn = false;
    isSwing = false;
  } else if (tag == ObjTags::newBestPoint) {
    if (RunningPanel* r = RunningPanel::Instance()) r->OnShowNewBestScore();
  }
}

void CarControllTest::PerfectTurn(GameObject* gate) {
  Global* g = Global::Instance();
  isCombo2 = true;
  g->Combo += 1;
  ++stats.perfectTurns;
  if (g->Combo < 3 || isFeverModel) {
    Sound(SoundName::combo_1to3);
  } else {
    // The turn that reaches three starts fever and is marked by the fever sound alone.
    CarTrackLink::Get().CurveScaleEffect();
    isFeverModel = true;
    ++stats.fevers;
  }
  if (g->Combo >= 3) Sound(SoundName::combo_3toEndless);
  if (g->Combo > g->CurMaxCombo) g->CurMaxCombo = g->Combo;
  if (g->Combo > stats.maxCombo) stats.maxCombo = g->Combo;
  if (RunningPanel* r = RunningPanel::Instance()) r->ChangeComboText();
  if (CheckPointRunningPanel* c = CheckPointRunningPanel::Instance()) c->ChangeComboText();
  if (TrackEffect* t = TrackEffect::Instance()) t->OnComboBreathEffect();
  CarTrackLink::Get().OnChangeNumScale(Grandchild(gate->transform()->parent(), 1, 0));
  VibrateHD::MediumVibrate();
  ComboExplodeEffectShow();
}

void CarControllTest::ScorePoint() {
  Global* g = Global::Instance();
  g->Score += 1;
  if (g->EndlessPassCurveNum % 15 == 0) {
    int id = g->GetRandom(0, 4);
    if (id == lastColorId) {
      id = id == 3 ? 0 : id + 1;
      lastColorId = id;
    }
    Debug::Log("改变赛道的颜色id:" + std::to_string(id));
    if (TrackEffect* t = TrackEffect::Instance()) t->OnChangeTrackColor(id);
    g->CurColorId = id;
  }
  if (g->Combo <= 0)
    g->ScoreWithoutPrefectTurns += 1;
  else
    g->ScoreWithoutPrefectTurns = 0;
  if (RunningPanel* r = RunningPanel::Instance()) r->ChangeScoreText();
}

void CarControllTest::LevelUpPoint(GameObject* point) {
  Global* g = Global::Instance();
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + g->LevelUpCoinNum);
  PlayerPrefs::SetInt(PrefsTags::cumulativeDiamond, PlayerPrefs::GetInt(PrefsTags::cumulativeDiamond) + g->LevelUpCoinNum);
  ++stats.levelUps;
  stats.diamonds += g->LevelUpCoinNum;
  if (DiamondPanel* d = DiamondPanel::Instance()) d->ChangeDiamondText();
  g->MoveSpeed = 23.0f;  // the boost; the car eases toward it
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

void CarControllTest::SpawnHeartEffect(const Vector3& pos) {
  if (GameObject* fx = CarTrackLink::LoadModel(EffectTags::heartEffect)) {
    fx->transform()->SetPosition(pos);
    Destroy(fx, 3.0f);
  }
}

void CarControllTest::ComboExplodeEffectShow() {
  GameObject* anchor = comboExplodeObj.Get();
  if (!anchor) return;
  GameObject* fx = CarTrackLink::LoadModel(EffectTags::comboExplode);
  if (!fx) return;
  fx->transform()->SetParent(anchor->transform(), false);
  fx->transform()->SetLocalPosition(Vector3(0.0f));
  if (ParticleSystem* p = fx->GetComponent<ParticleSystem>()) p->Play();
  if (fx->transform()->childCount() > 0) fx->transform()->GetChild(0)->gameObject()->SetActive(true);
}
