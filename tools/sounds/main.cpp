// soundgen: writes every clip of the game's sound table into the given folder, effects as WAV
// (played from memory, ready at once) and music as Ogg Vorbis (streamed while it plays), then a
// stamp file listing them (the build's record that the set is complete).
//   soundgen <output dir> <stamp file>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../common/ParallelFor.hpp"
#include "Ogg.hpp"
#include "Recipes.hpp"
#include "Wav.hpp"

namespace {

// Every clip gets the same finish: effects lose any DC offset and fade to exact zero at both
// ends (no click when they start or are cut), and everything is normalised to its peak.
void Finish(const snd::Recipe& r, std::vector<snd::Buffer>& channels) {
  size_t frames = 0;
  for (const auto& ch : channels) frames = std::max(frames, ch.size());
  float peak = 0;
  for (auto& ch : channels) {
    ch.resize(frames, 0.0f);
    if (!r.loop) {
      snd::RemoveDc(ch);
      snd::FadeEnds(ch, 0.003, 0.02);
    }
    peak = std::max(peak, snd::Peak(ch));
  }
  if (peak > 0)
    for (auto& ch : channels) snd::Scale(ch, r.peak / peak);
}

// Music is long and heard through the streaming decoder, so it is compressed; effects are short
// and must start on the frame they are asked for.
std::string FileName(const snd::Recipe& r) { return r.name + (r.loop ? ".ogg" : ".wav"); }

uint32_t Fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

constexpr float kMusicQuality = 0.4f;  // about 128 kbit/s for stereo

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen <output dir> <stamp file>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  const auto& recipes = snd::Recipes();
  const int failures = tools::ParallelFor(recipes.size(), [&](size_t i) {
    const snd::Recipe& r = recipes[i];
    std::vector<snd::Buffer> channels = r.make();
    Finish(r, channels);
    const std::filesystem::path file = dir / FileName(r);
    const bool written = r.loop ? snd::WriteOgg(file, channels, snd::kRate, kMusicQuality, Fnv1a(r.name))
                                : snd::WriteWav(file, channels, snd::kRate);
    // A WAV of the same clip left by an older build would be found before the Ogg.
    std::error_code gone;
    if (r.loop) std::filesystem::remove(dir / (r.name + ".wav"), gone);
    if (!written) std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
    return written;
  });
  if (failures > 0) return 1;

  std::ofstream stamp(argv[2], std::ios::trunc);
  for (const auto& r : recipes) stamp << FileName(r) << "\n";
  if (!stamp) return 1;
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soundgen: %zu clips in %.2f s\n", recipes.size(), secs);
  return 0;
}
