// Every shipped piece, effect model and car copied from its template against the same prefab
// built from its JSON: the same objects, components and the fields the renderer, the physics and
// the track read.
#include <filesystem>
#include <string>
#include <vector>

#include "TrackFixture.hpp"
#include "engine/core/SameTree.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "track/CurveTrackInfo.hpp"

using engine::Component;
using engine::GameObject;

namespace {

template <class T>
const T* As(const Component* c) {
  // Gives null when the component is of another type, which lets the chain below pick its branch.
  return dynamic_cast<const T*>(c);
}

// Only `a` selects the branch; `b` is cast to the same type and used without a check, so the
// caller must pair components of equal type. A type without a branch here has no fields compared,
// so a new field that the game reads needs a line of its own.
void ExpectSameComponent(const Component* a, const Component* b) {
  if (auto* m = As<engine::MeshRenderer>(a)) {
    auto* n = As<engine::MeshRenderer>(b);
    EXPECT_EQ(m->mesh(), n->mesh());  // shared by their parameters
    EXPECT_EQ(m->sharedMaterialPtr(), n->sharedMaterialPtr());
    EXPECT_EQ(m->isStatic, n->isStatic);
  } else if (auto* box = As<engine::BoxCollider>(a)) {
    auto* other = As<engine::BoxCollider>(b);
    EXPECT_EQ(box->center, other->center);
    EXPECT_EQ(box->size, other->size);
    EXPECT_EQ(box->isTrigger, other->isTrigger);
  } else if (auto* mesh = As<engine::MeshCollider>(a)) {
    auto* other = As<engine::MeshCollider>(b);
    EXPECT_EQ(mesh->vertices, other->vertices);
    EXPECT_EQ(mesh->triangles, other->triangles);
    EXPECT_EQ(mesh->isTrigger, other->isTrigger);
  } else if (auto* s = As<engine::SpriteRenderer>(a)) {
    auto* t = As<engine::SpriteRenderer>(b);
    EXPECT_EQ(s->color, t->color);
    EXPECT_EQ(s->size, t->size);
    EXPECT_EQ(s->pivot, t->pivot);
    EXPECT_EQ(s->billboard, t->billboard);
    EXPECT_EQ(s->plane, t->plane);
    // Each sprite has a material of its own, with the same texture.
    auto* ms = const_cast<engine::SpriteRenderer*>(s)->material();
    auto* mt = const_cast<engine::SpriteRenderer*>(t)->material();
    EXPECT_NE(ms, mt);
    EXPECT_EQ(ms->MainTexture(), mt->MainTexture());
  } else if (auto* p = As<engine::ParticleSystem>(a)) {
    auto* q = As<engine::ParticleSystem>(b);
    EXPECT_EQ(p->playOnAwake, q->playOnAwake);
    EXPECT_EQ(p->maxParticles, q->maxParticles);
    EXPECT_EQ(p->rateOverTime, q->rateOverTime);
    EXPECT_EQ(p->duration, q->duration);
    EXPECT_EQ(p->isPlaying(), q->isPlaying());
  } else if (auto* info = As<CurveTrackInfo>(a)) {
    EXPECT_EQ(info->turnDir, As<CurveTrackInfo>(b)->turnDir);
  }
}

class PieceTemplateTest : public TrackTest {
 protected:
  void SetUp() override {
    // Before the generator warms the templates: a type registered later would be missing there.
    RegisterEffectComponents();
    RegisterCarComponents();
    TrackTest::SetUp();
  }
};

TEST_F(PieceTemplateTest, ShippedModelsCopiedFromTheirTemplatesEqualTheirJson) {
  namespace fs = std::filesystem;
  const fs::path prefabs = fs::path(TrackAssetRoot()) / "Prefab";
  std::vector<std::string> paths;
  // A missing folder makes the iterator throw, which fails the test rather than skipping the
  // folder.
  for (const char* folder : {"Track3", "EffectModel", "CARS1", "CARS2", "CARS3", "CARSVIP"})
    for (const auto& f : fs::recursive_directory_iterator(prefabs / folder)) {
      // Relative to the asset root, not to `prefabs`, because Load expects names that begin with
      // "Prefab/".
      const std::string rel = fs::relative(f.path(), TrackAssetRoot()).string();
      const std::string ext = ".prefab.json";
      // The size test comes first because the unsigned subtraction would wrap on a shorter name.
      // For "Prefab/CARS1/X.prefab.json", 26 characters less the 12 of the ending leave
      // "Prefab/CARS1/X".
      if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0 &&
          rel.find("TrackSpawn") == std::string::npos)
        paths.push_back(rel.substr(0, rel.size() - ext.size()));
    }
  // Without a lower bound, a nearly empty asset folder would let the loop pass having compared
  // almost nothing.
  ASSERT_GT(paths.size(), 20u);
  for (const std::string& path : paths) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    ASSERT_TRUE(prefab) << path;
    GameObject* copy = engine::Instantiate(prefab);
    // If this fails, the copy came from the JSON as well, and the comparison below would say
    // nothing about templates.
    EXPECT_TRUE(prefab->Templated()) << path << " is built from its JSON every time";
    GameObject* built = engine::BuildObject(prefab->root(), nullptr, engine::Engine::Get().ActiveScene(), path);
    // Both objects live through the same frame before they are compared, so state that may change
    // once they run, such as isPlaying, is read at the same age.
    Frames(1);
    ExpectSameTree(copy, built, path, ExpectSameComponent);
    // Removed at once, so that pairs from earlier paths do not pile up in the scene during later
    // frames.
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(built);
  }
}

}  // namespace
