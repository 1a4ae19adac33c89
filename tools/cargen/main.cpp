// cargen: writes one car model prefab per car of the catalogue, and the paint material.
//   cargen <CarCollectJson.json> <asset dir> <stamp file>
// A model's children are used by position: 0 the painted body, 1 the effects (0 boost flame,
// 1 and 2 start effects, 2 holding two exhaust puffs, 3 the running trail), 2 the wheel group
// tagged "chelun" whose children 0 and 1 are the steered front wheels.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.hpp"
#include "engine/render/MeshBuilders.hpp"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {


// One look per class: the cabin style and the proportions; cars of a class differ a little in
// length, stance and wheels so a row in the showroom does not look copied.
struct ClassLook {
  const char* type;
  const char* folder;
  const char* style;
  float length, width, height, wheelRadius, wheelWidth;
};
constexpr ClassLook kLooks[] = {
    {"Normal", "CARS1", "hatch", 0.46f, 0.24f, 0.18f, 0.055f, 0.04f},
    {"Classic", "CARS2", "coupe", 0.52f, 0.25f, 0.16f, 0.058f, 0.042f},
    {"Ultimate", "CARS3", "super", 0.55f, 0.27f, 0.13f, 0.06f, 0.05f},
    {"VIP", "CARSVIP", "pickup", 0.56f, 0.27f, 0.19f, 0.066f, 0.05f},
};

ordered_json Vec(float x, float y, float z) { return ordered_json::array({x, y, z}); }

ordered_json Emitter(const std::string& name, ordered_json ps, ordered_json pos, ordered_json rot) {
  ps["type"] = "ParticleSystem";
  ps["playOnAwake"] = false;
  return {{"name", name}, {"transform", {{"position", pos}, {"rotation", rot}}}, {"components", {ps}}};
}

ordered_json CarPrefab(const std::string& name, const ClassLook& look, int variant) {
  const float k = 1.0f + 0.03f * static_cast<float>(variant % 3) - 0.02f * static_cast<float>(variant / 3);
  engine::CarParams p;
  p.length = look.length * k;
  p.width = look.width;
  p.height = look.height * (1.0f + 0.04f * static_cast<float>(variant % 2));
  p.wheelRadius = look.wheelRadius * (1.0f + 0.05f * static_cast<float>(variant % 2));
  p.wheelWidth = look.wheelWidth;
  ordered_json mesh = {{"builder", "carBody"}, {"length", p.length}, {"width", p.width},
                       {"height", p.height}, {"style", look.style}, {"wheelRadius", p.wheelRadius},
                       {"wheelWidth", p.wheelWidth}};
  ordered_json body = {{"name", "Body"},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", "CarPaint_Mat"}}}}};

  const float rear = -p.length / 2;
  ordered_json flame = Emitter("BoostFlame",
                               {{"looping", true}, {"startLifetime", {0.12, 0.22}}, {"startSpeed", {1.5, 2.5}},
                                {"startSize", {0.05, 0.09}}, {"rateOverTime", 90}, {"startColor", {1.0, 0.55, 0.15, 1.0}},
                                {"colorOverLifetime", {{1.0, 0.9, 0.5, 1.0}, {1.0, 0.3, 0.05, 0.0}}},
                                {"shape", {{"type", "cone"}, {"angle", 8}}}, {"blend", "additive"}},
                               Vec(0, p.height * 0.35f, rear), Vec(0, 180, 0));
  ordered_json glow = Emitter("StartGlow",
                              {{"looping", false}, {"duration", 1.0}, {"startLifetime", 0.5}, {"startSpeed", {0.2, 0.6}},
                               {"startSize", {0.08, 0.14}}, {"rateOverTime", 0}, {"bursts", {{{"time", 0}, {"count", 24}}}},
                               {"startColor", {0.6, 0.9, 1.0, 1.0}}, {"shape", {{"type", "sphere"}, {"radius", 0.15}}}},
                              Vec(0, 0.05f, 0), Vec(0, 0, 0));
  auto puff = [&](const char* side, float x) {
    ordered_json smoke = Emitter("Smoke",
                                 {{"looping", true}, {"startLifetime", {0.3, 0.6}}, {"startSpeed", {0.2, 0.5}},
                                  {"startSize", {0.04, 0.08}}, {"rateOverTime", 30}, {"startColor", {0.7, 0.7, 0.75, 0.6}},
                                  {"blend", "alpha"}, {"shape", {{"type", "cone"}, {"angle", 20}}}},
                                 Vec(0, 0, 0), Vec(0, 0, 0));
    return ordered_json{{"name", side}, {"transform", {{"position", Vec(x, p.height * 0.25f, rear)}, {"rotation", Vec(0, 180, 0)}}},
                        {"children", {smoke}}};
  };
  ordered_json exhaust = Emitter("StartExhaust",
                                 {{"looping", false}, {"duration", 1.0}, {"startLifetime", 0.4}, {"rateOverTime", 0},
                                  {"bursts", {{{"time", 0}, {"count", 8}}}}, {"startSize", 0.06}},
                                 Vec(0, 0, 0), Vec(0, 0, 0));
  exhaust["children"] = {puff("PipeL", -p.width * 0.25f), puff("PipeR", p.width * 0.25f)};
  ordered_json trail = Emitter("RunTrail",
                               {{"looping", true}, {"startLifetime", 0.3}, {"startSpeed", 0.1}, {"startSize", 0.03},
                                {"rateOverTime", 20}, {"startColor", {1.0, 1.0, 1.0, 0.5}}},
                               Vec(0, 0.02f, rear), Vec(0, 180, 0));
  ordered_json effects = {{"name", "Effects"}, {"children", {flame, glow, exhaust, trail}}};

  ordered_json wheels = {{"name", "Wheels"}, {"tag", "chelun"}, {"children", ordered_json::array()}};
  const char* wheelNames[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    glm::vec3 c = engine::CarWheelCentre(p, i);
    ordered_json tyre = {{"builder", "cylinder"}, {"radius", p.wheelRadius}, {"height", p.wheelWidth},
                         {"segments", 12}, {"axis", "x"}, {"color", {0.08, 0.08, 0.09, 1.0}}};
    wheels["children"].push_back({{"name", wheelNames[i]},
                                  {"transform", {{"position", Vec(c.x, c.y, c.z)}}},
                                  {"components", {{{"type", "MeshRenderer"}, {"mesh", tyre}, {"material", "CarTyre_Mat"}}}}});
  }
  return {{"name", name}, {"children", {body, effects, wheels}}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cargen <CarCollectJson.json> <asset dir> <stamp file>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  if (catalogue.is_discarded() || !catalogue.is_array()) {
    std::fprintf(stderr, "cargen: %s is not a JSON array of cars\n", argv[1]);
    return 1;
  }
  const fs::path assets = argv[2];
  bool ok = true;
  int variant[4] = {0, 0, 0, 0};
  int written = 0;
  for (const auto& car : catalogue) {
    const std::string type = car.value("carType", "");
    const std::string name = car.value("carName", "");
    int cls = -1;
    for (int i = 0; i < 4; ++i)
      if (type == kLooks[i].type) cls = i;
    if (cls < 0 || name.empty()) {
      std::fprintf(stderr, "cargen: skipping a car without a known class or name (%s/%s)\n", type.c_str(), name.c_str());
      continue;
    }
    ordered_json prefab = CarPrefab(name, kLooks[cls], variant[cls]++);
    ok &= engine::WriteFileIfChanged((assets / "Prefab" / kLooks[cls].folder / (name + ".prefab.json")).string(), prefab.dump(1) + "\n");
    ++written;
  }
  ordered_json paint = {{"shader", "Lit"}, {"blend", "opaque"}, {"_Color", {1.0, 1.0, 1.0, 1.0}}};
  ok &= engine::WriteFileIfChanged((assets / "Materials" / "CarPaint_Mat.json").string(), paint.dump(1) + "\n");
  ordered_json tyre = {{"shader", "Lit"}, {"blend", "opaque"}, {"_Color", {1.0, 1.0, 1.0, 1.0}}};
  ok &= engine::WriteFileIfChanged((assets / "Materials" / "CarTyre_Mat.json").string(), tyre.dump(1) + "\n");
  if (!ok) {
    std::fprintf(stderr, "cargen: could not write below %s\n", argv[2]);
    return 1;
  }
  std::ofstream(argv[3]) << written << " cars\n";
  return 0;
}
