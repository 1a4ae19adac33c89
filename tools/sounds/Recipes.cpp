/*
 * Maps each clip's name to a deferred maker and a target level, and turns an entry into finished
 * samples. The table holds only closures, so no sound is synthesised until Render calls an entry's
 * maker. Render then evens out channel lengths, cleans up the ends of non-looping clips and scales
 * all channels by one shared factor.
 */
#include "Recipes.hpp"

#include <algorithm>

#include "Effects.hpp"
#include "Music.hpp"

namespace snd {

namespace {
using Make = std::function<Buffer()>;
// Wraps a maker of a single buffer as a one-channel, non-looping recipe. The maker is captured by
// value, so the recipe stays usable after the argument is gone.
Recipe Effect(std::string name, double peak, Make make) {
  return {std::move(name), false, peak, [make] { return std::vector<Buffer>{make()}; }};
}
Recipe DriftClip(int i, DriftParams p) { return Effect("23_piaoyi (" + std::to_string(i) + ")", 0.7, [p] { return Drift(p); }); }
}  // namespace

const std::vector<Recipe>& Recipes() {
  // Built on the first call and kept for the life of the program, so references to its entries
  // stay valid.
  static const std::vector<Recipe> table = {
      Effect("1_按键音_Button_4", 0.6, [] { return Click(1400, 0.06, 1); }),
      Effect("2_获得大量钻石Game Sweep", 0.75, [] { return DiamondSweep(); }),
      Effect("3_Computer Calculation Notificaiton 5改装和切换 (4)", 0.6, [] { return ComputerBleeps(6, 3); }),
      Effect("4_机器改装Wav_MovementMechanism7 (20)", 0.7,
             [] { return Servo({220, 330, 0.7, 38, true, 4}); }),
      Effect("5_车灯开启瞬间Select Robot 3 (5)", 0.7, [] { return RobotSelect(880, 0.45, 5); }),
      Effect("6_车灯开启瞬间Select Robot 3 (2)", 0.7, [] { return RobotSelect(660, 0.4, 6); }),
      Effect("6_2发动启动Sick Deep Bass Power Up (2)", 0.8, [] { return BassPowerUp(); }),
      Effect("7_通用按键音Choose Plan Button", 0.6, [] { return DoubleClick(900, 1350, 7); }),
      Effect("8_机器改装Wav_MovementMechanism7 (19)", 0.7,
             [] { return Servo({300, 180, 0.9, 30, true, 8}); }),
      Effect("9_倒计时Hollow Bell Notification", 0.75, [] { return HollowBell(Note(76)); }),
      Effect("10_结算成功-Stinger 14", 0.8, [] { return WinStinger(); }),
      Effect("12_结算失败Stinger 15", 0.8, [] { return FailStinger(); }),
      Effect("14_拾取桃心3Game Notification 82", 0.7, [] { return NotificationChime({79, 84, 88}, 0.07); }),
      Effect("15_2倒计时后车出发Trailer Air Rise", 0.8, [] { return AirRise(); }),
      Effect("16_机器改装Wav_MovementMechanism7 (15)", 0.7,
             [] { return Servo({110, 420, 1.2, 24, false, 16}); }),
      Effect("17_combo瞬间1Robotic Servo Notifcation", 0.7, [] { return ComboServo(); }),
      Effect("18_COMBO-Noir Blvd - OUTRO", 0.8, [] { return ComboOutro(); }),
      Effect("19_拾取桃心Airy Bell Notification", 0.7, [] { return AiryBell(); }),
      Effect("20_无尽模式过关的音效Plasma Whoosh 2", 0.8, [] { return PlasmaWhoosh(); }),
      Effect("21_skip-Level Unlock or key", 0.7, [] { return Unlock(); }),
      Effect("22_分步通关界面Game Win Orchestra 2 (3)", 0.8, [] { return WinOrchestra(); }),
      //            pitch   len   glide  judder depth  q    grit seed
      DriftClip(1, {1250, 0.80, -1.0, 9.0, 0.020, 14, 0.30, 231}),
      DriftClip(2, {1600, 0.65, -2.0, 12.0, 0.030, 18, 0.20, 232}),
      DriftClip(3, {950, 1.10, -0.5, 6.0, 0.015, 10, 0.45, 233}),
      DriftClip(4, {1900, 0.70, -3.0, 14.0, 0.040, 20, 0.15, 234}),
      DriftClip(5, {1400, 1.00, 1.0, 7.5, 0.025, 12, 0.35, 235}),
      DriftClip(6, {1100, 0.90, -1.5, 11.0, 0.050, 16, 0.25, 236}),
      DriftClip(7, {2200, 0.60, -2.5, 16.0, 0.020, 22, 0.10, 237}),
      DriftClip(8, {800, 1.20, -1.0, 5.0, 0.030, 8, 0.55, 238}),
      DriftClip(9, {1750, 0.85, 2.0, 10.0, 0.035, 15, 0.20, 239}),
      Effect("60-爆炸Wav_PhotonicWeapon", 0.85, [] { return Explosion(); }),
      Effect("Loop Start", 0.7, [] { return LoopCue(true); }),
      Effect("Loop end", 0.7, [] { return LoopCue(false); }),
      {"28_背景音loopDistant Creepy Wind (4)", true, 0.6, [] { return CreepyWind(); }},
      {"Space Drop - Full Loop", true, 0.8, [] { return SpaceDrop(); }},
  };
  return table;
}

std::vector<Buffer> Render(const Recipe& r) {
  std::vector<Buffer> channels = r.make();
  size_t frames = 0;
  for (const auto& ch : channels) frames = std::max(frames, ch.size());
  float peak = 0;
  for (auto& ch : channels) {
    // Padding with silence gives all channels the same frame count, which the writer takes from
    // the first one.
    ch.resize(frames, 0.0f);
    // Loops skip both steps: a fade would leave a dip at the seam, and the high-pass starts from
    // rest, so its start would no longer match its end.
    if (!r.loop) {
      // The high-pass comes before the fade because its output depends on earlier samples; run
      // afterwards, it could lift the last sample off zero again.
      RemoveDc(ch);
      FadeEnds(ch, 0.003, 0.02);
    }
    // Measured after the clean-up, and over all channels together, so the balance between left and
    // right survives the scaling.
    peak = std::max(peak, Peak(ch));
  }
  // A silent clip is left alone, which avoids dividing by zero. With channel peaks of 0.5 and 0.25
  // and a target of 0.8, both are scaled by 1.6, to 0.8 and 0.4.
  if (peak > 0)
    for (auto& ch : channels) Scale(ch, r.peak / peak);
  return channels;
}

}  // namespace snd
