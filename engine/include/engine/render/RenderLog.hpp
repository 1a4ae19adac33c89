#pragma once
// Where the renderer's warnings go (shader errors, missing textures). The renderer does not
// depend on the object model; the engine loop points this at Debug::LogWarning. Until then
// warnings go to stderr.
#include <functional>
#include <string_view>

namespace engine {

void SetRenderLogSink(std::function<void(std::string_view)> sink);
void RenderWarning(std::string_view text);

}  // namespace engine
