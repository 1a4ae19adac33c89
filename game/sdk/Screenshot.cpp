/*
 * Saves the next drawn frame as a PNG. The capture is requested first and written at the end of
 * the frame; the component starts one on each press of Space.
 */
#include "sdk/Screenshot.hpp"

#include <filesystem>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace engine;

void CaptureScreenTo(const std::string& path, std::function<void(bool)> done) {
  RenderSystem::Get().CaptureNextFrame();
  Engine::Get().AtEndOfFrame([path, done] {
    const Image& img = RenderSystem::Get().Captured();
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed save.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const bool ok = !img.Empty() && img.SavePng(path);
    if (!ok) Debug::LogWarning("screenshot: nothing drawn to write to " + path);
    if (done) done(ok);
  });
}

void Screenshot::Start() { Debug::Log(Application::persistentDataPath()); }

void Screenshot::Update() {
  if (!Input::GetKeyDown(KeyCode::Space)) return;
  mPath2 = Application::persistentDataPath() + "/ScreenShot/" + std::to_string(i) + ".png";
  // Advances before the write has happened, so a failed capture still uses up its number.
  i += 1;
  StartCoroutine(Capture(mPath2));
}

Routine Screenshot::Capture(std::string path) {
  // Only queues the work, so the coroutine ends before the file exists.
  CaptureScreenTo(path, nullptr);
  co_return;
}
