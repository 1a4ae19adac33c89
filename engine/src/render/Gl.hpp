#pragma once
// One place that pulls in the GL ES 3 API. Desktop core 3.3 contexts are driven through the same
// entry points (glvnd dispatches them to the current context).
#include <GLES3/gl3.h>

namespace engine::gl {
// Called by devices when their context becomes current or goes away.
void ContextCreated();
void ContextDestroyed();
}  // namespace engine::gl
