#pragma once
// The synthesiser's building blocks: buffers of float samples at one fixed rate, oscillators,
// noise, envelopes, filters, a small reverb and mixing. Every generator takes its parameters as
// functions of time in seconds, so a recipe reads as "this tone, gliding from here to there".
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;
// A parameter that changes over a sound's life: t is in seconds from the sound's start.
using Curve = std::function<double(double t)>;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double Seconds(const Buffer& b) { return static_cast<double>(b.size()) / kRate; }
inline double Lerp(double a, double b, double u) { return a + (b - a) * u; }
inline double Clamp01(double u) { return u < 0 ? 0 : (u > 1 ? 1 : u); }
inline double Semitones(double hz, double st) { return hz * std::pow(2.0, st / 12.0); }
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Curves ----------------------------------------------------------------------------------
Curve Const(double v);
// From a to b over `seconds`, then held; Exp glides evenly in pitch (both ends must be > 0).
Curve LinearGlide(double a, double b, double seconds);
Curve ExpGlide(double a, double b, double seconds);
// center * (1 + depth * sin(2 pi rate t + phase)).
Curve Wobble(Curve center, double rate, double depth, double phase = 0);

// Deterministic noise source (xorshift64*), so every build writes the same bytes.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next();
  double Uniform();                     // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  double Range(double a, double b) { return Lerp(a, b, Uniform()); }

 private:
  uint64_t state_;
};

// Generators ------------------------------------------------------------------------------
enum class Wave { Sine, Triangle, Saw, Square };
// Band-limited (polyBLEP) for saw and square so high notes do not alias into hiss.
Buffer Osc(Wave wave, double seconds, const Curve& hz, double phase = 0);
Buffer WhiteNoise(double seconds, uint64_t seed);
// Two-operator FM: a sine carrier at hz(t), phase-modulated by a sine at ratio * hz(t).
Buffer Fm(double seconds, const Curve& hz, double ratio, const Curve& index);
// Additive bell: partials at ratio * hz, each with its own gain and decay time constant.
struct Partial {
  double ratio, gain, decay;
};
Buffer Bell(double seconds, double hz, const std::vector<Partial>& partials);

// Envelopes -------------------------------------------------------------------------------
// Multiplies the buffer by gain(t).
void Shape(Buffer& b, const Curve& gain);
// Attack (linear), then exponential decay with time constant `decay`.
Curve Perc(double attack, double decay);
// Attack, hold at 1, release to 0 by `total` (raised-cosine edges).
Curve Swell(double attack, double release, double total);
// Raised-cosine fade at both ends: the first and the last samples are exactly zero.
void FadeEnds(Buffer& b, double fadeIn, double fadeOut);

// Filters ---------------------------------------------------------------------------------
// Topology-preserving state-variable filter: stays stable while its cutoff is swept.
class Svf {
 public:
  void Set(double cutoffHz, double q);
  struct Out {
    float low, band, high;
  };
  Out Process(float x);

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};
enum class Pass { Low, Band, High };
void Filter(Buffer& b, Pass pass, const Curve& cutoffHz, double q);
// Same, but treating the buffer as a loop: the filter runs over it twice and keeps the second
// pass, so its state at the end matches the state at the start and the seam is inaudible.
void FilterLoop(Buffer& b, Pass pass, const Curve& cutoffHz, double q);
void Drive(Buffer& b, double drive);  // tanh soft clip, gain-compensated

// Echo and reverb grow the buffer by `tail` seconds so nothing is cut off.
void Echo(Buffer& b, double delay, double feedback, double mix, double tail);
struct ReverbSettings {
  double size = 1.0;   // scales the comb delays
  double decay = 0.8;  // comb feedback
  double damp = 0.3;   // high-frequency loss in the tail
  double mix = 0.25;
};
void Reverb(Buffer& b, const ReverbSettings& s, double tail);
// Reverb over a loop: the tail runs on past the end and wraps around to the start.
void ReverbLoop(Buffer& b, const ReverbSettings& s);

// Mixing ----------------------------------------------------------------------------------
// Adds src * gain at `at` seconds, growing dst as needed.
void Mix(Buffer& dst, const Buffer& src, double gain = 1.0, double at = 0.0);
// Adds src * gain at `at` seconds into a loop of fixed length; what runs past the end wraps.
void MixLoop(Buffer& dst, const Buffer& src, double gain = 1.0, double at = 0.0);
Buffer Concat(const std::vector<Buffer>& parts);
float Peak(const Buffer& b);
void Scale(Buffer& b, double gain);
void RemoveDc(Buffer& b);

}  // namespace snd
