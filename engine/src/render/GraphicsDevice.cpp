/*
 * Creates the device the renderer draws with: one without GL, an offscreen EGL context, or an SDL
 * window. CreateGraphicsDevice picks the class and runs its Open; when that fails, the half-built
 * device is destroyed and its destructor releases whatever was acquired. Each GL device reports
 * its context's creation and destruction, which advances the generation number and clears the
 * cached GL state. WindowOpening runs the window's creation on a thread and passes the context to
 * whoever calls Take, while GlDriverWarmup loads the driver on another thread in the meantime.
 */
#include "engine/render/GraphicsDevice.hpp"

#include <atomic>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include <dlfcn.h>
#include <link.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {

namespace {
// Atomic because a context may be created on the WindowOpening thread while another thread reads
// the number.
std::atomic<unsigned> gGeneration{1};

std::string DescribeCurrentGl() {
  // glGetString returns null when no context is current, and a std::string must not be built from
  // null.
  auto s = [](GLenum e) {
    const GLubyte* v = glGetString(e);
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
  };
  return s(GL_RENDERER) + " | " + s(GL_VERSION);
}

// ------------------------------------------------------------------ null

class NullDevice final : public GraphicsDevice {
 public:
  NullDevice(int w, int h) : width_(w), height_(h) {}
  DeviceKind Kind() const override { return DeviceKind::Null; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // There is no storage behind the size, so a resize only changes what Width and Height report.
  void Resize(int w, int h) override { width_ = w, height_ = h; }
  std::string Describe() const override { return "null"; }

 private:
  int width_, height_;
};

// ------------------------------------------------------------------ EGL surfaceless
// (Mesa's; a browser has only its page's canvas.)
#ifndef __EMSCRIPTEN__

class SurfacelessDevice final : public GraphicsDevice {
 public:
  // The order matters: the framebuffer can be deleted only while its context is current, and the
  // context is released before it is destroyed. The nested checks let this run after an Open that
  // stopped at any step.
  ~SurfacelessDevice() override {
    if (display_ != EGL_NO_DISPLAY) {
      if (context_ != EGL_NO_CONTEXT) {
        DeleteFramebuffer();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        gl::ContextDestroyed();
      }
      eglTerminate(display_);
    }
  }

  bool Open(const DeviceOptions& o, std::string* error) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asking with EGL_NO_DISPLAY returns the client extensions, which are known before any display
    // exists. EGL implementations without client extensions return null here.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!getPlatformDisplay || !ext ||
        std::string(ext).find("EGL_MESA_platform_surfaceless") == std::string::npos)
      return Fail(error, "EGL has no EGL_MESA_platform_surfaceless");
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor))
      return Fail(error, "eglInitialize failed on the surfaceless platform");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail(error, "eglBindAPI(GLES) failed");
    // EGL_SURFACE_TYPE defaults to window support when it is not given. The explicit 0 also
    // accepts configs that cannot back a surface, as none is made here.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display_, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_NONE};
    // Without a matching config the context is created with no config at all, which works where
    // the driver supports config-less contexts.
    context_ = eglCreateContext(display_, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return Fail(error, "eglCreateContext (ES 3.0) failed");
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
      return Fail(error, "eglMakeCurrent without a surface failed");
    // Must come before CreateFramebuffer, which binds through the cached state: a value left from
    // an earlier context could make it skip the bind.
    gl::ContextCreated();
    describe_ = DescribeCurrentGl();
    CreateFramebuffer(o.width, o.height);
    // CreateFramebuffer has no return value; it deletes an incomplete framebuffer, which leaves
    // fbo_ at 0.
    if (!fbo_) return Fail(error, "could not make the offscreen framebuffer");
    return true;
  }

  DeviceKind Kind() const override { return DeviceKind::Surfaceless; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  unsigned DefaultFramebuffer() const override { return fbo_; }
  // Makes new GL objects, so the old picture is lost and the framebuffer's name may change.
  // Callers should ask DefaultFramebuffer again and not keep the number. If the new size fails,
  // the name is 0.
  void Resize(int w, int h) override {
    DeleteFramebuffer();
    CreateFramebuffer(w, h);
  }
  std::string Describe() const override { return describe_ + " (EGL surfaceless)"; }
  // With no surface nothing ever swaps, and the driver keeps every queued frame's commands and
  // their memory: hand the frame over so it is drawn and freed.
  void Present() override { glFlush(); }

 private:
  bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
  }
  void CreateFramebuffer(int w, int h) {
    width_ = w;
    height_ = h;
    glGenFramebuffers(1, &fbo_);
    // The attachment calls below act on the bound framebuffer. It stays bound afterwards.
    gl::State::Get().BindFramebuffer(fbo_);
    glGenRenderbuffers(2, rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    // Depth and stencil share one renderbuffer, attached to both points at once.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) DeleteFramebuffer();
  }
  void DeleteFramebuffer() {
    if (fbo_) {
      glDeleteFramebuffers(1, &fbo_);
      // Needs the old name, so fbo_ is cleared only after this. GL may give the same name to the
      // next framebuffer, and a stale cache entry would then skip its bind.
      gl::State::Get().Deleted(gl::State::Object::Framebuffer, fbo_);
    }
    if (rbo_[0]) glDeleteRenderbuffers(2, rbo_);
    fbo_ = 0;
    rbo_[0] = rbo_[1] = 0;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint fbo_ = 0, rbo_[2] = {0, 0};
  int width_ = 0, height_ = 0;
  std::string describe_;
};
#endif

// ------------------------------------------------------------------ SDL window

class WindowDevice final : public GraphicsDevice {
 public:
  // Tears down in reverse order of creation: context, window, then the video subsystem. The
  // subsystem is shut down only if this device started it, since other code may still be using it.
  ~WindowDevice() override {
    if (context_) {
      SDL_GL_DeleteContext(context_);
      gl::ContextDestroyed();
    }
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const DeviceOptions& o, std::string* error) {
    // Video may already be running for other users of SDL; ownsVideo_ records who has to stop it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "SDL video", SDL_GetError());
      ownsVideo_ = true;
    }
    // ES 3.0 first; desktop 3.3 core if the driver has no ES.
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
      gles_ = attempt == 0;
      // SDL reads these attributes when it creates the window and the context, so they are set
      // before both on each attempt.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                          gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      // The first pass destroys its window on failure, so the second pass gets a new one made with
      // the core profile attributes.
      if (!window_)
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) return Fail(error, "SDL_CreateWindow", SDL_GetError());
      context_ = SDL_GL_CreateContext(window_);
      if (!context_ && attempt == 0) {
        // SDL fixes the GL flavour at window creation on some backends: start over.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
      }
    }
    if (!context_) return Fail(error, "SDL_GL_CreateContext", SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    gl::ContextCreated();
    describe_ = DescribeCurrentGl() + " (SDL window)";
    return true;
  }

  DeviceKind Kind() const override { return DeviceKind::Window; }
  bool IsGLES() const override { return gles_; }
  int Width() const override {
    int w = 0, h = 0;
    // Asks for the size in pixels, which on a high-DPI screen is larger than the window's size: a
    // window 800 units wide at scale 2 gives 1600. Resize takes window units, so the two need not
    // match.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
  }
  int Height() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
  }
  void Present() override { SDL_GL_SwapWindow(window_); }
  void Resize(int w, int h) override { SDL_SetWindowSize(window_, w, h); }
  std::string Describe() const override { return describe_; }
  SDL_Window* Window() const override { return window_; }
  // A context can be current on only one thread at a time. The thread that has it must release it
  // before another calls TakeContext.
  bool ReleaseContext() override { return SDL_GL_MakeCurrent(window_, nullptr) == 0; }
  bool TakeContext() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }

 private:
  bool Fail(std::string* error, const char* what, const char* why) {
    if (error) *error = std::string(what) + ": " + (why ? why : "");
    return false;
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = true, ownsVideo_ = false;
  std::string describe_;
};

}  // namespace

namespace gl {
void ContextCreated() {
  // Raised on both creation and loss, so GL names stored with an older number can be told apart
  // from those of the present context.
  ++gGeneration;
  State::Get().Forget();
}
void ContextDestroyed() {
  ++gGeneration;
  State::Get().Forget();
}
}  // namespace gl

unsigned GlContextGeneration() { return gGeneration.load(); }

// Shared between the opening thread and the owner without a lock. The owner reads the results only
// after joining the thread.
struct WindowOpening::State {
  DeviceOptions options;
  std::thread thread;
  std::unique_ptr<GraphicsDevice> device;
  std::string error;
  bool opened = false, taken = false;

  void Open() {
    device = CreateGraphicsDevice(options, &error);
    // Set even when no device came out, so Take reports the stored error and does not try a second
    // time.
    opened = true;
  }
};

WindowOpening::WindowOpening(const DeviceOptions& options) : state_(std::make_unique<State>()) {
  state_->options = options;
  // Whatever kind the caller asked for, this class opens a window.
  state_->options.kind = DeviceKind::Window;
#ifndef __EMSCRIPTEN__
  try {
    // The thread holds a plain pointer to the state. That is valid because both Take and the
    // destructor join the thread before the state can go away.
    state_->thread = std::thread([s = state_.get()] {
      s->Open();
      // The context is current on this thread after opening and has to be let go before the thread
      // ends, or Take could not make it current on its own.
      if (s->device && !s->device->ReleaseContext()) {
        s->error = std::string("the window's GL context could not be handed over: ") + SDL_GetError();
        s->device.reset();
      }
    });
  } catch (const std::system_error&) {
    // No thread: Take() opens the window on its caller's thread.
  }
#endif
}

WindowOpening::~WindowOpening() {
  // Destroying a std::thread that is still joinable ends the program, so a window that nobody took
  // is waited for here.
  if (state_->thread.joinable()) state_->thread.join();
}

// Hands the device over once, with its context current on the calling thread. Blocks until the
// opening thread has finished. Returns null with the reason in `error` when opening or either half
// of the handover failed.
std::unique_ptr<GraphicsDevice> WindowOpening::Take(std::string* error) {
  State& s = *state_;
  if (s.taken) {
    if (error) *error = "the window was already taken";
    return nullptr;
  }
  s.taken = true;
  if (s.thread.joinable()) s.thread.join();
  // Not opened means no thread ran. Opening here leaves the context current on this thread
  // already, so TakeContext is needed only in the other branch.
  if (!s.opened) s.Open();
  else if (s.device && !s.device->TakeContext()) {
    s.error = std::string("the window's GL context could not be made current: ") + SDL_GetError();
    s.device.reset();
  }
  if (!s.device && error) *error = s.error;
  return std::move(s.device);
}

struct GlDriverWarmup::State {
  std::thread thread;
  void* display = nullptr;  // EGLDisplay, initialized by the thread
};

GlDriverWarmup::GlDriverWarmup() {
#ifndef __EMSCRIPTEN__
  // Under Emscripten state_ stays null, which the destructor checks for.
  state_ = std::make_unique<State>();
  try {
    state_->thread = std::thread([s = state_.get()] {
      // Mesa's surfaceless platform loads the same driver a window's context does, and needs no
      // X connection of its own.
      auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
      const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
      if (!getPlatformDisplay || !ext || std::string(ext).find("EGL_MESA_platform_surfaceless") == std::string::npos)
        return;
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      EGLint major = 0, minor = 0;
      // Stored only once initialized, as the destructor terminates whatever it finds here. Leaving
      // the display open until then keeps the driver loaded.
      if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) s->display = d;
    });
  } catch (const std::system_error&) {
    // No thread: the window loads the driver itself, as it would have.
  }
#endif
}

GlDriverWarmup::~GlDriverWarmup() {
  if (!state_) return;
  // The join comes first, because the thread may still be writing `display`.
  if (state_->thread.joinable()) state_->thread.join();
  // The window's context holds the driver now; this display is no longer needed.
  if (state_->display) eglTerminate(static_cast<EGLDisplay>(state_->display));
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse it in the same condition.
#define SKID_PIN_GL_DRIVERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKID_PIN_GL_DRIVERS 1
#endif
#endif

// Under LeakSanitizer only: Mesa unloads its driver when the last display closes, and the few
// blocks the driver still pointed to then (240 bytes with llvmpipe) look leaked, from a module
// LeakSanitizer can no longer name, so no suppression can match them. Keeping the loaded drivers
// loaded keeps those blocks reachable; a real leak of ours is still reported.
void PinGlDrivers() {
#ifdef SKID_PIN_GL_DRIVERS
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        // RTLD_NOLOAD finds a module only if it is already loaded, and RTLD_NODELETE marks that
        // one as never to be unloaded. The handle is dropped, since the mark outlasts it.
        if (name.find("_dri.so") != std::string::npos || name.find("libLLVM") != std::string::npos)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero continues with the next module; anything else would end the walk.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

// Returns a ready device or null. For the GL kinds the context is current on the calling thread on
// return.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(const DeviceOptions& options,
                                                     std::string* error) {
  switch (options.kind) {
    case DeviceKind::Null: return std::make_unique<NullDevice>(options.width, options.height);
    case DeviceKind::Surfaceless: {
#ifdef __EMSCRIPTEN__
      if (error) *error = "no offscreen GL in the browser";
      return nullptr;
#else
      auto d = std::make_unique<SurfacelessDevice>();
      if (!d->Open(options, error)) return nullptr;
      // Runs after Open, because only then is the driver among the loaded modules.
      PinGlDrivers();
      return d;
#endif
    }
    case DeviceKind::Window: {
      auto d = std::make_unique<WindowDevice>();
      if (!d->Open(options, error)) return nullptr;
      PinGlDrivers();
      return d;
    }
  }
  return nullptr;
}

}  // namespace engine
