#include "Music.hpp"

#include <array>

namespace snd {

namespace {
// Two channels of one loop; events are placed with a pan from -1 (left) to 1 (right).
struct Stereo {
  explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  void Add(const Buffer& ev, double gain, double pan, double at) {
    const double a = (pan + 1.0) * kPi / 4.0;
    MixLoop(l, ev, gain * std::cos(a) * std::sqrt(2.0), at);
    MixLoop(r, ev, gain * std::sin(a) * std::sqrt(2.0), at);
  }
  Buffer l, r;
};

// A sine over the loop that completes a whole number of cycles, so it meets itself at the seam.
Curve Cycles(double loopSeconds, double cycles, double phase) {
  return [=](double t) { return std::sin(2 * kPi * cycles * t / loopSeconds + phase); };
}
}  // namespace

std::vector<Buffer> CreepyWind() {
  const double T = 24.0;
  const size_t n = Samples(T);
  std::vector<Buffer> out;
  for (int ch = 0; ch < 2; ++ch) {
    Buffer mix(n, 0.0f);
    // Wind: a slowly wandering band of noise, in gusts.
    Buffer wind = WhiteNoise(T, 100 + ch);
    const Curve sweepA = Cycles(T, 2, ch * 1.1), sweepB = Cycles(T, 5, 1.3 + ch);
    FilterLoop(wind, Pass::Band, [&](double t) { return 420 * std::pow(2.0, 1.1 * sweepA(t) + 0.5 * sweepB(t)); }, 2.5);
    const Curve gustA = Cycles(T, 3, ch * 0.7), gustB = Cycles(T, 7, 0.4);
    Shape(wind, [&](double t) {
      const double g = 0.55 + 0.3 * gustA(t) + 0.15 * gustB(t);
      return g * g;
    });
    Mix(mix, wind, 1.0);
    // A thin whistle that comes and goes above it.
    Buffer whistle = WhiteNoise(T, 200 + ch);
    const Curve whistleSweep = Cycles(T, 3, 2.0 + ch);
    FilterLoop(whistle, Pass::Band, [&](double t) { return 1100 * std::pow(2.0, 0.6 * whistleSweep(t)); }, 14);
    const Curve whistleGate = Cycles(T, 2, ch * 2.0);
    Shape(whistle, [&](double t) { return std::pow(std::max(0.0, whistleGate(t)), 3.0); });
    Mix(mix, whistle, 0.9);
    // Rumble far below.
    Buffer rumble = WhiteNoise(T, 300 + ch);
    FilterLoop(rumble, Pass::Low, Const(110), 0.7);
    Mix(mix, rumble, 1.6);
    // Drone: D with a faint minor second for unease; each pitch is a whole number of cycles
    // per loop, the right channel a hair sharp so the two beat slowly.
    const std::array<std::pair<double, double>, 4> drone = {{{36.7, 0.45}, {73.4, 0.3}, {110.0, 0.14}, {77.8, 0.06}}};
    for (const auto& [hz, gain] : drone) {
      const double f = std::round(hz * T) / T + ch * 2.0 / T;
      Buffer tone = Osc(Wave::Sine, T, Const(f));
      const Curve swell = Cycles(T, 1, gain * 10);
      Shape(tone, [&](double t) { return 0.6 + 0.4 * swell(t); });
      Mix(mix, tone, gain);
    }
    // Distant tones that sag in pitch, placed around the loop (the last one wraps over the seam).
    const std::array<std::pair<double, double>, 4> calls = {{{3.0, 66}, {10.5, 63}, {16.5, 70}, {21.0, 61}}};
    for (const auto& [at, note] : calls) {
      const double len = 4.5;
      const Curve pitch = Wobble(ExpGlide(Note(note), Note(note - 1.0), len), 4.5, 0.006);
      Buffer call = Osc(Wave::Sine, len, pitch);
      Mix(call, Osc(Wave::Triangle, len, [&](double t) { return pitch(t) * 2.0; }), 0.15);
      Shape(call, Swell(1.2, 2.6, len));
      MixLoop(mix, call, 0.07, at + ch * 0.2);
    }
    FilterLoop(mix, Pass::Low, Const(2500), 0.7);  // keep it dark
    ReverbLoop(mix, {1.6, 0.88, 0.5, 0.6});
    out.push_back(std::move(mix));
  }
  return out;
}

std::vector<Buffer> SpaceDrop() {
  const double beat = 60.0 / 126.0;  // 21000 samples
  const double six = beat / 4.0;
  const int bars = 8;
  const double T = beat * 4 * bars;
  const size_t n = static_cast<size_t>(21000) * 4 * bars;
  Stereo drums(n), music(n);

  // Drums --------------------------------------------------------------------------------
  Buffer kick = Osc(Wave::Sine, 0.35, ExpGlide(160, 45, 0.09));
  Shape(kick, Perc(0.001, 0.16));
  Buffer kickClick = WhiteNoise(0.01, 1);
  Filter(kickClick, Pass::High, Const(3000), 0.7);
  Shape(kickClick, Perc(0.0003, 0.002));
  Mix(kick, kickClick, 0.3);
  Drive(kick, 1.5);

  Buffer clap(Samples(0.3), 0.0f);
  for (int k = 0; k < 3; ++k) {
    Buffer hit = WhiteNoise(0.3, 10 + k);
    Filter(hit, Pass::Band, Const(1400), 1.2);
    Shape(hit, Perc(0.001, k == 2 ? 0.09 : 0.01));
    Mix(clap, hit, 0.6, k * 0.011);
  }
  Buffer snareTone = Osc(Wave::Triangle, 0.12, ExpGlide(240, 180, 0.05));
  Shape(snareTone, Perc(0.001, 0.04));
  Mix(clap, snareTone, 0.4);

  std::array<Buffer, 4> hats;
  for (int k = 0; k < 4; ++k) {
    hats[k] = WhiteNoise(0.12, 20 + k);
    Filter(hats[k], Pass::High, Const(7500), 0.8);
    Shape(hats[k], Perc(0.0005, k == 3 ? 0.08 : 0.022));
  }
  Buffer crash = WhiteNoise(2.0, 30);
  Filter(crash, Pass::High, Const(5000), 0.6);
  Shape(crash, Perc(0.001, 0.6));

  for (int b = 0; b < bars * 4; ++b) {
    const double at = b * beat;
    drums.Add(kick, 1.0, 0.0, at);
    if (b % 2 == 1) drums.Add(clap, 0.55, 0.05, at);
    drums.Add(hats[3], 0.22, 0.3, at + beat / 2);              // open hat on the off-beat
    for (int s : {1, 3}) drums.Add(hats[(b + s) % 3], b >= 16 ? 0.14 : 0.08, -0.35, at + s * six);
  }
  drums.Add(crash, 0.35, -0.2, 0.0);
  // The last bar rises back into the first: the seam is the drop.
  Buffer riser = WhiteNoise(beat * 4, 40);
  Filter(riser, Pass::Band, ExpGlide(300, 9000, beat * 4), 1.5);
  Shape(riser, [&](double t) { return std::pow(Clamp01(t / (beat * 4)), 2.0); });
  drums.Add(riser, 0.3, 0.0, T - beat * 4);

  // Harmony: Am - F - C - G, two bars each ---------------------------------------------------
  const std::array<std::array<double, 3>, 4> chords = {{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
  const std::array<double, 4> roots = {33, 29, 36, 31};
  for (int c = 0; c < 4; ++c) {
    const double at = c * 2 * 4 * beat;
    const double len = 2 * 4 * beat + 0.6;  // the release overlaps the next chord (and wraps)
    for (int k = 0; k < 3; ++k) {
      Buffer pad(Samples(len), 0.0f);
      for (double cents : {-8.0, 6.0}) {
        Mix(pad, Osc(Wave::Saw, len, Const(Note(chords[c][k]) * std::pow(2.0, cents / 1200.0)), k * 0.3), 0.5);
      }
      Filter(pad, Pass::Low, [&](double t) { return 900 + 700 * std::sin(kPi * Clamp01(t / len)); }, 0.9);
      Shape(pad, Swell(0.4, 0.8, len));
      music.Add(pad, 0.1, k - 1.0, at);
    }
    // Rolling bass on the three sixteenths after each kick.
    for (int b = 0; b < 8; ++b) {
      for (int s = 1; s < 4; ++s) {
        const double note = roots[c] + 12 + (s == 3 ? 12 : 0);
        const double nlen = six * 0.9;
        Buffer bass = Osc(Wave::Saw, nlen, Const(Note(note)));
        Mix(bass, Osc(Wave::Sine, nlen, Const(Note(note - 12))), 0.8);
        Filter(bass, Pass::Low, [](double t) { return 300 + 1800 * std::exp(-t / 0.04); }, 1.8);
        Shape(bass, Swell(0.003, 0.03, nlen));
        music.Add(bass, 0.5, 0.0, at + b * beat + s * six);
      }
    }
    // Arpeggio, up and down the chord over two octaves, echoed across the stereo field.
    const std::array<int, 8> order = {0, 1, 2, 3, 4, 5, 4, 2};
    for (int s = 0; s < 32; ++s) {
      if (c < 1 && s < 16) continue;  // the first bar breathes
      const int step = order[s % 8];
      const double note = chords[c][step % 3] + 12 * (step / 3 + 1);
      const double nlen = six * 0.8;
      Buffer lead = Osc(Wave::Square, nlen, Const(Note(note)));
      Filter(lead, Pass::Low, [](double t) { return 1200 + 3500 * std::exp(-t / 0.05); }, 1.2);
      Shape(lead, Swell(0.002, 0.04, nlen));
      const double at16 = at + s * six * 2;  // eighth notes
      music.Add(lead, 0.12, -0.4, at16);
      music.Add(lead, 0.05, 0.6, at16 + 3 * six);
      music.Add(lead, 0.02, -0.6, at16 + 6 * six);
    }
  }
  ReverbLoop(music.l, {1.1, 0.8, 0.35, 0.25});
  ReverbLoop(music.r, {1.13, 0.8, 0.35, 0.25});

  // Duck the music under every kick so the beat punches through.
  for (size_t i = 0; i < n; ++i) {
    const double sinceKick = std::fmod(static_cast<double>(i) / kRate, beat);
    const double dip = sinceKick < 0.006 ? sinceKick / 0.006 : std::exp(-(sinceKick - 0.006) / 0.09);
    const float duck = static_cast<float>(1.0 - 0.55 * dip);
    drums.l[i] += music.l[i] * duck;
    drums.r[i] += music.r[i] * duck;
  }
  return {drums.l, drums.r};
}

}  // namespace snd
