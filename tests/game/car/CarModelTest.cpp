// The generated car models and placing the selected car.
#include <cstdio>
#include <fstream>

#include "RunWorld.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;
using namespace cartest;

namespace {
class CarModelTest : public RunWorld {};
}  // namespace

TEST_F(CarModelTest, EveryCatalogueCarHasAModelWithTheAnatomyTheGameUses) {
  std::set<std::string> bodies;
  const auto& cars = Global::Instance()->CarCollectDataList;
  ASSERT_EQ(cars.size(), 17u);
  for (const auto& car : cars) {
    SCOPED_TRACE(car->CarName());
    const std::string path = std::string("Prefab/") + CarClassFolder(static_cast<int>(car->CarType())) + car->CarName();
    GameObject* m = Instantiate(Resources::Load<Prefab>(path));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->transform()->childCount(), 3);
    auto* body = m->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(body && body->sharedMaterial());
    EXPECT_TRUE(body->sharedMaterial()->HasProperty("_Color"));
    // Glass, lamps and trim have a material of their own, which painting leaves alone.
    Transform* bodyT = m->transform()->GetChild(0);
    ASSERT_EQ(bodyT->childCount(), 1);
    auto* trim = bodyT->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(trim && trim->sharedMaterial());
    EXPECT_NE(trim->sharedMaterial(), body->sharedMaterial());
    Transform* fx = m->transform()->GetChild(1);
    ASSERT_GE(fx->childCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>());
    ASSERT_EQ(fx->GetChild(2)->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(fx->GetChild(2)->GetChild(i)->GetChild(0)->gameObject()->GetComponent<ParticleSystem>());
    GameObject* wheels = m->transform()->GetChild(2)->gameObject();
    EXPECT_EQ(wheels->tag, "chelun");
    ASSERT_GE(wheels->transform()->childCount(), 2);
    EXPECT_GT(wheels->transform()->GetChild(0)->localPosition().z, 0.0f);  // the front pair first
    EXPECT_GT(wheels->transform()->GetChild(1)->localPosition().z, 0.0f);
    bodies.insert(Resources::Load<Prefab>(path)->root()["children"][0]["components"][0]["mesh"]["style"]);
    DestroyImmediate(m);
  }
  EXPECT_EQ(bodies.size(), 4u);  // one shape per class
}

namespace {
float Area(const MeshData& m) {
  float a = 0;
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    const glm::vec3 p = m.positions[m.indices[3 * t]], q = m.positions[m.indices[3 * t + 1]],
                    r = m.positions[m.indices[3 * t + 2]];
    a += 0.5f * glm::length(glm::cross(q - p, r - p));
  }
  return a;
}
}  // namespace

// Each car of the catalogue looks like itself: no two share their shape, and every paint colour
// covers most of the car and leaves its lamps and glass as they are.
TEST_F(CarModelTest, EveryCarHasItsOwnShapeAndShowsEachPaintColour) {
  struct Look {
    std::string name, style;
    size_t painted, trimmed;  // triangles of each half: another set of parts changes them
    glm::vec3 size;
    float wheel;
  };
  std::vector<Look> looks;
  Global* g = Global::Instance();
  for (const auto& car : g->CarCollectDataList) {
    SCOPED_TRACE(car->CarName());
    const int type = static_cast<int>(car->CarType());
    const auto prefab = Resources::Load<Prefab>(std::string("Prefab/") + CarClassFolder(type) + car->CarName());
    ASSERT_TRUE(prefab);
    nlohmann::json params = prefab->root()["children"][0]["components"][0]["mesh"];
    ASSERT_EQ(params["part"], "paint");
    MeshData paint, trim, wheel;
    ASSERT_TRUE(BuildMesh("carBody", params, paint));
    params["part"] = "trim";
    ASSERT_TRUE(BuildMesh("carBody", params, trim));
    ASSERT_TRUE(BuildMesh("cylinder", prefab->root()["children"][2]["children"][0]["components"][0]["mesh"], wheel));
    // The painted panels are most of what is seen of the car.
    EXPECT_GT(Area(paint), 1.2f * Area(trim));
    MeshData whole = paint;
    whole.Append(trim);
    looks.push_back({car->CarName(), params["style"], paint.TriangleCount(), trim.TriangleCount(), whole.ComputeBounds().Size(),
                     wheel.ComputeBounds().Size().y});

    // The stored colour k paints the body in entry k of the colour list, and only the body.
    PlayerPrefs::SetInt("curSelectCarType", type);
    const auto* list = CarClassList(type);
    int index = 0;
    while ((*list)[index].get() != car.get()) ++index;
    PlayerPrefs::SetInt("curSelectCar", index);
    for (int k = 1; k <= 4; ++k) {
      car->SetColorId(k);
      CollectPanel::Instance()->SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
      GameObject* placed = g->CurCarObj.Get();
      ASSERT_TRUE(placed);
      Transform* body = placed->transform()->GetChild(0);
      const ColorData c = g->CarColorList[k - 1];
      EXPECT_EQ(body->gameObject()->GetComponent<MeshRenderer>()->material()->GetColor(), glm::vec4(c.r, c.g, c.b, 1.0f)) << k;
      EXPECT_EQ(body->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor(), glm::vec4(1.0f));
    }
  }
  // Cars of one class share the cabin style, the classes each have their own; no two cars share
  // their proportions (length, width, height, wheels), and inside a class their parts differ too.
  auto differ = [](float a, float b) { return std::fabs(a - b) > 0.04f * std::max(a, b); };
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      const Look &a = looks[i], &b = looks[j];
      SCOPED_TRACE(a.name + " and " + b.name);
      const bool sameClass = a.name.substr(0, a.name.find('_')) == b.name.substr(0, b.name.find('_'));
      EXPECT_EQ(sameClass, a.style == b.style);
      const bool shape = differ(a.size.x, b.size.x) || differ(a.size.y, b.size.y) || differ(a.size.z, b.size.z) ||
                         differ(a.wheel, b.wheel);
      const bool parts = a.painted != b.painted || a.trimmed != b.trimmed;
      EXPECT_TRUE(shape && (parts || !sameClass)) << a.painted << "/" << a.trimmed << " " << b.painted << "/" << b.trimmed;
    }
}

TEST_F(CarModelTest, SpawnSelectCarPlacesTheStoredCarUnderCarObjInItsColour) {
  PlayerPrefs::SetInt("curSelectCarType", 3);
  PlayerPrefs::SetInt("curSelectCar", 1);
  Global::Instance()->Car3CollectDataList[1]->SetColorId(3);
  CollectPanel::Instance()->SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
  GameObject* place = GameObject::Find("CarObj");
  ASSERT_EQ(place->transform()->childCount(), 1);  // the earlier car is gone
  GameObject* car = Global::Instance()->CurCarObj.Get();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->transform()->parent(), place->transform());
  EXPECT_NE(car->name.find("Ultimate_02"), std::string::npos);
  EXPECT_NE(car->name.find("(Clone)"), std::string::npos);
  EXPECT_EQ(car->transform()->localPosition(), Vector3(0, 0, -0.09f));
  EXPECT_EQ(car->transform()->localScale(), Vector3(0.8f));
  EXPECT_EQ(Global::Instance()->Chelun.Get(), car->transform()->GetChild(2)->gameObject());
  const ColorData c = Global::Instance()->CarColorList[2];
  auto* body = car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(body->material()->GetColor(), glm::vec4(c.r, c.g, c.b, 1.0f));
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(car->transform()->GetChild(1)->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
  // A class outside 1 to 4 places nothing.
  LogCapture log;
  PlayerPrefs::SetInt("curSelectCarType", 7);
  CollectPanel::Instance()->SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
  EXPECT_TRUE(log.Contains("错误！！！选择生成的车不可能为空"));
}

#ifdef CARGEN_EXE
// A catalogue car the generator has no model for stops the build, names the car, and leaves no
// half-written set of models behind.
TEST(CarGen, ACatalogueCarWithoutAModelFailsTheBuildByName) {
  namespace fs = std::filesystem;
  struct Case {
    const char* car;       // the odd record
    const char* expected;  // what stderr says about it
  };
  const Case cases[] = {
      {R"({"carType": "Normal", "carName": "Normal_99"})", "catalogue car \"Normal_99\" (Normal) has no model"},
      {R"({"carType": "Racer", "carName": "Normal_02"})", "catalogue car \"Normal_02\" has the unknown class \"Racer\""},
      {R"({"carType": "VIP", "carName": "Normal_02"})", "\"Normal_02\" is VIP in the catalogue but its model is Normal"},
      {R"({"carType": "Normal"})", "catalogue car \"\" (Normal) has no model"},
  };
  const fs::path dir = fs::temp_directory_path() / ("skid_cargen_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "cars.json") << "[{\"carType\": \"Normal\", \"carName\": \"Normal_01\"}, " << c.car << "]";
    const std::string cmd = std::string("\"") + CARGEN_EXE + "\" \"" + (dir / "cars.json").string() + "\" \"" +
                            (dir / "out").string() + "\" \"" + (dir / "stamp").string() + "\" 2> \"" +
                            (dir / "err.txt").string() + "\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "out" / "Prefab" / "CARS1" / "Normal_01.prefab.json"));
    EXPECT_FALSE(fs::exists(dir / "stamp"));
  }
  // The same file without the odd record builds.
  std::ofstream(dir / "cars.json") << "[{\"carType\": \"Normal\", \"carName\": \"Normal_01\"}]";
  const std::string ok = std::string("\"") + CARGEN_EXE + "\" \"" + (dir / "cars.json").string() + "\" \"" +
                         (dir / "out").string() + "\" \"" + (dir / "stamp").string() + "\"";
  EXPECT_EQ(std::system(ok.c_str()), 0);
  EXPECT_TRUE(fs::exists(dir / "out" / "Prefab" / "CARS1" / "Normal_01.prefab.json"));
  fs::remove_all(dir);
}
#endif
