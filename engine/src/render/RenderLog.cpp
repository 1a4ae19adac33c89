/*
 * Passes render warnings to one process-wide sink that can be replaced, or to stderr while none is
 * set.
 */
#include "engine/render/RenderLog.hpp"

#include <cstdio>
#include <string>

namespace engine {

namespace {
std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void SetRenderLogSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

void RenderWarning(std::string_view text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[render] %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace engine
