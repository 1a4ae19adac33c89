#pragma once
// PNG files as small as zlib makes them, for the pictures the build ships: the fewest channels
// that hold the picture exactly, and of the row filters and deflate strategies tried, the
// combination that gives the fewest bytes. Any PNG reader gives the same pixels back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"

namespace texgen {

// The whole file's bytes; empty for an empty picture.
std::vector<uint8_t> EncodeSmallestPng(const engine::Image& image);
bool WriteSmallestPng(const engine::Image& image, const std::string& path);

}  // namespace texgen
