// Drawing each look once out of sight, in frames with time to spare, before play first shows it.
// A GL driver that builds code for each combination of program, blending, depth writes and
// texture formats at its first draw (llvmpipe: 0.4-0.9 ms each, far more with its disk cache
// cold) would otherwise do it in the frame that first shows particles, a skid mark or a laser.
#include "render/Prewarm.hpp"

#include <algorithm>

#include "engine/core/FrameTimes.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/SkidTrail.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/ShaderSources.hpp"

namespace engine {

void Renderer::DrawUnseen(const Material& m) {
  if (!gl_ || inFrame_) return;
  ShaderProgram* p = Program(m.Shader());
  if (!p) p = Program(shaders::kLit);
  if (!p) return;
  if (!unseen_) {
    // One triangle wholly right of the view (x >= 2w in clip space, as the identity matrices
    // below leave it): the driver sets up the draw and clips everything, so no pixel changes.
    MeshData d;
    d.AddVertex({2.0f, 0.0f, 0.5f}, {0, 1, 0}, {0, 0}, glm::vec4(1.0f));
    d.AddVertex({3.0f, 0.0f, 0.5f}, {0, 1, 0}, {1, 0}, glm::vec4(1.0f));
    d.AddVertex({2.0f, 1.0f, 0.5f}, {0, 1, 0}, {0, 1}, glm::vec4(1.0f));
    d.indices = {0, 1, 2};
    unseen_ = std::make_unique<Mesh>(std::move(d));
  }
  BindTarget();  // the colour and depth formats the scene draws into
  gl::State& state = gl::State::Get();
  state.Enable(GL_DEPTH_TEST, true);
  state.DepthFunc(GL_LEQUAL);
  p->Use();
  preparedFor_.erase(p);  // the next camera sets its own matrices again
  p->SetMat4("u_ViewProj", glm::mat4(1.0f));
  p->SetMat4("u_Model", glm::mat4(1.0f));
  p->SetMat3("u_NormalMatrix", glm::mat3(1.0f));
  ApplyMaterial(*p, m);
  if (unseen_->Bind()) glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  state.BindVertexArray(0);
  state.DepthMask(true);
}

void RenderSystem::Prewarm(const Material& look) {
  if (!warming_) warming_ = std::make_unique<Warming>();
  auto main = look.MainTexture(), sub = look.GetTexture("_SubTex");
  if (!warming_->askedLooks.emplace(look.Shader(), static_cast<int>(look.blend), static_cast<int>(look.cull),
                                    look.depthWrite, main.get(), sub.get())
           .second)
    return;
  warming_->asked.push_back(look.Clone());
  warming_->nextScan = 0;
}

void RenderSystem::PrewarmUI(const std::shared_ptr<Texture>& texture, UITextureMode mode) {
  if (!warming_) warming_ = std::make_unique<Warming>();
  if (texture) warming_->askedUI.emplace_back(texture, mode);
}

void RenderSystem::WarmUI() {
  // Drawn before the frame's UI goes out (a UI draw is set up then), so the flush and the present
  // are still to come: a lower mark than the scene's.
  constexpr int64_t kWarmBelowUs = 1200;
  if (!warming_ || warming_->askedUI.empty() || !renderer_ || !renderer_->HasGL() || !FrameTimes::Get().StartupDone())
    return;
  Warming& w = *warming_;
  for (auto it = w.askedUI.begin(); it != w.askedUI.end();) {
    const std::shared_ptr<Texture> tex = it->first.lock();
    const uint64_t sampled = tex ? tex->SampledAs() : 0;
    if (tex && !sampled) {
      ++it;  // not on the GPU yet
      continue;
    }
    if (tex && !w.drawnUI.count({it->second, sampled})) {
      if (FrameTimes::Get().FrameCpuUs() >= kWarmBelowUs) return;
      // Wholly above and left of the picture: clipped, and drawn last, so no other draw's order
      // or batch changes.
      renderer_->DrawUIQuad({-256.0f, -256.0f, 32.0f, 32.0f}, glm::vec4(1.0f), tex.get(), {0.0f, 1.0f, 1.0f, 0.0f},
                            it->second);
      w.drawnUI.emplace(it->second, sampled);
      it = w.askedUI.erase(it);
      return;  // one a frame
    }
    it = w.askedUI.erase(it);
  }
}

void RenderSystem::WarmSome() {
  // Only in a frame that has used less than this so far: a first draw costs up to a millisecond
  // and a half, and the frame stays well inside its time.
  constexpr int64_t kWarmBelowUs = 2000;
  constexpr uint64_t kLongestWait = 64;
  if (!warming_) warming_ = std::make_unique<Warming>();
  Warming& w = *warming_;
  ++w.frame;
  FrameTimes& times = FrameTimes::Get();
  // The frame that first shows the game is not held up; the ones after it have time to spare.
  if (!renderer_ || !renderer_->HasGL() || !times.StartupDone()) return;
  if (RenderAssets::LoadedMaterialCount() != w.materials || particles_.size() != w.particles || trails_.size() != w.trails ||
      sprites_.size() != w.sprites)
    w.nextScan = 0;  // something new may draw
  if (w.frame < w.nextScan || times.FrameCpuUs() >= kWarmBelowUs) return;
  const std::vector<std::shared_ptr<Material>> loaded = RenderAssets::LoadedMaterials();
  w.materials = loaded.size();
  w.particles = particles_.size();
  w.trails = trails_.size();
  w.sprites = sprites_.size();

  const std::shared_ptr<Texture> white = RenderAssets::WhiteTexture();
  white->Handle();  // tiny, and every untextured look draws with it
  bool waiting = false, drew = false;
  auto sampled = [&](const std::shared_ptr<Texture>& t) { return t ? t->SampledAs() : white->SampledAs(); };
  // True once the look needs nothing more: drawn now or before. False while a texture it reads
  // is not on the GPU yet (drawing it would upload it now) or the frame has no time left.
  auto warm = [&](const Material& m, bool inScene = false) {
    const char* program = shaders::SceneProgram(m.Shader());
    const bool mix = m.Shader() == shaders::kTextureMix;
    const std::shared_ptr<Texture> mainTex = m.MainTexture(), subTex = mix ? m.GetTexture("_SubTex") : nullptr;
    const uint64_t main = sampled(mainTex), sub = mix ? sampled(subTex) : 1;
    if (!main || !sub) {
      // What the scene holds may show at any moment: its textures go before those loaded for
      // later, so they are on the GPU, and this look drawn, before it first shows.
      if (inScene)
        for (const auto& t : {mainTex, subTex})
          if (t && !t->Uploaded()) RenderAssets::UploadFirst(*t);
      waiting = true;
      return false;
    }
    Warming::Key key{program ? program : m.Shader(), static_cast<int>(m.blend), static_cast<int>(m.cull),
                     m.depthWrite, main, sub};
    if (w.drawn.count(key)) return true;
    if (times.FrameCpuUs() >= kWarmBelowUs) {
      waiting = true;
      return false;
    }
    renderer_->DrawUnseen(m);
    w.drawn.insert(std::move(key));
    drew = true;
    return true;
  };
  // What is in the scene now first (it may show at any moment), then what was loaded, then
  // what the game asked for ahead.
  for (ParticleSystem* p : particles_)
    if (!p->screenSpace) warm(*p->material(), true);
  for (SkidTrail* t : trails_) warm(*t->material(), true);
  for (SpriteRenderer* s : sprites_) warm(*s->Material_(), true);
  for (const auto& m : loaded) warm(*m);
  w.asked.erase(std::remove_if(w.asked.begin(), w.asked.end(), [&](const auto& m) { return warm(*m); }),
                w.asked.end());
  // Waiting on uploads: look again soon, then less and less often. A material may also have
  // been given other textures since: looked at now and then all the same.
  w.wait = drew ? 1 : std::min(w.wait * 2, kLongestWait);
  w.nextScan = w.frame + (waiting ? w.wait : kLongestWait);
}

}  // namespace engine
