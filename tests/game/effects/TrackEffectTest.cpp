// The scheme change on the shared track materials, the start-up reset and the combo flash.
#include "effects/TrackEffect.hpp"

#include "EffectsFixture.hpp"
#include "effects/QiDianEffect.hpp"

using engine::Material;
using engine::RenderAssets;

namespace {
// Each test starts with a new TrackEffect on its own game object, one frame old. The materials
// themselves are shared through RenderAssets, so a test sees what the component changed by loading
// the same material by name.
class TrackEffectTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    effect = engine::GameObject::Create("TrackEffect")->AddComponent<TrackEffect>();
    Frames(1);  // Start: the colour lists and the scheme-0 textures
  }
  // Look("Curve90", 2) loads "Textures/Curve90_2". The tests compare the returned pointers, so
  // they need LoadTexture to give the same object each time it is asked for the same path.
  static std::shared_ptr<engine::Texture> Look(const std::string& look, int id) {
    return RenderAssets::LoadTexture("Textures/" + look + "_" + std::to_string(id));
  }
  TrackEffect* effect = nullptr;
};

// The nine cross-faded materials and the look each table draws from.
const struct Faded {
  const char* material;
  // First part of the texture name, to which Look adds the scheme number: Road with scheme 3 is
  // "Textures/Road_3".
  const char* look;
} kFaded[] = {{"qidian_TextureMat", "StartLine"},       {"qidian_dimian_TextureMat", "StartGround"},
              {"curve90_TextureMat", "Curve90"},        {"curve180_TextureMat", "Curve180"},
              {"curve270_TextureMat", "Curve270"},      {"curve270_Texturedimain_Mat", "Curve270Ground"},
              {"saiDao_TextureMat", "Road"},            {"Zhuzi_TextureMat", "Pillar"},
              {"Tongzi_TextureMat", "Barrel"}};
}  // namespace

// Comparing the component's material with the loaded one by pointer shows that it holds the shared
// material and not a copy, which is what lets a change reach the track.
TEST_F(TrackEffectTest, SharesTheTrackMaterialsAndStartsOnSchemeZeroWithoutTouchingTheBarrels) {
  EXPECT_EQ(TrackEffect::Instance(), effect);
  EXPECT_EQ(effect->curve90_TextureMat, RenderAssets::LoadMaterial("curve90_TextureMat"));
  // The schemes' light and ground colours, as the palette gives them (0 to 255).
  const int light[4][3] = {{13, 255, 246}, {0, 168, 40}, {173, 61, 255}, {219, 104, 1}};
  const int plane[4][3] = {{12, 28, 32}, {12, 32, 28}, {24, 8, 36}, {32, 16, 12}};
  ASSERT_EQ(effect->languangColorList.size(), 4u);
  ASSERT_EQ(effect->planeColorList.size(), 4u);
  for (int id = 0; id < 4; ++id) {
    // The tolerance absorbs float rounding but still tells neighbouring palette steps apart, since
    // 1/255 is about 0.004.
    EXPECT_LT(Gap(V(effect->languangColorList[id]), V(engine::Color::From255(light[id][0], light[id][1], light[id][2]))),
              1e-6f) << id;
    EXPECT_LT(Gap(V(effect->planeColorList[id]), V(engine::Color::From255(plane[id][0], plane[id][1], plane[id][2]))),
              1e-6f) << id;
  }

  auto barrels = RenderAssets::LoadMaterial("Tongzi_TextureMat");
  // The barrels are put on scheme 2 and the 180-degree curve on scheme 3 so that the reset has
  // something to undo. The curve must go back to 0, while the barrels must keep 2.
  barrels->SetMainTexture(Look("Barrel", 2));
  RenderAssets::LoadMaterial("curve180_TextureMat")->SetMainTexture(Look("Curve180", 3));
  effect->OnResetTrackColorMethod(0);
  EXPECT_EQ(RenderAssets::LoadMaterial("curve180_TextureMat")->MainTexture(), Look("Curve180", 0));
  EXPECT_EQ(RenderAssets::LoadMaterial("jiguang_TextureMat")->MainTexture(), Look("Laser", 0));
  EXPECT_EQ(barrels->MainTexture(), Look("Barrel", 2));
}

TEST_F(TrackEffectTest, SchemeChangeFadesColoursAndCrossFadesEveryTexturedPartInOneSecond) {
  // The component starts on scheme 0, so this order makes each pass a real change, including the
  // last one from 3 back to 0.
  for (int id : {2, 1, 3, 0}) {
    SCOPED_TRACE(id);
    effect->OnChangeTrackColor(id);
    EXPECT_TRUE(effect->isFromToType);
    EXPECT_EQ(effect->jiguang_TextureMat->MainTexture(), Look("Laser", id));  // at once
    for (const Faded& f : kFaded) {
      auto m = RenderAssets::LoadMaterial(f.material);
      EXPECT_EQ(m->GetTexture("_SubTex"), Look(f.look, id)) << f.material;
      // The previous pass left the mix at 1, so a value near 0 shows that the change restarts it.
      EXPECT_LT(m->GetFloat("_MixValue"), 0.1f) << f.material;
    }
    Seconds(0.5f);
    // A straight ramp over one second would stand at about 0.5 here. Asking for more than that,
    // but less than 1, pins a curve that runs ahead early and slows towards its end.
    const float half = effect->curve90_TextureMat->GetFloat("_MixValue");
    EXPECT_GT(half, 0.5f);  // the value chases 1
    EXPECT_LT(half, 1.0f);
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second fade, so the end values can be checked
    // exactly.
    Seconds(0.6f);
    for (const Faded& f : kFaded) {
      auto m = RenderAssets::LoadMaterial(f.material);
      EXPECT_FLOAT_EQ(m->GetFloat("_MixValue"), 1.0f) << f.material;
      EXPECT_EQ(m->MainTexture(), Look(f.look, 0)) << f.material << ": the scheme-0 look stays underneath";
    }
    EXPECT_EQ(effect->PlaneColorMat->GetColor(), V(effect->planeColorList[id]));
    EXPECT_EQ(effect->zhuziguang_Mat->GetColor(), V(effect->languangColorList[id]));
    EXPECT_EQ(effect->numColorMat->GetColor(), V(effect->languangColorList[id]));
  }
}

// Asking for the scheme already on show must not be skipped. The mix drops from 1 to near 0 and
// runs the whole fade again, finished by 0.3 + 0.9 = 1.2 s.
TEST_F(TrackEffectTest, TheSchemeAlreadyShownFadesAgainFromTheSchemeZeroLook) {
  effect->OnChangeTrackColor(1);
  Seconds(1.2f);
  ASSERT_FLOAT_EQ(effect->saiDao_TextureMat->GetFloat("_MixValue"), 1.0f);
  effect->OnChangeTrackColor(1);
  EXPECT_LT(effect->saiDao_TextureMat->GetFloat("_MixValue"), 0.1f);
  Seconds(0.3f);
  EXPECT_LT(effect->saiDao_TextureMat->GetFloat("_MixValue"), 1.0f);
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(effect->saiDao_TextureMat->GetFloat("_MixValue"), 1.0f);
}

// The flash must read CurColorId when it turns at white and not when it starts. The id goes from 0
// to 2 in between, so a value saved at the start would bring back the light of scheme 0.
TEST_F(TrackEffectTest, ComboFlashReturnsToTheSchemeShownWhenWhiteIsReached) {
  Global* g = Global::Instance();
  const glm::vec4 white(1.0f);
  g->CurColorId = 0;
  effect->OnComboBreathEffect();
  Seconds(0.3f);
  g->CurColorId = 2;  // a scheme change's caller wrote it before the white was reached
  // Smallest distance from white seen so far. It is sampled every frame because white lasts for a
  // moment only.
  float whitest = 1.0f;
  // At 60 frames a second these 15 frames run from 0.3 s to 0.55 s, across the turn at 0.5 s.
  for (int f = 0; f < 15; ++f) {
    Frames(1);
    whitest = std::min(whitest, Gap(effect->zhuziguang_Mat->GetColor(), white));
  }
  EXPECT_LT(whitest, 1e-5f);
  Seconds(1.1f);
  EXPECT_EQ(effect->zhuziguang_Mat->GetColor(), V(effect->languangColorList[2]));
}

TEST_F(TrackEffectTest, SchemeChangeDuringAFlashStopsItAndItsOwnFadeTakesOver) {
  Global* g = Global::Instance();
  g->CurColorId = 0;
  effect->OnComboBreathEffect();
  Seconds(0.2f);
  // CurColorId is still 0 during this call, so the fade has to take its target from the argument.
  effect->OnChangeTrackColor(3);
  g->CurColorId = 3;
  // The flash would have turned to white at 0.5 s and back to the light by 1.5 s; the change's
  // fade reaches the new light at 1 s and nothing moves it after.
  Seconds(1.1f);
  EXPECT_EQ(effect->zhuziguang_Mat->GetColor(), V(effect->languangColorList[3]));
  Seconds(1.0f);
  EXPECT_EQ(effect->zhuziguang_Mat->GetColor(), V(effect->languangColorList[3]));
}

// The change also reaches the start line's own component, which therefore has to exist and have
// run a frame before the call.
TEST_F(TrackEffectTest, SchemeChangeResetsTheStartLineAndKeepsItBreathingUntilTheNextChange) {
  auto* q = engine::GameObject::Create("QiDianEffect")->AddComponent<QiDianEffect>();
  Frames(1);
  effect->OnChangeTrackColor(2);
  EXPECT_EQ(q->dabai->GetColor(), V(q->dabaiColorList[2]));
  EXPECT_EQ(q->languang_b->GetColor(), V(q->languang_b_ColorList[4]));
  // languang_c has two entries for a scheme, the dim one at twice the id and the bright one after
  // it: scheme 2 uses 4 and 5.
  const glm::vec4 dim = V(q->languang_c_colorList[4]), bright = V(q->languang_c_colorList[5]);
  EXPECT_LT(Gap(q->languang_c->GetColor(), dim), 0.02f);
  // Swings with 3 s each way for as long as no change comes.
  for (int swing = 0; swing < 4; ++swing) {
    float closest = 1.0f;
    // 183 frames are the 180 of a 3 s swing at 60 frames a second plus three to spare. Even swings
    // must reach the bright end and odd ones the dim end.
    for (int f = 0; f < 183; ++f) {
      Frames(1);
      closest = std::min(closest, Gap(q->languang_c->GetColor(), swing % 2 == 0 ? bright : dim));
    }
    EXPECT_LT(closest, 1e-5f) << "swing " << swing;
  }
  effect->OnChangeTrackColor(0);
  // The old swing has to stop here, or it would pull the colour away from the dim entry of scheme
  // 0.
  EXPECT_LT(Gap(q->languang_c->GetColor(), V(q->languang_c_colorList[0])), 0.02f);
}

// The colour lists have four entries, so 7 has to be replaced before it is used as an index.
TEST_F(TrackEffectTest, AnIdOutsideTheSchemesIsLoggedAndShownAsSchemeZero) {
  engine::LogCapture log;
  effect->OnChangeTrackColor(7);
  EXPECT_TRUE(log.Contains("track colour 7"));
  Seconds(1.1f);
  EXPECT_EQ(effect->zhuziguang_Mat->GetColor(), V(effect->languangColorList[0]));
}
