// Skid marks laid while drifting, and the first-time steering tutorial.
#include "car/CarControllTest.hpp"
#include "core/PrefsTags.hpp"
#include "engine/physics/Collider.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "track/ObjTags.hpp"
#include "ui/endless/DiamondPanel.hpp"

using namespace engine;

namespace {
// Keeps the skid generator on the road just under the marker.
void Probe(const Ref<GameObject>& rayPos, const Ref<GameObject>& generator, Ray& ray, RaycastHit& hit) {
  GameObject* from = rayPos.Get();
  if (!from) return;
  ray.origin = from->transform()->position();
  ray.direction = Vector3(0.0f, -1.0f, 0.0f);
  // If nothing lies within 10 units below, or the hit is not tagged as road, the generator keeps
  // its last height.
  if (!Physics::Raycast(ray, hit, 10.0f)) return;
  Transform* ht = hit.transform();
  if (!ht || !ht->gameObject()->CompareTag(ObjTags::road)) return;
  if (GameObject* gen = generator.Get()) {
    Vector3 p = gen->transform()->position();
    // Only the height follows the road: a hit at y = 0 puts the generator at 0.1, which keeps the
    // mark just above the surface.
    gen->transform()->SetPosition(Vector3(p.x, hit.point.y + 0.1f, p.z));
  }
}
}  // namespace

// Called every physics step. leavingSkidTrail works as a latch: the first step of a drift creates
// one pair of marks, later steps leave it alone, and letting go detaches the pair and opens the
// latch again.
void CarControllTest::DoSkidTrail() {
  Probe(leftRayPos, realLeftSkidGenerator, leftRay, leftHit);
  Probe(rightRayPos, realRightSkidGenerator, rightRay, rightHit);
  if (!skidTrailPrefab) return;
  if (isTurning) {
    if (!leavingSkidTrail && canTurn && Global::Instance()->IsStartGame) {
      GameObject* l = realLeftSkidGenerator.Get();
      GameObject* r = realRightSkidGenerator.Get();
      if (!l || !r) return;
      // Parenting each mark to its generator makes it travel with the car while it is drawn.
      skidTrailLeft = Instantiate(skidTrailPrefab, l->transform());
      skidTrailRight = Instantiate(skidTrailPrefab, r->transform());
      leavingSkidTrail = true;
    }
    return;
  }
  if (leavingSkidTrail && skidTrailLeft && skidTrailRight) {
    // Detached marks stay on the road where they were drawn, then fade out of existence.
    GameObject* l = skidTrailLeft.Get();
    GameObject* r = skidTrailRight.Get();
    GameObject* holderL = skidTrailsDetachedParentLeft.Get();
    GameObject* holderR = skidTrailsDetachedParentRight.Get();
    // The true argument keeps the world pose, so the mark does not jump when it changes parent. An
    // empty holder leaves it at the scene root.
    l->transform()->SetParent(holderL ? holderL->transform() : nullptr, true);
    r->transform()->SetParent(holderR ? holderR->transform() : nullptr, true);
    Destroy(l, 10.0f);
    Destroy(r, 10.0f);
    // Dropping the references now lets the next drift create its own pair while these two wait out
    // their ten seconds.
    skidTrailLeft.Reset();
    skidTrailRight.Reset();
    leavingSkidTrail = false;
  }
}

// Runs each frame while isShowGuidance is set. Two stored flags record progress: one for having
// learned to hold, one for having let go at a curve exit, which ends the tutorial for good because
// Initialize reads it at start-up.
void CarControllTest::TutorialStep() {
  DiamondPanel* panel = DiamondPanel::Instance();
  // Once the exit has been reached this branch takes over. While the player still holds, the
  // release prompt stays up and nothing is saved; the first frame without a hold stores the flag
  // and hides both prompts.
  if (isCloseKeepHoloing) {
    if (isTurning) {
      if (panel) panel->OnSetReleaseNowTextActive(true);
      Debug::Log("应该放手，此时应该暂停");
      return;
    }
    PlayerPrefs::SetInt(PrefsTags::showGuidance_KeepHoloing, 1);
    if (panel) {
      panel->OnSetReleaseNowTextActive(false);
      panel->OnSetKeepHoloingTextActive(false);
    }
    Debug::Log("达到摆正点，不再显示教学关卡");
    isShowGuidance = false;
    if (QIVADHelper::Instance()->IsEnvReady())
      QIVAnalytics::Click("00024 Finish Teaching Times", QIVAnalytics::EventType::logEventThenFlush);
    return;
  }
  if (!canTurn) return;
  if (PlayerPrefs::GetInt(PrefsTags::showGuidance_TapAndHolo) == 0 && isTurning) {
    PlayerPrefs::SetInt(PrefsTags::showGuidance_TapAndHolo, 1);
    if (panel) panel->OnSetTapAndHoloTextActive(false);
  }
  // After the first hold is learned, the keep-holding prompt shows whenever the player lets go
  // inside a curve and hides while they hold.
  if (PlayerPrefs::GetInt(PrefsTags::showGuidance_TapAndHolo) == 1 &&
      PlayerPrefs::GetInt(PrefsTags::showGuidance_KeepHoloing) == 0 && panel)
    panel->OnSetKeepHoloingTextActive(!isTurning);
}
