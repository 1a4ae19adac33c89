/*
 * Synthesis blocks that effects and music are built from. Oscillators, noise, FM and bells create
 * buffers; envelopes, filters, drive, echo and reverb then change them in place, and the mixers
 * add them together. Pitches, cutoffs and gains are curves, functions of time in seconds that are
 * evaluated per sample. The loop variants keep a buffer's length and carry sound from its end into
 * its start, while Echo, Reverb and Mix may lengthen it.
 */
#include "Synth.hpp"

#include <algorithm>
#include <array>

namespace snd {

Curve Const(double v) {
  return [v](double) { return v; };
}
Curve LinearGlide(double a, double b, double seconds) {
  return [=](double t) { return Lerp(a, b, Clamp01(t / seconds)); };
}
// Moves by equal ratios in equal times, so a pitch glide sounds even, then holds b. From 160 to 45
// over 0.09 s it passes about 85 at the halfway point, not 102.5. Both ends must be non-zero and
// share a sign.
Curve ExpGlide(double a, double b, double seconds) {
  return [=](double t) { return a * std::pow(b / a, Clamp01(t / seconds)); };
}
// Depth is a fraction of the centre: 0.006 around 440 Hz swings by 2.64 Hz either way.
Curve Wobble(Curve center, double rate, double depth, double phase) {
  return [=](double t) { return center(t) * (1.0 + depth * std::sin(2 * kPi * rate * t + phase)); };
}

// The sequence depends on the state alone, so equal seeds repeat exactly. A state of zero would
// stay zero for good.
uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, giving 0 up to
// but not including 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {
// Correction that smooths the jump of a saw or square edge over one sample either side.
double PolyBlep(double p, double dt) {
  // p is the phase from 0 to 1 and dt its step per sample. Right at the edge (p = 0) this returns
  // -1, which lifts a saw's -1 to 0, the middle of its jump. A dt of zero meets neither condition,
  // so nothing is divided by it.
  if (p < dt) {
    p /= dt;
    return p + p - p * p - 1.0;
  }
  if (p > 1.0 - dt) {
    p = (p - 1.0) / dt;
    return p * p + p + p + 1.0;
  }
  return 0.0;
}
}  // namespace

Buffer Osc(Wave wave, double seconds, const Curve& hz, double phase) {
  Buffer out(Samples(seconds));
  double p = phase - std::floor(phase);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Limits the pitch to just under half the sample rate; a negative pitch stands still.
    const double dt = std::clamp(hz(t) / kRate, 0.0, 0.49);
    double v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(2 * kPi * p); break;
      case Wave::Triangle: v = 1.0 - 4.0 * std::abs(p - 0.5); break;
      case Wave::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
      case Wave::Square: {
        // The square falls half a cycle after it rises, so q is the phase seen from that falling
        // edge and gets its own correction.
        double q = p + 0.5;
        q -= std::floor(q);
        v = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
        break;
      }
    }
    out[i] = static_cast<float>(v);
    // Adding up steps, rather than multiplying pitch by time, keeps the wave continuous while the
    // pitch moves.
    p += dt;
    p -= std::floor(p);
  }
  return out;
}

Buffer WhiteNoise(double seconds, uint64_t seed) {
  Rng rng(seed);
  Buffer out(Samples(seconds));
  for (float& s : out) s = static_cast<float>(rng.Bipolar());
  return out;
}

// The modulator runs at ratio times the carrier's pitch and pushes its phase by up to index
// radians; an index of 0 leaves a plain sine.
Buffer Fm(double seconds, const Curve& hz, double ratio, const Curve& index) {
  Buffer out(Samples(seconds));
  double pc = 0, pm = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = hz(t);
    out[i] = static_cast<float>(std::sin(2 * kPi * pc + index(t) * std::sin(2 * kPi * pm)));
    pc += f / kRate;
    pm += f * ratio / kRate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  return out;
}

Buffer Bell(double seconds, double hz, const std::vector<Partial>& partials) {
  Buffer out(Samples(seconds));
  for (const Partial& pt : partials) {
    const double w = 2 * kPi * hz * pt.ratio / kRate;
    // Partials this close to half the sample rate are dropped, as higher ones would fold back as
    // false tones.
    if (hz * pt.ratio >= kRate * 0.45) continue;
    // Per-sample factor that brings the gain to 1/e, about 0.37, after decay seconds.
    const double fall = std::exp(-1.0 / (pt.decay * kRate));
    double g = pt.gain;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(g * std::sin(w * static_cast<double>(i)));
      g *= fall;
    }
  }
  return out;
}

void Shape(Buffer& b, const Curve& gain) {
  for (size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(gain(static_cast<double>(i) / kRate));
}

// Peaks at 1 when the attack ends and has fallen to 0.37 one decay later. It never quite reaches
// zero, so a short buffer cuts the tail off.
Curve Perc(double attack, double decay) {
  return [=](double t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}

// With 1.2, 2.6 and 4.5 it rises until 1.2 s, holds until 1.9 s and is zero from 4.5 s. Attack and
// release must fit within total, or the gain jumps where one hands over to the other.
Curve Swell(double attack, double release, double total) {
  return [=](double t) {
    if (t >= total) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t > total - release) return 0.5 + 0.5 * std::cos(kPi * (t - (total - release)) / release);
    return 1.0;
  };
}

// Both fades start from a factor of 0 at the outermost sample, so the ends are exactly zero. Fades
// longer than the clip are shortened to it.
void FadeEnds(Buffer& b, double fadeIn, double fadeOut) {
  const size_t n = b.size();
  const size_t in = std::min<size_t>(Samples(fadeIn), n);
  const size_t out = std::min<size_t>(Samples(fadeOut), n);
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (size_t i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

void Svf::Set(double cutoffHz, double q) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops short
  // of it.
  const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
  g_ = std::tan(kPi * fc / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// One step gives all three outputs, and the two stored values carry the filter's memory. Set
// leaves them alone, so the cutoff can move on every sample. The band output is not levelled: at
// the cutoff its gain is about q.
Svf::Out Svf::Process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

namespace {
float Pick(const Svf::Out& o, Pass pass) {
  return pass == Pass::Low ? o.low : pass == Pass::Band ? o.band : o.high;
}
void FilterPasses(Buffer& b, Pass pass, const Curve& cutoffHz, double q, int passes) {
  Svf f;
  // Each pass reads this untouched copy while b is overwritten. The filter keeps its state between
  // passes, so the second one starts as if the loop's end had just played. The cutoff curve
  // restarts too and must itself meet at the seam.
  Buffer in = b;
  for (int k = 0; k < passes; ++k) {
    for (size_t i = 0; i < b.size(); ++i) {
      f.Set(cutoffHz(static_cast<double>(i) / kRate), q);
      b[i] = Pick(f.Process(in[i]), pass);
    }
  }
}
}  // namespace

void Filter(Buffer& b, Pass pass, const Curve& cutoffHz, double q) { FilterPasses(b, pass, cutoffHz, q, 1); }
void FilterLoop(Buffer& b, Pass pass, const Curve& cutoffHz, double q) { FilterPasses(b, pass, cutoffHz, q, 2); }

void Drive(Buffer& b, double drive) {
  // Keeps full scale at full scale while quieter parts rise: with a drive of 1.5, 0.5 becomes
  // about 0.70. Drive must not be zero.
  const double norm = 1.0 / std::tanh(drive);
  for (float& s : b) s = static_cast<float>(std::tanh(s * drive) * norm);
}

void Echo(Buffer& b, double delay, double feedback, double mix, double tail) {
  b.resize(b.size() + Samples(tail), 0.0f);
  const size_t d = std::max(1, Samples(delay));
  Buffer wet(b.size(), 0.0f);
  // Each repeat feeds the next: with a feedback of 0.5 and a mix of 0.4 they come back at 0.4, 0.2
  // and 0.1. A delay of at least one sample means only finished values are read.
  for (size_t i = d; i < b.size(); ++i) wet[i] = b[i - d] + static_cast<float>(feedback) * wet[i - d];
  for (size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(mix) * wet[i];
}

namespace {
// Four damped combs in parallel into two allpasses: a small room that is cheap to run.
class Room {
 public:
  explicit Room(const ReverbSettings& s) : s_(s) {
    const std::array<int, 4> combs = {1116, 1188, 1277, 1356};
    const std::array<int, 2> alls = {556, 441};
    // Unequal lengths keep the echoes from piling up on the same instant. The minimum of one
    // sample keeps the wrap-around from dividing by zero.
    for (size_t i = 0; i < 4; ++i) comb_[i].assign(std::max(1, static_cast<int>(combs[i] * s.size)), 0.0f);
    for (size_t i = 0; i < 2; ++i) all_[i].assign(alls[i], 0.0f);
  }
  // Returns only the room's sound; callers add it to the dry signal. Each comb's feedback is
  // low-passed by damp, so highs die first, and decay must stay below 1 for the tail to fade.
  float Process(float x) {
    float acc = 0;
    for (size_t i = 0; i < 4; ++i) {
      Buffer& line = comb_[i];
      const size_t p = combPos_[i];
      const float out = line[p];
      lp_[i] = out * (1.0f - static_cast<float>(s_.damp)) + lp_[i] * static_cast<float>(s_.damp);
      line[p] = x + lp_[i] * static_cast<float>(s_.decay);
      combPos_[i] = (p + 1) % line.size();
      acc += out;
    }
    acc *= 0.25f;
    for (size_t i = 0; i < 2; ++i) {
      Buffer& line = all_[i];
      const size_t p = allPos_[i];
      const float buf = line[p];
      const float out = buf - acc;
      line[p] = acc + buf * 0.5f;
      allPos_[i] = (p + 1) % line.size();
      acc = out;
    }
    return acc;
  }

 private:
  ReverbSettings s_;
  std::array<Buffer, 4> comb_;
  std::array<size_t, 4> combPos_{};
  std::array<float, 4> lp_{};
  std::array<Buffer, 2> all_;
  std::array<size_t, 2> allPos_{};
};
}  // namespace

void Reverb(Buffer& b, const ReverbSettings& s, double tail) {
  b.resize(b.size() + Samples(tail), 0.0f);
  Room room(s);
  for (float& x : b) x += static_cast<float>(s.mix) * room.Process(x);
}

void ReverbLoop(Buffer& b, const ReverbSettings& s) {
  Room room(s);
  // Takes copies, so b is still dry for the second pass.
  for (float x : b) room.Process(x);  // warm the room with the loop's own end
  for (float& x : b) x += static_cast<float>(s.mix) * room.Process(x);
}

void Mix(Buffer& dst, const Buffer& src, double gain, double at) {
  // A negative time is moved to the start.
  const size_t start = static_cast<size_t>(std::max(0, Samples(at)));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(gain) * src[i];
}

// Never lengthens dst: four samples placed at 8 in a loop of ten land on 8, 9, 0 and 1.
void MixLoop(Buffer& dst, const Buffer& src, double gain, double at) {
  if (dst.empty()) return;
  const size_t n = dst.size();
  const size_t start = static_cast<size_t>(std::max(0, Samples(at))) % n;
  for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += static_cast<float>(gain) * src[i];
}

Buffer Concat(const std::vector<Buffer>& parts) {
  Buffer out;
  for (const Buffer& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::abs(s));
  return p;
}

void Scale(Buffer& b, double gain) {
  for (float& s : b) s *= static_cast<float>(gain);
}

void RemoveDc(Buffer& b) {
  // A gentle high-pass (about 20 Hz) rather than subtracting the mean, so slow swells keep their shape.
  const double r = std::exp(-2 * kPi * 20.0 / kRate);
  double prevIn = 0, prevOut = 0;
  for (float& s : b) {
    // A constant input passes only as its first step, then shrinks by r per sample towards zero.
    const double y = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = y;
    s = static_cast<float>(y);
  }
}

}  // namespace snd
