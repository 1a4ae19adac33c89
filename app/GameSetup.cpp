#include "GameSetup.hpp"

#include "GameComponents.hpp"
#include "core/GameManager.hpp"
#include "engine/core/ScreenFit.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDraw.hpp"
#include "ui/ScreenMatch.hpp"

namespace skid {

bool SetupGame(const engine::Options& options) {
  const bool registered = SetupGameComponents();
  // The interface lays out for the game's picture, not the window around it.
  UsePortraitScreen();
  const engine::FitRect picture = engine::ScreenFit::For(options.width, options.height);
  engine::ui::Screen::SetSize(picture.width, picture.height);
  // The interface is drawn over the cameras every frame; headless runs still lay it out.
  static bool overlayAdded = false;
  if (!overlayAdded) {
    engine::RenderSystem::Get().AddOverlay(
        [](engine::Renderer& r, int w, int h) { engine::ui::DrawCanvases(&r, w, h); });
    overlayAdded = true;
  }
  ApplyGameOptions(options.seed);
  GameManager::devKeys = options.dev;
  return registered;
}

}  // namespace skid
