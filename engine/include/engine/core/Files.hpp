#pragma once
#include <string>

namespace engine {

// Writes a fresh temporary file beside `path` (created exclusively under a name no other write
// uses, never through a link planted there), flushes it to disk, renames it over the target and
// flushes the folder, so a crash leaves either the old file or the new one. On failure the
// target is untouched, the temporary file removed, and `error` (when given) holds the errno.
bool WriteFileAtomically(const std::string& path, const std::string& contents, int* error = nullptr);
bool ReadWholeFile(const std::string& path, std::string& out);
// Leaves the file alone when it already holds `contents` (so nothing downstream of a generator
// rebuilds), else creates its folder and writes it atomically.
bool WriteFileIfChanged(const std::string& path, const std::string& contents);
// Renames a broken file to "<path>.bad", or "<path>.bad.1", ".bad.2", ... when earlier copies
// are there (they are all kept), and returns the new name; logs why and returns "" when the
// file could not be moved.
std::string SetFileAside(const std::string& path);
// True for the names WriteFileAtomically gives its temporary files (and the older "<file>.tmp").
bool IsTemporaryFileName(const std::string& fileName);
// Removes the temporary files a killed write left in `folder` (only ours, only plain files and
// links, which are unlinked, never followed). Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace engine
