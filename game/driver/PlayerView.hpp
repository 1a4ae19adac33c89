#pragma once
// What the driver gets to see each frame, and nothing more: the car's pose, the walls the eye
// meets around the car, the laid road pieces' ends and the hints on screen. Plain
// values only, so nothing behind the screen (the steering's own state, the invisible trigger
// boxes, the turn points) can be reached through it. This folder is built without the game's
// headers on its include path, so the driver cannot include them either.
#include <vector>

#include <glm/glm.hpp>

struct PlayerView {
  // The eye looks out level with the walls, in a fan from the car's left round to its right.
  static constexpr float kSightSpanDegrees = 100.0f;  // each side of the nose
  static constexpr float kSightStepDegrees = 2.5f;
  static constexpr float kSightRange = 7.0f;

  struct Sight {
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // flat, unit
    bool wall = false;                      // a wall within range, at `point`
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the wall's face there, toward the eye
  };
  // A pose on the road: a point and the way the road runs there.
  struct Pose {
    glm::vec3 point{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
  };
  // A laid road piece, by where its road begins and where it ends (the joints with its
  // neighbours).
  struct Piece {
    Pose entry, exit;
  };

  float dt = 0.0f;       // game seconds since the last look
  bool running = false;  // the countdown is over and the car is driving
  glm::vec3 carPosition{0.0f};
  glm::vec3 carHeading{0.0f, 0.0f, 1.0f};  // flat, unit
  // Left to right, kSightStepDegrees apart; empty when the eye did not look this frame (what it
  // saw last still stands where it was).
  std::vector<Sight> sights;
  std::vector<Piece> pieces;  // in the order they are driven
  // Hints on screen; the game waits until they are obeyed.
  bool holdHint = false;
  bool releaseHint = false;
};
