#include "core/Global.hpp"

#include <chrono>

Global::Global()
    : random_(static_cast<uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

Global* Global::Instance() {
  // Never destroyed: it must outlive every component, including those torn down at exit.
  static Global* instance = new Global();
  return instance;
}

int Global::GetRandom(int low, int high) {
  if (high <= low) return low;
  std::uniform_int_distribution<int> draw(low, high - 1);
  return draw(random_);
}

void Global::SetRandomSeed(uint64_t seed) { random_.seed(seed); }
