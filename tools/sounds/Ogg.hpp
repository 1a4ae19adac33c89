#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Synth.hpp"

namespace snd {

// Ogg Vorbis at a variable bit rate (quality -0.1..1, libvorbis' scale). The stream's serial
// number comes from the caller, so every build writes the same bytes. Written through a
// temporary file and a rename.
bool WriteOgg(const std::filesystem::path& path, const std::vector<Buffer>& channels, int rate, float quality,
              uint32_t serial);

}  // namespace snd
