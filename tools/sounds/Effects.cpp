/*
 * Synthesises the game's sound effects from nothing but arithmetic. Each function makes layers
 * from oscillators, FM, bells or noise, filters and shapes them, mixes them at a gain and a start
 * time in seconds, and returns the finished buffer. Functions that begin with an empty buffer rely
 * on Mix to lengthen it. Where a sound has an echo or reverb it comes last, so it covers all
 * layers and no envelope cuts its tail. No state is shared between calls: noise and random choices
 * come from seeds, fixed here or passed in.
 */
#include "Effects.hpp"

namespace snd {

namespace {
// A short plucked tone: a bright triangle with a sine under it.
Buffer Pluck(double hz, double seconds, double decay) {
  Buffer b = Osc(Wave::Triangle, seconds, Const(hz));
  // The sine runs at twice the frequency, an octave above the triangle.
  Mix(b, Osc(Wave::Sine, seconds, Const(hz * 2)), 0.3);
  Shape(b, Perc(0.002, decay));
  return b;
}

Buffer NoiseBurst(double seconds, Pass pass, double hz, double q, double decay, uint64_t seed) {
  Buffer b = WhiteNoise(seconds, seed);
  Filter(b, pass, Const(hz), q);
  // An attack of half a millisecond keeps the onset sharp enough to be heard as a click or hit.
  Shape(b, Perc(0.0005, decay));
  return b;
}

// Several slightly detuned saws through a low-pass: an ensemble voice for chords.
Buffer Ensemble(double hz, double seconds, double cutoff, double attack, double release, uint64_t seed) {
  Rng rng(seed);
  Buffer b(Samples(seconds), 0.0f);
  for (double cents : {-9.0, 0.0, 7.0}) {
    // Cents are hundredths of a semitone. For 440 Hz the three saws lie near 437.7, 440 and 441.8
    // Hz, and their slow beating makes one note sound like several players. At 0.33 each they add
    // up to about one full voice.
    const double f = hz * std::pow(2.0, cents / 1200.0);
    Mix(b, Osc(Wave::Saw, seconds, Wobble(Const(f), 5.0 + rng.Uniform(), 0.002, rng.Uniform() * 6), rng.Uniform()), 0.33);
  }
  Filter(b, Pass::Low, Const(cutoff), 0.8);
  Shape(b, Swell(attack, release, seconds));
  return b;
}
}  // namespace

// The pitch drops from 1.6 times hz to hz within 12 ms, so 1000 Hz starts at 1600; that fall and
// the short noise tick give the attack its snap.
Buffer Click(double hz, double seconds, uint64_t seed) {
  Buffer b = Osc(Wave::Sine, seconds, ExpGlide(hz * 1.6, hz, 0.012));
  Shape(b, Perc(0.001, seconds / 5));
  Mix(b, NoiseBurst(0.012, Pass::High, 3500, 0.7, 0.0025, seed), 0.35);
  return b;
}

// The second click starts at 35 ms, while the 50 ms first one is still fading, and the sound ends
// at 105 ms. The next seed gives it a different noise tick.
Buffer DoubleClick(double hz1, double hz2, uint64_t seed) {
  Buffer b = Click(hz1, 0.05, seed);
  Mix(b, Click(hz2, 0.07, seed + 1), 0.8, 0.035);
  return b;
}

Buffer DiamondSweep() {
  const double len = 1.0;
  Buffer b(Samples(len), 0.0f);
  // Rising arpeggio of glassy plucks...
  const double notes[] = {84, 88, 91, 95, 96, 100, 103, 108};
  // Notes start 45 ms apart and get softer, from 0.5 down to 0.29. The last one starts at 0.315 s
  // and ends at 0.665 s, inside the one-second buffer.
  for (int i = 0; i < 8; ++i) Mix(b, Pluck(Note(notes[i]), 0.35, 0.09), 0.5 - i * 0.03, i * 0.045);
  // ...over a bright upward sweep with a sparkle on top.
  Buffer sweep = Osc(Wave::Sine, 0.5, ExpGlide(900, 4200, 0.45));
  Shape(sweep, Swell(0.02, 0.2, 0.5));
  Mix(b, sweep, 0.25);
  Buffer sparkle = WhiteNoise(0.6, 21);
  // The band climbs along with the sine sweep, so the noise seems to rise too.
  Filter(sparkle, Pass::Band, ExpGlide(4000, 11000, 0.5), 6);
  Shape(sparkle, Swell(0.05, 0.3, 0.6));
  Mix(b, sparkle, 0.5, 0.1);
  Echo(b, 0.09, 0.35, 0.3, 0.3);
  return b;
}

// Plays count short beeps on randomly drawn notes, then one longer closing tone. With a count of
// 10 that tone starts at 0.45 s and ends at 0.63 s; with 0 it is all there is.
Buffer ComputerBleeps(int count, uint64_t seed) {
  Rng rng(seed);
  // A major pentatonic scale, so notes in random order still fit together. The closing 91 lies
  // above all of them.
  const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88};
  const double step = 0.045;
  Buffer b;
  for (int i = 0; i < count; ++i) {
    const double hz = Note(scale[rng.Next() % 8]);
    // A beep fills 90% of its step, which leaves a gap of 4.5 ms between neighbours.
    Buffer beep = Osc(Wave::Square, step * 0.9, Const(hz));
    Filter(beep, Pass::Low, Const(3000), 0.7);
    Shape(beep, Swell(0.003, 0.01, step * 0.9));
    Mix(b, beep, 0.4, i * step);
  }
  Buffer last = Osc(Wave::Sine, 0.18, Const(Note(91)));
  Shape(last, Perc(0.003, 0.05));
  Mix(b, last, 0.6, count * step);
  return b;
}

Buffer Servo(const ServoParams& p) {
  const Curve pitch = Wobble(ExpGlide(p.fromHz, p.toHz, p.seconds * 0.85), 7.0, 0.02);
  Buffer motor = Osc(Wave::Saw, p.seconds, pitch);
  // 2.01 rather than 2 keeps the square slightly off the octave, so it beats against the saw: at
  // 200 Hz it runs at 402, against the saw's second harmonic at 400.
  Mix(motor, Osc(Wave::Square, p.seconds, [&](double t) { return pitch(t) * 2.01; }), 0.3);
  // The band follows three times the current pitch, so the tone colour stays the same through the
  // glide.
  Filter(motor, Pass::Band, [&](double t) { return pitch(t) * 3.0; }, 1.5);
  // Gear teeth: a fast comb of clicks riding on the whine.
  Buffer gears = WhiteNoise(p.seconds, p.seed);
  Filter(gears, Pass::Band, Const(2600), 2.0);
  // The sixth power turns the sine into narrow pulses, gearRate of them a second: where the wave
  // is at half height the level is only about 0.016.
  Shape(gears, [&](double t) { return std::pow(0.5 + 0.5 * std::sin(2 * kPi * p.gearRate * t), 6.0); });
  Buffer b = motor;
  Mix(b, gears, 0.45);
  Shape(b, Swell(0.03, 0.07, p.seconds));
  if (p.clunk) {
    Buffer thud = Osc(Wave::Sine, 0.15, ExpGlide(180, 90, 0.05));
    Shape(thud, Perc(0.001, 0.035));
    Mix(thud, NoiseBurst(0.1, Pass::Low, 1800, 0.9, 0.02, p.seed + 7), 0.6);
    // Mixed in after the motor's envelope, so the fade-out does not weaken it. It starts 60 ms
    // before the motor ends and outlasts it: with 0.5 s of motor it runs from 0.44 to 0.59 s. The
    // length must be at least 0.06 s for the start not to be negative.
    Mix(b, thud, 0.9, p.seconds - 0.06);
  }
  return b;
}

Buffer RobotSelect(double hz, double seconds, uint64_t seed) {
  // The modulation depth falls from 3 to about 1.1 after 80 ms, so a harsh metallic start clears
  // into a plainer tone.
  Buffer b = Fm(seconds, ExpGlide(hz * 0.7, hz, 0.05), 1.5, [](double t) { return 3.0 * std::exp(-t / 0.08); });
  Shape(b, Perc(0.002, seconds / 4));
  Buffer chirp = Osc(Wave::Square, 0.08, ExpGlide(hz * 2, hz * 4, 0.08));
  Filter(chirp, Pass::Low, Const(5000), 0.7);
  Shape(chirp, Swell(0.003, 0.03, 0.08));
  Mix(b, chirp, 0.25, 0.0);
  Mix(b, NoiseBurst(0.03, Pass::High, 5000, 0.7, 0.006, seed), 0.3);
  Reverb(b, {0.6, 0.7, 0.4, 0.15}, 0.2);
  return b;
}

Buffer BassPowerUp() {
  const double len = 1.6;
  Buffer sub = Osc(Wave::Sine, len, ExpGlide(35, 110, 1.3));
  // Both glides rise by the same factor in the same time, so the saw stays exactly an octave above
  // the sine.
  Buffer growl = Osc(Wave::Saw, len, ExpGlide(70, 220, 1.3));
  Filter(growl, Pass::Low, ExpGlide(180, 2200, 1.4), 2.5);
  Mix(sub, growl, 0.5);
  Drive(sub, 2.5);
  // Shaped after the drive, so the growing level does not change the amount of distortion. The
  // ramp goes from 0.4 to 1 at 1.2 s and stands at 0.7 halfway.
  Shape(sub, [len](double t) { return Swell(0.05, 0.25, len)(t) * (0.4 + 0.6 * Clamp01(t / 1.2)); });
  return sub;
}

Buffer HollowBell(double hz) {
  // Odd partials dominate: a hollow, woody bell rather than a bright church one.
  Buffer b = Bell(0.9, hz, {{1.0, 1.0, 0.35}, {2.0, 0.12, 0.2}, {3.0, 0.55, 0.18},
                            {4.17, 0.2, 0.1}, {5.0, 0.25, 0.08}, {7.0, 0.1, 0.05}});
  // A decay of 10 s is far longer than the sound, so this adds little more than a soft 2 ms start;
  // the fading comes from the decay of each partial. The other bells here use the same trick.
  Shape(b, Perc(0.002, 10.0));
  Mix(b, NoiseBurst(0.02, Pass::Band, hz * 3, 2, 0.004, 31), 0.2);
  Reverb(b, {0.8, 0.75, 0.35, 0.2}, 0.15);
  return b;
}

Buffer AiryBell() {
  Buffer b = Bell(1.0, Note(88), {{1.0, 1.0, 0.3}, {2.76, 0.35, 0.12}, {5.4, 0.15, 0.05}});
  // The second bell is seven semitones higher, a fifth, and enters 90 ms later while the first
  // still rings.
  Mix(b, Bell(0.9, Note(95), {{1.0, 0.8, 0.28}, {2.76, 0.3, 0.1}}), 0.8, 0.09);
  Buffer breath = WhiteNoise(0.7, 19);
  Filter(breath, Pass::Band, ExpGlide(5000, 9000, 0.5), 1.2);
  Shape(breath, Swell(0.12, 0.45, 0.7));
  Mix(b, breath, 0.18);
  Shape(b, Perc(0.003, 10.0));
  Reverb(b, {1.1, 0.82, 0.25, 0.3}, 0.3);
  return b;
}

Buffer NotificationChime(const std::vector<double>& midiNotes, double step) {
  Buffer b;
  for (size_t i = 0; i < midiNotes.size(); ++i) {
    Buffer n = Bell(0.45, Note(midiNotes[i]), {{1.0, 1.0, 0.15}, {2.0, 0.3, 0.08}, {3.0, 0.15, 0.05}});
    Shape(n, Perc(0.002, 10.0));
    // Each bell lasts 0.45 s whatever the step, so with a step of 0.1 the notes ring into one
    // another.
    Mix(b, n, 0.6, i * step);
  }
  Reverb(b, {0.7, 0.7, 0.3, 0.2}, 0.2);
  return b;
}

Buffer AirRise() {
  const double len = 1.3;
  Buffer air = WhiteNoise(len, 15);
  Filter(air, Pass::Band, ExpGlide(250, 7500, 1.2), 1.4);
  Buffer tone = Osc(Wave::Sine, len, ExpGlide(140, 900, 1.2));
  Mix(air, tone, 0.2);
  Shape(air, [len](double t) {
    // Squaring holds the rise back: half way, at 0.55 s, the level is only a quarter. It is full
    // at 1.1 s, just before the release.
    const double rise = std::pow(Clamp01(t / 1.1), 2.0);
    return rise * Swell(0.01, 0.18, len)(t);
  });
  Reverb(air, {1.0, 0.7, 0.3, 0.25}, 0.25);
  return air;
}

Buffer ComboServo() {
  Buffer servo = Osc(Wave::Square, 0.09, ExpGlide(500, 1300, 0.08));
  Filter(servo, Pass::Band, Const(2000), 1.5);
  Shape(servo, Swell(0.005, 0.02, 0.09));
  Buffer b = servo;
  Buffer chime = Bell(0.4, Note(84), {{1.0, 1.0, 0.12}, {1.5, 0.6, 0.1}, {3.0, 0.2, 0.05}});
  Shape(chime, Perc(0.002, 10.0));
  // The chime enters at 70 ms, before the 90 ms servo has ended, so the two join without a gap.
  Mix(b, chime, 0.7, 0.07);
  Reverb(b, {0.6, 0.6, 0.4, 0.15}, 0.15);
  return b;
}

Buffer ComboOutro() {
  const double len = 1.1;
  Buffer b(Samples(len), 0.0f);
  // A dark minor-ninth hit with a sub under it and a shimmer over it.
  for (double n : {57.0, 60.0, 64.0, 67.0, 71.0}) Mix(b, Ensemble(Note(n), len, 2600, 0.005, 0.6, n), 0.22);
  // Only the chord gets this decay; sub and shimmer are added afterwards and keep their own.
  Shape(b, Perc(0.004, 0.35));
  Buffer sub = Osc(Wave::Sine, 0.6, ExpGlide(90, 55, 0.2));
  Shape(sub, Perc(0.003, 0.18));
  Mix(b, sub, 0.7);
  Buffer shimmer = WhiteNoise(0.8, 18);
  Filter(shimmer, Pass::High, Const(8000), 0.7);
  Shape(shimmer, Perc(0.002, 0.2));
  Mix(b, shimmer, 0.15);
  Reverb(b, {1.0, 0.78, 0.3, 0.3}, 0.3);
  return b;
}

Buffer PlasmaWhoosh() {
  const double len = 1.0;
  Buffer air = WhiteNoise(len, 20);
  // The exponent swings from 0 to 1 and back, so the band goes from 400 Hz up to 5600 Hz at 0.45 s
  // and returns to 400 at 0.9 s.
  Filter(air, Pass::Band, [](double t) { return 400 * std::pow(14.0, std::sin(kPi * Clamp01(t / 0.9))); }, 2.0);
  Shape(air, Swell(0.25, 0.5, len));
  Buffer zap = Fm(0.6, ExpGlide(1200, 180, 0.55), 2.3, [](double t) { return 4.0 * std::exp(-t / 0.2); });
  Shape(zap, Swell(0.15, 0.3, 0.6));
  Mix(air, zap, 0.35, 0.2);
  Reverb(air, {1.0, 0.75, 0.3, 0.25}, 0.25);
  return air;
}

Buffer Unlock() {
  Buffer b;
  Mix(b, NoiseBurst(0.05, Pass::Band, 3200, 6, 0.008, 211), 0.9, 0.0);
  // The second tick is higher and comes 70 ms after the first. The plucks follow at the same
  // spacing, at 0.14, 0.21 and 0.28 s, which makes one even rhythm.
  Mix(b, NoiseBurst(0.05, Pass::Band, 4100, 6, 0.01, 212), 0.9, 0.07);
  const double notes[] = {84, 91, 96};
  for (int i = 0; i < 3; ++i) Mix(b, Pluck(Note(notes[i]), 0.4, 0.12), 0.45, 0.14 + i * 0.07);
  Reverb(b, {0.8, 0.72, 0.3, 0.2}, 0.2);
  return b;
}

Buffer WinOrchestra() {
  Buffer b;
  // IV - V - I, with the last chord held and a timpani under it.
  const std::vector<std::vector<double>> chords = {{53, 57, 60, 65}, {55, 59, 62, 67}, {48, 55, 60, 64, 67, 72}};
  const double at[] = {0.0, 0.28, 0.56};
  const double len[] = {0.32, 0.32, 1.6};
  for (int c = 0; c < 3; ++c)
    for (double n : chords[c]) Mix(b, Ensemble(Note(n), len[c], 3000, 0.04, c == 2 ? 0.9 : 0.08, n * 3 + c), 0.16, at[c]);
  Buffer timp = Osc(Wave::Sine, 1.0, ExpGlide(95, 75, 0.3));
  Shape(timp, Perc(0.004, 0.35));
  Mix(timp, NoiseBurst(0.2, Pass::Low, 900, 0.8, 0.05, 22), 0.4);
  Mix(b, timp, 0.6, 0.56);
  Reverb(b, {1.2, 0.82, 0.35, 0.3}, 0.5);
  return b;
}

Buffer WinStinger() {
  Buffer b;
  const double notes[] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 1.1 : 0.16;
    Buffer brass = Osc(Wave::Saw, len, Wobble(Const(Note(notes[i])), 5.5, i == 3 ? 0.004 : 0.0));
    Filter(brass, Pass::Low, [](double t) { return 900 + 3000 * std::exp(-t / 0.15); }, 1.2);
    Shape(brass, Swell(0.01, i == 3 ? 0.6 : 0.05, len));
    Mix(b, brass, 0.35, i * 0.12);
  }
  for (double n : {64.0, 67.0}) {
    Buffer harmony = Osc(Wave::Triangle, 1.0, Const(Note(n)));
    Shape(harmony, Swell(0.03, 0.6, 1.0));
    // Enters at 0.36 s together with the held fourth note and completes the chord beneath it.
    Mix(b, harmony, 0.25, 0.36);
  }
  Reverb(b, {1.0, 0.78, 0.3, 0.25}, 0.4);
  return b;
}

Buffer FailStinger() {
  Buffer b;
  const double notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 0.9 : 0.26;
    Curve pitch = Const(Note(notes[i]));
    // Only the last note bends: it sinks a semitone and a half with a strong wobble, while the
    // others hold their pitch.
    if (i == 3) pitch = Wobble(ExpGlide(Note(64), Note(62.5), 0.9), 6, 0.012);
    Buffer horn = Osc(Wave::Square, len, pitch);
    Mix(horn, Osc(Wave::Saw, len, pitch), 0.5);
    // A "wah" per note: the filter opens and closes like a muted trumpet.
    Filter(horn, Pass::Low, [len](double t) { return 400 + 1600 * std::sin(kPi * Clamp01(t / len)); }, 2.0);
    Shape(horn, Swell(0.02, i == 3 ? 0.5 : 0.06, len));
    Mix(b, horn, 0.35, i * 0.28);
  }
  Reverb(b, {1.0, 0.75, 0.35, 0.2}, 0.35);
  return b;
}

Buffer Explosion() {
  const double len = 1.8;
  Buffer b(Samples(len), 0.0f);
  Buffer zap = Fm(0.4, ExpGlide(2200, 90, 0.35), 1.41, [](double t) { return 5.0 * std::exp(-t / 0.1); });
  Shape(zap, Perc(0.002, 0.12));
  Mix(b, zap, 0.5);
  Buffer boom = WhiteNoise(1.6, 60);
  Filter(boom, Pass::Low, ExpGlide(7000, 140, 1.2), 0.8);
  Shape(boom, Perc(0.006, 0.42));
  // Driven after shaping, so the loud front distorts most and the quiet tail stays smoother.
  Drive(boom, 2.0);
  Mix(b, boom, 0.9, 0.02);
  Buffer thump = Osc(Wave::Sine, 0.9, ExpGlide(120, 32, 0.5));
  Shape(thump, Perc(0.003, 0.28));
  Mix(b, thump, 0.9, 0.02);
  // Debris: sparse clicks thinning out.
  Rng rng(61);
  for (int i = 0; i < 40; ++i) {
    // Squaring the draw crowds the clicks towards the start: 0.5 lands at 0.35 s and not at 0.65.
    // The latest time is 1.25 s, so the gain factor 1.3 - at stays positive as the clicks fade.
    const double at = 0.05 + std::pow(rng.Uniform(), 2.0) * 1.2;
    Mix(b, NoiseBurst(0.03, Pass::High, rng.Range(1500, 5000), 1.0, 0.004, 600 + i), 0.25 * (1.3 - at), at);
  }
  Reverb(b, {1.3, 0.8, 0.4, 0.3}, 0.3);
  return b;
}

Buffer LoopCue(bool rising) {
  // A short riff at the race music's tempo: up into the race, down out of it.
  const double sixteenth = 60.0 / 126.0 / 4.0;
  const double up[] = {45, 52, 57, 64, 69, 76};
  Buffer b;
  for (int i = 0; i < 6; ++i) {
    // Falling reads the same riff backwards, so the long last note is 76 on the way up and 45 on
    // the way down.
    const double n = rising ? up[i] : up[5 - i];
    const double len = i == 5 ? 0.45 : sixteenth * 0.95;
    Buffer note = Osc(Wave::Saw, len, Const(Note(n)));
    Filter(note, Pass::Low, [&](double t) { return 600 + 3000 * std::exp(-t / 0.06); }, 2.5);
    Shape(note, Swell(0.004, i == 5 ? 0.35 : 0.03, len));
    Mix(b, note, 0.4, i * sixteenth);
  }
  // A sixteenth is about 0.119 s, so the echo comes after about 0.357 s and its repeats land on
  // the rhythm.
  Echo(b, sixteenth * 3, 0.3, 0.25, 0.2);
  return b;
}

Buffer Drift(const DriftParams& p) {
  // One curve drives the noise bands and the tone, so they bend and wobble together. The glide is
  // in semitones and takes the whole length.
  const Curve pitch =
      Wobble(ExpGlide(p.pitchHz, Semitones(p.pitchHz, p.glide), p.seconds), p.wobbleRate, p.wobbleDepth);
  // The squeal: noise through a narrow band that follows the pitch, plus its second harmonic.
  Buffer squeal = WhiteNoise(p.seconds, p.seed);
  Filter(squeal, Pass::Band, pitch, p.q);
  Filter(squeal, Pass::Band, pitch, p.q);  // twice: steeper skirts, less hiss around the squeal
  // Each noise layer has its own seed so they do not move in step. Two drifts whose seeds differ
  // by only 1 or 2 would share a noise source.
  Buffer harmonic = WhiteNoise(p.seconds, p.seed + 1);
  Filter(harmonic, Pass::Band, [&](double t) { return pitch(t) * 2.02; }, p.q * 0.7);
  Mix(squeal, harmonic, 0.35);
  Buffer tone = Osc(Wave::Triangle, p.seconds, pitch);
  Mix(squeal, tone, 0.04);
  Buffer rumble = WhiteNoise(p.seconds, p.seed + 2);
  Filter(rumble, Pass::Low, Const(700), 0.7);
  Mix(squeal, rumble, p.grit);
  // The tread judders: the level wavers with the pitch.
  Shape(squeal, [&](double t) {
    // The level moves between 0.6 and 1 at the pitch's wobble rate. The release takes 30% of the
    // length, 0.6 s of a 2 s drift.
    return Swell(0.05, p.seconds * 0.3, p.seconds)(t) * (0.8 + 0.2 * std::sin(2 * kPi * p.wobbleRate * t));
  });
  return squeal;
}

}  // namespace snd
