#include "GameSetup.hpp"

#include "GameComponents.hpp"
#include "core/GameManager.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDraw.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/physics/Physics.hpp"

namespace skid {

bool SetupGame(const engine::Options& options) {
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  // Headless runs keep the null output: no device is needed and none is opened.
  if (!options.headless) engine::audio::OpenDefaultOutput();
  engine::RegisterPhysicsComponents();
  engine::ui::RegisterUIComponents();
  engine::ui::EventSystem::Install();
  engine::ui::Screen::width = options.width;
  engine::ui::Screen::height = options.height;
  // The interface is drawn over the cameras every frame; headless runs still lay it out.
  static bool overlayAdded = false;
  if (!overlayAdded) {
    engine::RenderSystem::Get().AddOverlay(
        [](engine::Renderer& r, int w, int h) { engine::ui::DrawCanvases(&r, w, h); });
    overlayAdded = true;
  }
  RegisterGameComponents();
  ApplyGameOptions(options.seed);
  GameManager::devKeys = options.dev;
  return engine::ComponentRegistry::Get().Conflicts().empty();
}

}  // namespace skid
