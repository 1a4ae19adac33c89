#pragma once
// Decides, from a PlayerView alone, whether the finger is on the screen. It reads each bend off
// the walls it sees (the walls of a bend are circles round one centre), holds when that centre
// comes abeam and lets go once the nose points along the road that leaves the bend, which it
// knows from the joint where the next piece begins. The weak driver holds late or early, slips
// off the screen in some bends and gives up in a few, with a fresh plan for every attempt.
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "PlayerView.hpp"

class PlayerDriver {
 public:
  enum class Skill { Good, Weak };

  // A bend read off the walls: the centre its walls circle and which way it turns.
  struct Bend {
    glm::vec2 centre{0.0f};  // world x, z
    bool right = false;
    int support = 0;  // how many stretches of wall agree on this centre
  };

  Skill skill = Skill::Good;
  int plansDrawn = 0;  // bends planned so far, one plan per bend and attempt

  void Seed(unsigned seed) { rng_.seed(seed); }
  // Whether to hold this frame, given the last look and whether the finger is down now.
  bool WantHold(const PlayerView& view, bool holding);
  // The bends in a view, most supported first.
  static std::vector<Bend> BendsIn(const PlayerView& view);
  // How often it wants a fresh look around, in frames (0: not now). It watches for the next bend
  // closely until it has seen one, then glances now and then; in a bend the road out is all it
  // needs.
  int LookEvery() const;
  // The bend being driven, if any.
  const std::optional<Bend>& bend() const { return bend_; }

 private:
  struct Exit {
    glm::vec2 point{0.0f};  // where the road leaves the bend's circle
    glm::vec2 forward{0.0f};
    float angle = 0.0f;  // round the centre from where the hold began, degrees
  };
  struct Done {
    glm::vec2 centre{0.0f};
  };
  void NewPlan();
  void Adopt(const Bend& b, const glm::vec2& car, const glm::vec2& nose);
  std::optional<Exit> ExitOf(const Bend& b, const PlayerView& view) const;
  float TurnedFrom(float startYaw, const glm::vec2& centre, const glm::vec2& at) const;
  bool IsDone(const glm::vec2& centre) const;
  // The nose points along the road out, or has come round past it.
  bool NoseRound(const glm::vec2& nose, const Exit& exit) const;

  std::vector<Bend> seen_;  // bends of the last look
  std::optional<Bend> bend_;
  float startYaw_ = 0.0f;   // bearing of the car from the centre when the bend was taken up
  std::vector<Done> done_;  // bends let go of, not to be taken up again
  std::optional<glm::vec2> planned_;  // centre of the bend the plan was drawn for
  bool wasRunning_ = false;
  bool fresh_ = false;         // first look of an attempt
  bool letGoByHint_ = false;   // a hint on screen had it let go in the bend
  // Per-bend plan.
  float holdAngle_ = 88.0f;  // hold when the centre is this far off the nose, degrees
  float slipAfter_ = -1.0f;  // seconds of hold after which it lets go for a moment (-1: never)
  float slipFor_ = 0.0f;
  bool giveUp_ = false;  // lets go mid-bend and does not hold again
  float heldFor_ = 0.0f;
  float slipLeft_ = 0.0f;
  bool slipped_ = false;
  std::mt19937 rng_{1};
};
