// The generated car models and placing the selected car.
#include "RunWorld.hpp"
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
