#pragma once
// The game's sound effects, each built from the synthesiser's blocks. Parameters are the few
// things the recipe table varies between clips of the same kind.
#include <cstdint>
#include <vector>

#include "Synth.hpp"

namespace snd {

Buffer Click(double hz, double seconds, uint64_t seed);
Buffer DoubleClick(double hz1, double hz2, uint64_t seed);
Buffer DiamondSweep();
Buffer ComputerBleeps(int count, uint64_t seed);

struct ServoParams {
  double fromHz, toHz;  // motor whine glide
  double seconds;
  double gearRate;      // gear-tooth chatter, per second
  bool clunk;           // a stop at the end of the travel
  uint64_t seed;
};
Buffer Servo(const ServoParams& p);

Buffer RobotSelect(double hz, double seconds, uint64_t seed);
Buffer BassPowerUp();
Buffer HollowBell(double hz);
Buffer AiryBell();
Buffer NotificationChime(const std::vector<double>& midiNotes, double step);
Buffer AirRise();
Buffer ComboServo();
Buffer ComboOutro();
Buffer PlasmaWhoosh();
Buffer Unlock();
Buffer WinOrchestra();
Buffer WinStinger();
Buffer FailStinger();
Buffer Explosion();
Buffer LoopCue(bool rising);

struct DriftParams {
  double pitchHz;     // centre of the squeal
  double seconds;
  double glide;       // semitones from start to end
  double wobbleRate;  // tread judder, per second
  double wobbleDepth; // fraction of the pitch
  double q;           // narrower = more tonal
  double grit;        // road rumble under the squeal
  uint64_t seed;
};
Buffer Drift(const DriftParams& p);

}  // namespace snd
