#include "collection/CollectPanel.hpp"

#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "track/ObjTags.hpp"
#include "track/ResMgr.hpp"

using namespace engine;

namespace {
const std::vector<std::shared_ptr<CarData>>* ClassList(int type) {
  Global* g = Global::Instance();
  switch (type) {
    case 1: return &g->Car1CollectDataList;
    case 2: return &g->Car2CollectDataList;
    case 3: return &g->Car3CollectDataList;
    case 4: return &g->CarVIPCollectDataList;
    default: return nullptr;
  }
}

void Paint(GameObject* car, int colorId) {
  auto& colours = Global::Instance()->CarColorList;
  if (colorId < 1 || colorId > static_cast<int>(colours.size()) || car->transform()->childCount() < 1) return;
  auto* r = car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
  if (!r || !r->sharedMaterial()) return;
  const ColorData& c = colours[colorId - 1];
  r->material()->SetColor(glm::vec4(c.r, c.g, c.b, 1.0f));
}
}  // namespace

const char* CarClassFolder(int carType) {
  switch (carType) {
    case 1: return "CARS1/";
    case 2: return "CARS2/";
    case 3: return "CARS3/";
    case 4: return "CARSVIP/";
    default: return "";
  }
}

void CollectPanel::Awake() {
  Screen::Awake();
  if (!settlementCamera) settlementCamera = GameObject::FindWithTag("SettlementCamera");
}

void CollectPanel::SpawnSelectCar(Global::SpawnSelectCarPlace place) {
  using Place = Global::SpawnSelectCarPlace;
  GameObject* carPlace = GameObject::Find("CarObj");
  GameObject* cam = settlementCamera.Get();
  if (!cam) cam = GameObject::FindWithTag("SettlementCamera");
  if (place == Place::CarObj && carPlace) {
    Transform* t = carPlace->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
      GameObject* c = t->GetChild(i)->gameObject();
      if (c->name.find("(Clone)") != std::string::npos) DestroyImmediate(c);
    }
  } else if (place == Place::SettlementCamera && cam) {
    Transform* t = cam->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) DestroyImmediate(t->GetChild(i)->gameObject());
  }

  const int type = PlayerPrefs::GetInt(PrefsTags::curSelectCarType);
  const int index = PlayerPrefs::GetInt(PrefsTags::curSelectCar);
  const auto* list = ClassList(type);
  GameObject* car = nullptr;
  int colorId = 0;
  if (list && index >= 0 && index < static_cast<int>(list->size())) {
    const CarData& data = *(*list)[index];
    colorId = data.ColorId();
    car = ResMgr::Instance()->LoadModel(std::string(CarClassFolder(type)) + data.CarName());
  }
  if (!car) {
    Debug::Log("错误！！！选择生成的车不可能为空");
    return;
  }
  Transform* ct = car->transform();
  if (place == Place::CarObj) {
    ct->SetParent(carPlace ? carPlace->transform() : nullptr, false);
    ct->SetLocalPosition(Vector3(0.0f, 0.0f, -0.09f));
    ct->SetLocalScale(Vector3(0.8f));
    Global::Instance()->CurCarObj = car;
    if (ct->childCount() > 1) {
      Transform* fx = ct->GetChild(1);
      for (int i = 0; i < 4 && i < fx->childCount(); ++i)
        if (auto* p = fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) p->Stop();
    }
    GameObject* wheels = ct->childCount() > 2 ? ct->GetChild(2)->gameObject() : nullptr;
    Global::Instance()->Chelun = (wheels && wheels->CompareTag(ObjTags::chelun)) ? wheels : nullptr;
  } else {
    ct->SetParent(cam ? cam->transform() : nullptr, false);
    ct->SetLocalPosition(settlementCarPos);
    ct->SetLocalScale(settlementCarScale);
    ct->SetLocalEulerAngles(settlementCarRot);
    if (ct->childCount() > 1) ct->GetChild(1)->gameObject()->SetActive(false);
  }
  if (colorId > 0)
    Paint(car, colorId);
  else
    Debug::Log("错误！！！错误的颜色id:" + std::to_string(colorId));
}

void CollectPanel::OnGetDailySignCarAndShowIt() {
  Global* g = Global::Instance();
  std::shared_ptr<CarData> award;
  for (const auto& car : g->CarCollectDataList)
    if (car && car->UnlockType() == UnlockType::dailySign && car->IsGet() != 1) {
      award = car;
      break;
    }
  if (!award) return;
  award->SetIsGet(1);
  if (const auto* list = ClassList(static_cast<int>(award->CarType())))
    for (const auto& car : *list)
      if (car && car->UnlockType() == UnlockType::dailySign) {
        car->SetIsGet(1);
        break;
      }
  Debug::Log("CollectPanel: the car collection screen does not exist yet; the sign-in car " + award->CarName() +
             " is the player's");
  // The screen would save the catalogue when it closes; with no screen it is saved now.
  if (AudioManager* a = AudioManager::Instance()) a->SaveCarCollectJsonData();
}
