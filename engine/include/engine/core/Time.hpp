#pragma once
// Frame and physics-step time. Scaled values stop when timeScale is 0; input and Update go on.
#include <cstdint>

namespace engine {

struct Time {
  static inline float deltaTime = 0.0f;          // seconds of scaled time this frame (fixedDeltaTime inside FixedUpdate)
  static inline float unscaledDeltaTime = 0.0f;  // seconds of real frame time
  static inline float fixedDeltaTime = 0.02f;    // seconds of scaled time per physics step
  static inline float timeScale = 1.0f;          // 0 stops physics steps and timed waits
  static inline double time = 0.0;               // scaled seconds since start
  static inline double unscaledTime = 0.0;       // real seconds since start
  static inline double fixedTime = 0.0;          // scaled seconds of physics steps done
  static inline float maximumDeltaTime = 0.1f;   // a frame never owes more physics time than this
  static inline uint64_t frameCount = 0;
  static inline bool inFixedStep = false;
  static inline int targetFrameRate = 60;
};

}  // namespace engine
