// The scenery's themes: the distance trigger, theme changes with and without swap components,
// the texture cross-fade and colour fade to their end, and swap components leaving the registry.
#include <memory>

#include "EffectsFixture.hpp"
#include "GameComponents.hpp"
#include "effects/ThemeManager.hpp"
#include "effects/ThemeSwaps.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"

namespace {
class ThemeManagerTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
  }
  ThemeManager* MakeManager(float swapTime = 0.5f) {
    auto* m = engine::GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    m->swap_time = swapTime;
    return m;
  }
  // A laid block: a renderer on the shared material of its kind (each kind has its own, as on
  // the track), then its swap component.
  static TextureSwapComp* Block(const char* name, int textureIndex = 3) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetActive(false);  // as a piece is laid: its fields are set before it wakes
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(textureIndex == 3   ? "ThemeBlock_Mat"
                                                               : textureIndex == 2 ? "ThemeWood_Mat"
                                                                                   : "ThemeFloor_Mat");
    auto* swap = o->AddComponent<TextureSwapComp>();
    swap->texture_index = textureIndex;
    o->SetActive(true);
    return swap;
  }
  static ColorSwapComp* Lamp(const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial("ThemeLamp_Mat");
    return o->AddComponent<ColorSwapComp>();
  }
  static engine::MeshRenderer* Renderer(engine::Component* c) {
    return c->gameObject()->GetComponent<engine::MeshRenderer>();
  }
};
}  // namespace

TEST_F(ThemeManagerTest, DistanceTriggerChangesPastEachFiftyAndStartsOverWithARun) {
  ThemeManager* m = MakeManager();
  EXPECT_EQ(m->next_distance, 50.0f);
  const struct {
    float distance;
    int theme;
  } reports[] = {{49.0f, 0}, {50.0f, 0}, {51.0f, 1}, {99.0f, 1}, {101.0f, 2}, {101.0f, 2}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.distance);
    ThemeManager::OnPlayerMove(r.distance);
    EXPECT_EQ(m->theme_index, r.theme);
  }
  EXPECT_EQ(m->next_distance, 150.0f);
  // A new run counts from its own start: 51 into it changes again (2 wraps to 0).
  m->OnStart();
  ThemeManager::OnPlayerMove(51.0f);
  EXPECT_EQ(m->theme_index, 0);
}

TEST_F(ThemeManagerTest, StartsInTheThemeItIsToldOrInTheFirstWithAWarning) {
  const struct {
    const char* set;  // null: not given
    int theme;
    bool warns;
  } cases[] = {{nullptr, 0, false}, {"2", 2, false}, {"1.5", 0, true}, {"3", 0, true}, {"night", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "(none)");
    engine::Settings::Reset();
    if (c.set) engine::Settings::Override("startTheme", c.set);
    engine::LogCapture log;
    ThemeManager* m = MakeManager();
    EXPECT_EQ(m->theme_index, c.theme);
    EXPECT_EQ(log.Count("is not a theme (0 to 2); starting in 0"), c.warns ? 1 : 0);
    engine::DestroyImmediate(m->gameObject());
  }
  engine::Settings::Reset();
}

TEST_F(ThemeManagerTest, EmptyRegistryOnlyAdvancesTheIndexRoundTheCycle) {
  ThemeManager* m = MakeManager();
  int calls = 0;
  for (int want : {1, 2, 0, 1}) {
    ThemeManager::ChangeTheme([&] { ++calls; });
    EXPECT_EQ(m->theme_index, want);
  }
  Seconds(1.0f);
  EXPECT_EQ(calls, 0);  // the action runs when a component's swap ends; there were none
  EXPECT_TRUE(m->texture_swaps.empty());
  EXPECT_TRUE(m->color_swaps.empty());
}

TEST_F(ThemeManagerTest, WithoutAManagerEveryOperationWarnsAndAnswersNothing) {
  engine::LogCapture log;
  TextureSwapComp* block = Block("Block");  // lays quietly: nothing to register with
  EXPECT_EQ(log.Count("ThemeManager not Exist"), 0);
  ThemeManager::AddTextureSwap(block);
  ThemeManager::RemoveTextureSwap(block);
  ThemeManager::AddColorSwap(nullptr);
  ThemeManager::RemoveColorSwap(nullptr);
  EXPECT_EQ(ThemeManager::GetThemeBlockTexture(), nullptr);
  EXPECT_EQ(ThemeManager::GetThemeFloorTextrue(), nullptr);
  ThemeManager::ChangeTheme();
  ThemeManager::OnPlayerMove(500.0f);
  EXPECT_EQ(log.Count("ThemeManager not Exist"), 8);
  // A manager destroyed with its scene is gone for them too.
  ThemeManager* m = MakeManager();
  EXPECT_TRUE(ThemeManager::GetThemeBlockTexture());
  engine::DestroyImmediate(m->gameObject());
  log.Clear();
  EXPECT_EQ(ThemeManager::GetThemeFloorTextrue(), nullptr);
  EXPECT_TRUE(log.Contains("ThemeManager not Exist"));
}

TEST_F(ThemeManagerTest, TextureIndexPicksTheThemeTexture) {
  ThemeManager* m = MakeManager();
  const struct {
    int index;
    const std::vector<ThemeManager::TexturePtr>* list;
  } cases[] = {{3, &m->block}, {2, &m->teak_2}, {1, &m->teak_1}, {4, &m->teak_1}, {0, nullptr}, {5, nullptr}, {-1, nullptr}};
  for (const auto& c : cases)
    for (int theme = 0; theme < 3; ++theme) {
      SCOPED_TRACE(::testing::Message() << "index " << c.index << " theme " << theme);
      EXPECT_EQ(m->ThemeTexture(c.index, theme), c.list ? (*c.list)[theme] : nullptr);
    }
  // The three themes' generated looks are distinct textures.
  EXPECT_NE(m->block[0], m->block[1]);
  EXPECT_NE(m->teak_1[1], m->teak_1[2]);
  m->theme_index = 2;
  EXPECT_EQ(ThemeManager::GetThemeBlockTexture(), m->block[2]);
  EXPECT_EQ(ThemeManager::GetThemeFloorTextrue(), m->teak_1[2]);
}

TEST_F(ThemeManagerTest, TextureSwapCrossFadesAndEndsOnTheOwnMaterialWithTheNewTexture) {
  ThemeManager* m = MakeManager(0.5f);
  TextureSwapComp* a = Block("A");
  TextureSwapComp* b = Block("B", 2);
  Block("NoTexture", 7);
  ASSERT_EQ(m->texture_swaps.size(), 3u);
  const auto own = Renderer(a)->sharedMaterialPtr();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->MainTexture(), m->block[0]);  // took the current theme when laid

  int calls = 0;
  ThemeManager::ChangeTheme([&] { ++calls; });
  Frames(10);
  // Mid-way: a temporary blend of the old texture toward the new one.
  const auto temp = Renderer(a)->sharedMaterialPtr();
  ASSERT_NE(temp, own);
  EXPECT_TRUE(a->is_swaping);
  EXPECT_EQ(temp->Shader(), "TextureMix");
  EXPECT_EQ(temp->MainTexture(), m->block[0]);
  EXPECT_EQ(temp->GetTexture("_SubTex"), m->block[1]);
  EXPECT_GT(temp->GetFloat("_MixValue"), 0.0f);
  EXPECT_LT(temp->GetFloat("_MixValue"), 1.0f);
  EXPECT_EQ(Renderer(b)->sharedMaterialPtr()->GetTexture("_SubTex"), m->teak_2[1]);
  EXPECT_EQ(calls, 0);

  Seconds(0.6f);
  EXPECT_FALSE(a->is_swaping);
  EXPECT_EQ(Renderer(a)->sharedMaterialPtr(), own);
  EXPECT_EQ(own->MainTexture(), m->block[1]);
  EXPECT_EQ(Renderer(b)->sharedMaterial()->MainTexture(), m->teak_2[1]);
  EXPECT_EQ(calls, 2);  // once for each component that swapped, never for the one with none
  Seconds(1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(ThemeManagerTest, ASwapStartedOverARunningOneEndsOnTheOwnMaterial) {
  MakeManager(0.5f);
  TextureSwapComp* a = Block("A");
  const auto own = Renderer(a)->sharedMaterialPtr();
  int first = 0, second = 0;
  auto t1 = engine::RenderAssets::LoadTexture("Textures/ThemeBlock_1");
  auto t2 = engine::RenderAssets::LoadTexture("Textures/ThemeBlock_2");
  a->SwapTexture(t1, 0.5f, [&] { ++first; });
  Frames(12);
  a->SwapTexture(t2, 0.5f, [&] { ++second; });
  EXPECT_EQ(Renderer(a)->sharedMaterialPtr()->GetTexture("_SubTex"), t2);
  Seconds(0.7f);
  EXPECT_EQ(Renderer(a)->sharedMaterialPtr(), own);
  EXPECT_EQ(own->MainTexture(), t2);
  EXPECT_EQ(first, 0);  // stopped before its end
  EXPECT_EQ(second, 1);
}

TEST_F(ThemeManagerTest, ColourFadeChasesItsTargetOnEachLampAlone) {
  ThemeManager* m = MakeManager(0.5f);
  ColorSwapComp* a = Lamp("A");
  ColorSwapComp* b = Lamp("B");
  ASSERT_EQ(m->color_swaps.size(), 2u);
  const glm::vec4 from = m->color[0].ToVec4(), to = m->color[1].ToVec4();
  EXPECT_LT(Gap(Renderer(a)->sharedMaterial()->GetColor(), from), 1e-6f);

  ThemeManager::ChangeTheme();
  Frames(1);
  // One step of the chase: lamps sharing a material asset do not compound each other's steps.
  const glm::vec4 oneStep = glm::mix(from, to, kDt / 0.5f);
  EXPECT_LT(Gap(Renderer(a)->sharedMaterial()->GetColor(), oneStep), 1e-4f);
  EXPECT_LT(Gap(Renderer(b)->sharedMaterial()->GetColor(), oneStep), 1e-4f);
  Seconds(0.25f);
  // Read back each frame, the fade is well past half-way at half the time.
  const glm::vec4 mid = Renderer(a)->sharedMaterial()->GetColor();
  EXPECT_LT(Gap(mid, to), 0.5f * Gap(from, to));
  Seconds(0.3f);
  EXPECT_LT(Gap(Renderer(a)->sharedMaterial()->GetColor(), to), 1e-6f);
  EXPECT_LT(Gap(Renderer(b)->sharedMaterial()->GetColor(), to), 1e-6f);
  // The shared asset itself is left for the lamps laid next, which take the theme when laid.
  EXPECT_LT(Gap(engine::RenderAssets::LoadMaterial("ThemeLamp_Mat")->GetColor(), from), 1e-6f);
  ColorSwapComp* late = Lamp("Late");
  EXPECT_LT(Gap(Renderer(late)->sharedMaterial()->GetColor(), to), 1e-6f);
}

TEST_F(ThemeManagerTest, DisabledOrDestroyedComponentsLeaveTheRegistryAndStopTheirSwaps) {
  ThemeManager* m = MakeManager(0.5f);
  TextureSwapComp* block = Block("Block");
  ColorSwapComp* lamp = Lamp("Lamp");
  const auto own = Renderer(block)->sharedMaterialPtr();
  ThemeManager::ChangeTheme();
  Frames(5);
  ASSERT_TRUE(block->is_swaping);

  block->gameObject()->SetActive(false);
  lamp->gameObject()->SetActive(false);
  EXPECT_TRUE(m->texture_swaps.empty());
  EXPECT_TRUE(m->color_swaps.empty());
  EXPECT_FALSE(block->is_swaping);
  EXPECT_EQ(Renderer(block)->sharedMaterialPtr(), own);  // no half blend left on
  const glm::vec4 lampColour = Renderer(lamp)->sharedMaterial()->GetColor();
  Seconds(1.0f);
  EXPECT_EQ(Renderer(lamp)->sharedMaterial()->GetColor(), lampColour);  // its fade stopped too

  // Back on, they register again and take the theme shown now.
  ThemeManager::ChangeTheme();
  block->gameObject()->SetActive(true);
  lamp->gameObject()->SetActive(true);
  EXPECT_EQ(m->texture_swaps.size(), 1u);
  EXPECT_EQ(own->MainTexture(), m->block[2]);
  EXPECT_LT(Gap(Renderer(lamp)->sharedMaterial()->GetColor(), m->color[2].ToVec4()), 1e-6f);

  engine::DestroyImmediate(block->gameObject());
  engine::DestroyImmediate(lamp->gameObject());
  EXPECT_TRUE(m->texture_swaps.empty());
  EXPECT_TRUE(m->color_swaps.empty());
  ThemeManager::ChangeTheme();  // nothing dangling to swap
  Seconds(0.6f);
  EXPECT_EQ(m->theme_index, 0);
}
