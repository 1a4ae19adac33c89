#pragma once
#include <filesystem>
#include <vector>

#include "Synth.hpp"

namespace snd {

// 16-bit PCM, channels interleaved; written through a temporary file and a rename so an
// interrupted build never leaves a half-written clip behind.
bool WriteWav(const std::filesystem::path& path, const std::vector<Buffer>& channels, int rate);

}  // namespace snd
