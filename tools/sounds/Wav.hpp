#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace snd {

// 16-bit PCM, channels interleaved; written through a temporary file and a rename so an
// interrupted build never leaves a half-written clip behind.
// Writes `bytes` to a temporary file beside `path`, then renames it into place.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes);

bool WriteWav(const std::filesystem::path& path, const std::vector<Buffer>& channels, int rate);

}  // namespace snd
