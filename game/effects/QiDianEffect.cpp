#include "effects/QiDianEffect.hpp"

namespace {
QiDianEffect* g_instance = nullptr;
}

QiDianEffect* QiDianEffect::Instance() { return g_instance; }
void QiDianEffect::Awake() { g_instance = this; }
void QiDianEffect::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}
void QiDianEffect::OnXiaoBaiEffectShow(int) { ++shown; }
void QiDianEffect::OnDaBaiEffectShow(int) { ++shown; }
void QiDianEffect::OnJiGuangEffectShowe(int) { ++shown; }
