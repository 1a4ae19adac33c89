// soundgen: writes every clip of the game's sound table into the given folder as Ogg Vorbis
// (the game decodes effects into memory when it loads them and streams music while it plays),
// then a stamp file listing them (the build's record that the set is complete).
//   soundgen <output dir> <stamp file>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../common/ParallelFor.hpp"
#include "Ogg.hpp"
#include "Recipes.hpp"

namespace {

std::string FileName(const snd::Recipe& r) { return r.name + ".ogg"; }

uint32_t Fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

constexpr float kMusicQuality = 0.4f;  // about 128 kbit/s for stereo
// Effects are short sharp attacks: below this, coding noise smeared ahead of an attack starts
// some clips with a step of up to 1% of full scale, and peaks move by up to a decibel. About
// 135 kbit/s for mono.
constexpr float kEffectQuality = 0.7f;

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
    const std::filesystem::path file = dir / FileName(r);
    const bool written =
        snd::WriteOgg(file, snd::Render(r), snd::kRate, r.loop ? kMusicQuality : kEffectQuality, Fnv1a(r.name));
    // A WAV of the same clip left by an older build would be found before the Ogg.
    std::error_code gone;
    std::filesystem::remove(dir / (r.name + ".wav"), gone);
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
