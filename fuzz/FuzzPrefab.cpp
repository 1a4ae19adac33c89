// The prefab and scene builder over the engine's component types: any text is either refused
// or built into objects that then run a frame and are torn down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/BoundedJson.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UIComponents.hpp"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = false;
  if (!registered) {
    fuzz::Quiet();
    Resources::SetRoot(SKID_SOURCE_ASSETS);
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    ui::RegisterUIComponents();
    registered = true;
  }
  nlohmann::json j;
  if (!ParseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size), j)) return 0;
  Engine& engine = Engine::Get();
  engine.Init();
  if (j.is_object() && j.contains("objects")) BuildSceneFromJson(j, engine.ActiveScene(), "fuzz.scene.json");
  else BuildObject(j, nullptr, engine.ActiveScene(), "fuzz.prefab.json");
  engine.Step(1.0f / 60.0f, 2);
  engine.Shutdown();
  return 0;
}
