#pragma once
// The GL context behind a narrow interface. Three kinds:
//  - Null: headless; no GL at all, the renderer skips drawing but keeps its counts.
//  - Surfaceless: EGL on Mesa's surfaceless platform, an ES 3 context rendering into an FBO of
//    the requested size. Needs no X server; used for screenshots and render tests.
//  - Window: an SDL2 window with a GLES 3.0 context (desktop GL 3.3 core as a fallback).
// All three feed the same Renderer.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

enum class DeviceKind { Null, Surfaceless, Window };

struct DeviceOptions {
  DeviceKind kind = DeviceKind::Window;
  int width = 540;   // pixels
  int height = 960;
  std::string title = "Skidline";
  bool vsync = true;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual DeviceKind Kind() const = 0;
  bool HasGL() const { return Kind() != DeviceKind::Null; }
  // True for an ES context (shaders use "#version 300 es"), false for desktop core GL.
  virtual bool IsGLES() const { return true; }
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The framebuffer a frame with no explicit target draws into.
  virtual unsigned DefaultFramebuffer() const { return 0; }
  // Shows the frame (window), hands it to the driver (offscreen) or does nothing (null).
  virtual void Present() {}
  virtual void Resize(int width, int height) {}
  // "llvmpipe (LLVM 15.0.6, 256 bits) | OpenGL ES 3.2 Mesa 22.3.6", or "null".
  virtual std::string Describe() const = 0;
  virtual SDL_Window* Window() const { return nullptr; }
  // A GL context is current on one thread at a time: the thread that made it lets go of it, and
  // the one that draws with it takes it. Both answer whether the driver agreed.
  virtual bool ReleaseContext() { return true; }
  virtual bool TakeContext() { return true; }
};

// Creates a device of the requested kind; on failure returns nullptr and says why in `error`.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(const DeviceOptions& options,
                                                     std::string* error = nullptr);

// Opens a window device on a thread of its own while the caller goes on (loads the scene): the
// display connection, the window and its GL context take about as long as the load. Take() waits
// for it and makes its context current on the calling thread; a device never taken is closed
// with the opening. The thread touches SDL's video and GL only. Without threads (the browser),
// Take() opens the window itself.
//
// Nothing else is done there: work that allocates much on a thread other than the main one (a
// shader compile) grows that thread's heap a page at a time, each step a system call that stalls
// every thread of the process.
class WindowOpening {
 public:
  explicit WindowOpening(const DeviceOptions& options);
  ~WindowOpening();  // waits for the thread
  WindowOpening(const WindowOpening&) = delete;
  WindowOpening& operator=(const WindowOpening&) = delete;
  // The device, or nullptr with the reason in `error`. Once only.
  std::unique_ptr<GraphicsDevice> Take(std::string* error = nullptr);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Loads and sets up the system's GL driver on a thread of its own while the caller does other
// work, so that a window opened afterwards finds it ready: with a software driver, loading it is
// a large part of opening a window. The thread touches EGL only (no SDL, nothing of the engine's),
// but while it loads libraries, loading or unloading one elsewhere waits for it. Keep it until
// the window's context is made, so the driver stays loaded, and let it go before a surfaceless
// device is made: that shares its EGL display, which letting go of this one closes.
class GlDriverWarmup {
 public:
  GlDriverWarmup();
  ~GlDriverWarmup();  // waits for the thread
  GlDriverWarmup(const GlDriverWarmup&) = delete;
  GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Bumped whenever a GL context is created or destroyed: GPU handles made under another context
// are stale and get recreated rather than used or deleted.
unsigned GlContextGeneration();

}  // namespace engine
