#include "effects/TrackEffect.hpp"

namespace {
TrackEffect* g_instance = nullptr;
}

TrackEffect* TrackEffect::Instance() { return g_instance; }
void TrackEffect::Awake() { g_instance = this; }
void TrackEffect::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}
void TrackEffect::OnChangeTrackColor(int id) { curColorId = id; }
void TrackEffect::OnComboBreathEffect() { ++comboBreaths; }
