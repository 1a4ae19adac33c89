#pragma once
#include <string>

namespace engine {

// Writes through "<path>.tmp", flushes it to disk and renames it over the target, so a crash
// leaves either the old file or the new one.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
bool ReadWholeFile(const std::string& path, std::string& out);
// Leaves the file alone when it already holds `contents` (so nothing downstream of a generator
// rebuilds), else creates its folder and writes it atomically.
bool WriteFileIfChanged(const std::string& path, const std::string& contents);
// Renames a broken file to "<path>.bad", or "<path>.bad.1", ".bad.2", ... when earlier copies
// are there (they are all kept), and returns the new name; logs why and returns "" when the
// file could not be moved.
std::string SetFileAside(const std::string& path);

}  // namespace engine
