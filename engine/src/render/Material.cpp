#include "engine/render/Material.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/RenderLog.hpp"

namespace engine {

namespace {
std::atomic<uint32_t> gNextId{1};
}

Material::Material(std::string shader) : shader_(std::move(shader)), id_(gNextId++) {}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->id_ = gNextId++;
  return m;
}

bool Material::DrawsLike(const Material& o) const {
  return blend == o.blend && cull == o.cull && depthWrite == o.depthWrite && RenderQueue() == o.RenderQueue() &&
         shader_ == o.shader_ && textures_ == o.textures_ && floats_ == o.floats_ && vectors_ == o.vectors_;
}

glm::vec4 Material::GetVector(const std::string& name, const glm::vec4& fallback) const {
  auto it = vectors_.find(name);
  return it != vectors_.end() ? it->second : fallback;
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(const std::string& name) const {
  return floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

std::shared_ptr<Material> Material::FromJson(
    const nlohmann::json& j,
    const std::function<std::shared_ptr<Texture>(const std::string&)>& loadTexture,
    std::string* warnings) {
  if (!j.is_object()) return nullptr;
  auto m = std::make_shared<Material>(j.value("shader", std::string("Lit")));
  const std::string blend = j.value("blend", std::string("opaque"));
  m->blend = blend == "additive" ? BlendMode::Additive
             : blend == "alpha"  ? BlendMode::Alpha
                                 : BlendMode::Opaque;
  m->cull = j.value("cull", std::string("back")) == "off" ? CullMode::Off : CullMode::Back;
  m->depthWrite = j.value("zwrite", m->blend == BlendMode::Opaque);
  m->queue = j.value("queue", 0);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key.empty() || key[0] != '_') continue;
    const auto& v = it.value();
    if (v.is_number()) {
      m->SetFloat(key, v.get<float>());
    } else if (v.is_array()) {
      glm::vec4 vec(0.0f, 0.0f, 0.0f, 1.0f);
      for (size_t i = 0; i < 4 && i < v.size(); ++i)
        if (v[i].is_number()) vec[static_cast<int>(i)] = v[i].get<float>();
      m->SetVector(key, vec);
    } else if (v.is_string()) {
      auto tex = loadTexture ? loadTexture(v.get<std::string>()) : nullptr;
      if (tex)
        m->SetTexture(key, tex);
      else if (warnings)
        *warnings += "missing texture " + v.get<std::string>() + " for " + key + "; ";
    }
  }
  return m;
}

// ------------------------------------------------------------------ asset cache

namespace {

// Makes textures' upload levels (reading, packing, mip levels) on a thread of its own, so the
// frames that send them only send. The browser build has no threads: there the frame makes one.
class Preparer {
 public:
  struct Job {
    std::weak_ptr<Texture> texture;
    const Texture* key = nullptr;  // its entry in `preparing`, gone or not
    uint64_t revision = 0;
    Texture::Preparation make;
    Texture::Levels levels;
    bool made = false;
  };
  ~Preparer() { Stop(); }
  void Add(Job job) {
#ifdef __EMSCRIPTEN__
    job.made = job.make(job.levels);
    done_.push_back(std::move(job));
#else
    std::lock_guard<std::mutex> lock(mutex_);
    todo_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
#endif
  }
  std::vector<Job> TakeDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Job> out(std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
    done_.clear();
    return out;
  }
  // Jobs handed over and not taken back yet.
  size_t Busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return todo_.size() + running_ + done_.size();
  }
  // Drops what is waiting, finishes the job under way and ends the thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      todo_.clear();
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    done_.clear();
    stop_ = false;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      Job job = std::move(todo_.front());
      todo_.pop_front();
      ++running_;
      lock.unlock();
      job.made = job.make(job.levels);
      job.make = nullptr;  // what it held goes here, not under the lock
      lock.lock();
      --running_;
      done_.push_back(std::move(job));
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> todo_, done_;
  size_t running_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

struct Cache {
  std::string root;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Texture>> loadOrder;  // the same, first loaded first
  std::unordered_map<const Texture*, bool> drawnByMaterial;  // a loaded material names it
  std::shared_ptr<Texture> white;
  // Textures to have on the GPU before they are first drawn besides the loaded ones; those
  // whose source must be read on the frame's thread say so.
  struct Ahead {
    std::weak_ptr<Texture> texture;
    bool anyThread;
  };
  std::vector<Ahead> ahead;
  std::unordered_map<const Texture*, uint64_t> preparing;  // handed to the preparer, at revision
  bool uploadsLeft = false;
  Preparer preparer;  // last: stopped before what its jobs may name goes
};
Cache& TheCache() {
  static Cache c;
  static const bool rooted = [] {
    const char* env = std::getenv("SKID_ASSETS");
    c.root = env && *env ? env : "assets";
    return true;
  }();
  (void)rooted;
  return c;
}
std::string StripPrefix(const std::string& path, const std::string& prefix) {
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}
}  // namespace

void RenderAssets::SetRoot(const std::string& dir) { TheCache().root = dir; }
const std::string& RenderAssets::Root() { return TheCache().root; }

std::shared_ptr<Texture> RenderAssets::WhiteTexture() {
  Cache& c = TheCache();
  if (!c.white) c.white = Texture::FromImage(Image(4, 4, {255, 255, 255, 255}), {}, "White");
  return c.white;
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(const std::string& path) {
  Cache& c = TheCache();
  const std::string name = StripPrefix(path, "Textures/");
  auto it = c.textures.find(name);
  if (it != c.textures.end()) return it->second;
  Image image;
  TextureSampling sampling;
  std::shared_ptr<Texture> tex;
  int width = 0, height = 0;
  if (ProceduralTextureInfo(name, width, height, sampling)) {
    // Read when first uploaded, so a run without GL or a look never shown costs nothing.
    tex = Texture::FromSource(width, height, [name, root = c.root](Image& out) { return LoadGeneratedTexture(root, name, out); },
                              sampling, name);
  } else if (Image::LoadPng(c.root + "/Textures/" + name + ".png", image)) {
    sampling.repeat = true;
    sampling.mipmaps = true;
    tex = Texture::FromImage(image, sampling, name);
  } else {
    RenderWarning("texture not found: Textures/" + name);
    return nullptr;  // not cached, so a texture written later can still be found
  }
  c.textures.emplace(name, tex);
  c.loadOrder.push_back(tex);
  return tex;
}

void RenderAssets::UploadAhead(const std::shared_ptr<Texture>& texture, bool anyThread) {
  if (texture) TheCache().ahead.push_back({texture, anyThread});
}

int RenderAssets::UploadWaiting(int64_t budgetUs) {
  // How many textures may be readied and not sent yet: bounds the bytes held (about 350 KB for
  // a 256 x 256 picture with its levels), and is enough that one a frame needs now is ready.
  constexpr size_t kPreparedAhead = 8;
  // A source read on this thread costs up to a millisecond: past the first one of a frame (below),
  // only a frame that sends nothing and can spare this much reads another.
  constexpr int64_t kReadHereUs = 500;
  Cache& c = TheCache();
  const int64_t start = FrameTimes::ThreadCpuUs();
  auto left = [&] { return budgetUs - (FrameTimes::ThreadCpuUs() - start); };
  for (Preparer::Job& job : c.preparer.TakeDone()) {
    c.preparing.erase(job.key);
    if (auto tex = job.texture.lock(); tex && job.made) tex->Adopt(job.revision, std::move(job.levels));
  }
  std::vector<std::pair<std::shared_ptr<Texture>, bool>> waiting;  // (texture, source may be read anywhere)
  // What the scene's materials draw with (the look it shows now) first, then what was loaded
  // for later, each first loaded first.
  for (bool materials : {true, false})
    for (const auto& tex : c.loadOrder)
      if (!tex->Uploaded() && c.drawnByMaterial.count(tex.get()) == materials) waiting.emplace_back(tex, true);
  for (size_t i = 0; i < c.ahead.size();) {
    auto tex = c.ahead[i].texture.lock();
    if (!tex || tex->Uploaded()) {
      c.ahead[i] = c.ahead.back();
      c.ahead.pop_back();
      continue;
    }
    waiting.emplace_back(std::move(tex), c.ahead[i].anyThread);
    ++i;
  }
  int uploaded = 0;
  bool sent = false, madeHere = false;
  // A source read on this thread (the combo digits, wanted by the first combo) goes first in a
  // frame not over its aim, and such a frame sends no more than its budget allows: waiting for a
  // frame that sends nothing, it waited behind the looks loaded for later, whose sends keep the
  // frames busy for a minute, and the first combo read it.
  if (budgetUs > 0)
    for (auto& [tex, anyThread] : waiting)
      if (!anyThread && !tex->Uploaded() && !tex->Staged()) {
        Texture::Levels levels;
        if (const Texture::Preparation make = tex->Prepare(); make && make(levels)) tex->Adopt(tex->Revision(), std::move(levels));
        madeHere = sent = true;
        break;
      }
  // A frame with time to spare sends at least a piece; one already over its aim sends nothing
  // (a draw that needs a texture now finishes it itself).
  for (auto& [tex, anyThread] : waiting)
    if (tex->Staged() && budgetUs > 0 && (!sent || left() > 0)) {
      uploaded += tex->Send(std::max<int64_t>(0, left()));
      sent = true;
    }
  size_t busy = c.preparer.Busy();
  for (auto& [tex, anyThread] : waiting) busy += tex->Staged();
  madeHere = madeHere || sent || budgetUs < kReadHereUs;
  for (auto& [tex, anyThread] : waiting) {
    if (tex->Uploaded() || tex->Staged()) continue;
    if (auto it = c.preparing.find(tex.get()); it != c.preparing.end() && it->second == tex->Revision()) continue;
#ifdef __EMSCRIPTEN__
    anyThread = false;
#endif
    if (!anyThread) {
      // One a frame at most; sent from the next frame on.
      if (madeHere) continue;
      madeHere = true;
      Texture::Levels levels;
      if (const Texture::Preparation make = tex->Prepare(); make && make(levels)) tex->Adopt(tex->Revision(), std::move(levels));
      continue;
    }
    if (busy >= kPreparedAhead) continue;
    c.preparing[tex.get()] = tex->Revision();
    Preparer::Job job;
    job.texture = tex;
    job.key = tex.get();
    job.revision = tex->Revision();
    job.make = tex->Prepare();
    c.preparer.Add(std::move(job));
    ++busy;
  }
  c.uploadsLeft = std::any_of(waiting.begin(), waiting.end(), [](const auto& w) { return !w.first->Uploaded(); });
  return uploaded;
}

bool RenderAssets::UploadsLeft() { return TheCache().uploadsLeft; }

void RenderAssets::UploadFirst(const Texture& texture) { TheCache().drawnByMaterial[&texture] = true; }

int RenderAssets::ReadWaiting() {
  int read = 0;
  for (auto& [name, tex] : TheCache().textures) {
    if (!tex || tex->Uploaded() || tex->CpuBytes() > 0) continue;
    tex->ReadSource();
    read += tex->CpuBytes() > 0;
  }
  return read;
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& nameIn) {
  Cache& c = TheCache();
  const std::string name = StripPrefix(nameIn, "Materials/");
  auto it = c.materials.find(name);
  if (it != c.materials.end()) return it->second;
  const std::string file = c.root + "/Materials/" + name + ".json";
  std::ifstream in(file);
  if (!in) {
    RenderWarning("material not found: " + file);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json j;
  if (!engine::ParseBoundedJson(ss.str(), j) || !j.is_object()) {
    RenderWarning("material is not a JSON object: " + file);
    return nullptr;
  }
  std::string warnings;
  auto m = Material::FromJson(j, [&c](const std::string& p) {
    auto tex = LoadTexture(p);
    if (tex) c.drawnByMaterial[tex.get()] = true;
    return tex;
  }, &warnings);
  if (!warnings.empty()) RenderWarning(name + ": " + warnings);
  m->SetName(name);
  c.materials.emplace(name, m);
  return m;
}

std::vector<std::shared_ptr<Material>> RenderAssets::LoadedMaterials() {
  std::vector<std::shared_ptr<Material>> out;
  for (const auto& [name, m] : TheCache().materials) out.push_back(m);
  return out;
}

size_t RenderAssets::LoadedMaterialCount() { return TheCache().materials.size(); }

void RenderAssets::Clear() {
  // Prefab templates hold these materials and textures: instances made after this must get the
  // ones loaded afresh.
  Resources::ClearCache();
  Cache& c = TheCache();
  c.preparer.Stop();
  c.preparing.clear();
  c.ahead.clear();
  c.materials.clear();
  c.textures.clear();
  c.loadOrder.clear();
  c.drawnByMaterial.clear();
  c.uploadsLeft = false;
  c.white.reset();
}

}  // namespace engine
