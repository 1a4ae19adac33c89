// cargen: writes one car model prefab per car of the catalogue, and the paint material.
//   cargen <CarCollectJson.json> <asset dir> <stamp file>
// A model's children are used by position: 0 the painted body (its child holds the glass, lamps
// and trim, which paint does not tint), 1 the effects (0 boost flame,
// 1 and 2 start effects, 2 holding two exhaust puffs, 3 the running trail), 2 the wheel group
// tagged "chelun" whose children 0 and 1 are the steered front wheels.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../common/CompactJson.hpp"
#include "engine/core/Files.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "Models.hpp"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

using cargen::CarModel;
using cargen::ClassLook;

// Gives an empty string for a record that is not an object, a missing key or a value that is not a
// string. No class or model has an empty name, so such records end up in the error count in main.
std::string Text(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return "";
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

ordered_json Vec(float x, float y, float z) { return ordered_json::array({x, y, z}); }

// Wraps particle settings in a node. The settings are taken by value and the two keys are set
// last, so they win over whatever the caller passed; with playOnAwake false, even the looping
// emitters wait to be started.
ordered_json Emitter(const std::string& name, ordered_json ps, ordered_json pos, ordered_json rot) {
  ps["type"] = "ParticleSystem";
  ps["playOnAwake"] = false;
  return {{"name", name}, {"transform", {{"position", pos}, {"rotation", rot}}}, {"components", {ps}}};
}

// Builds the whole node tree of one car. The sizes are copied into CarParams because
// CarWheelCentre works from that, so body mesh and wheel positions come from the same numbers. The
// order of the children is part of the format.
ordered_json CarPrefab(const CarModel& m, const ClassLook& look) {
  engine::CarParams p;
  p.length = m.length;
  p.width = m.width;
  p.height = m.height;
  p.wheelRadius = m.wheelRadius;
  p.wheelWidth = m.wheelWidth;
  // Both body parts are built from this one description, so paint and trim agree in every measure;
  // they differ only in the part key added below.
  ordered_json mesh = {{"builder", "carBody"}, {"length", p.length},     {"width", p.width},
                       {"height", p.height},   {"style", look.style},   {"wheelRadius", p.wheelRadius},
                       {"wheelWidth", p.wheelWidth}, {"cabinShift", m.cabinShift}, {"cabinStretch", m.cabinStretch},
                       {"spoiler", m.spoiler}, {"lights", m.lights},    {"roof", m.roof},
                       {"bonnetScoop", m.bonnetScoop}, {"stripes", m.stripes}, {"skirts", m.skirts},
                       {"flares", m.flares},   {"bullBar", m.bullBar},  {"bedCover", m.bedCover}};
  // The painted panels are the body's own mesh, so painting tints them alone; glass, lamps and
  // trim hang below it with a material of their own.
  ordered_json paintMesh = mesh, trimMesh = mesh;
  paintMesh["part"] = "paint";
  trimMesh["part"] = "trim";
  ordered_json trim = {{"name", "Trim"},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", trimMesh}, {"material", "CarTrim_Mat"}}}}};
  ordered_json body = {{"name", "Body"},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", paintMesh}, {"material", "CarPaint_Mat"}}}},
                       {"children", {trim}}};

  // The body is centred on the origin, so the rear lies half a length back on z: a car 0.44 long
  // gives -0.22. Flame, pipes and trail sit there, turned 180 degrees about y.
  const float rear = -p.length / 2;
  // At 90 particles a second living at most 0.22 s, about 20 are alive at once.
  ordered_json flame = Emitter("BoostFlame",
                               {{"looping", true}, {"startLifetime", {0.12, 0.22}}, {"startSpeed", {1.5, 2.5}},
                                {"startSize", {0.05, 0.09}}, {"rateOverTime", 90}, {"startColor", {1.0, 0.55, 0.15, 1.0}},
                                {"colorOverLifetime", {{1.0, 0.9, 0.5, 1.0}, {1.0, 0.3, 0.05, 0.0}}},
                                {"shape", {{"type", "cone"}, {"angle", 8}}}, {"blend", "additive"}},
                               Vec(0, p.height * 0.35f, rear), Vec(0, 180, 0));
  // The rate is 0, so the burst of 24 at time 0 is all this emitter gives per run.
  ordered_json glow = Emitter("StartGlow",
                              {{"looping", false}, {"duration", 1.0}, {"startLifetime", 0.5}, {"startSpeed", {0.2, 0.6}},
                               {"startSize", {0.08, 0.14}}, {"rateOverTime", 0}, {"bursts", {{{"time", 0}, {"count", 24}}}},
                               {"startColor", {0.6, 0.9, 1.0, 1.0}}, {"shape", {{"type", "sphere"}, {"radius", 0.15}}}},
                              Vec(0, 0.05f, 0), Vec(0, 0, 0));
  // The outer node carries the pipe's place and direction, and the smoke emitter sits at its
  // origin. A car 0.235 wide has its pipes at x = -0.05875 and 0.05875.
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
  // The pipes hang below the exhaust emitter and not beside it, so the effects list keeps four
  // entries and the trail stays at index 3.
  exhaust["children"] = {puff("PipeL", -p.width * 0.25f), puff("PipeR", p.width * 0.25f)};
  ordered_json trail = Emitter("RunTrail",
                               {{"looping", true}, {"startLifetime", 0.3}, {"startSpeed", 0.1}, {"startSize", 0.03},
                                {"rateOverTime", 20}, {"startColor", {1.0, 1.0, 1.0, 0.5}}},
                               Vec(0, 0.02f, rear), Vec(0, 180, 0));
  ordered_json effects = {{"name", "Effects"}, {"children", {flame, glow, exhaust, trail}}};

  ordered_json wheels = {{"name", "Wheels"}, {"tag", "chelun"}, {"children", ordered_json::array()}};
  // The name at i labels the centre that CarWheelCentre returns for the same i, so the two orders
  // must agree. The front pair comes first because it is found by position.
  const char* wheelNames[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    glm::vec3 c = engine::CarWheelCentre(p, i);
    // The cylinder lies along x, the axle direction, so its height is the width of the tyre.
    ordered_json tyre = {{"builder", "cylinder"}, {"radius", p.wheelRadius}, {"height", p.wheelWidth},
                         {"segments", m.wheelSegments}, {"axis", "x"}, {"color", {0.08, 0.08, 0.09, 1.0}}};
    // The rim is 1.1 times as wide as the tyre, so it stands out on both sides and its faces do
    // not coincide with the tyre's: for a width of 0.038 by 0.0019 each side. Its smaller circle
    // needs fewer segments: 10 become 6, 12 become 7, 14 become 8.
    ordered_json hub = {{"builder", "cylinder"}, {"radius", p.wheelRadius * 0.58f}, {"height", p.wheelWidth * 1.1f},
                        {"segments", m.wheelSegments / 2 + 1}, {"axis", "x"},
                        {"color", {m.rim[0], m.rim[1], m.rim[2], 1.0f}}};
    // Tyre and rim turn together and share a material: one mesh, one draw.
    ordered_json wheel = {{"builder", "parts"}, {"parts", {tyre, hub}}};
    // The centre goes on the node and not into the mesh, so the wheel can turn and steer about its
    // own middle.
    wheels["children"].push_back({{"name", wheelNames[i]},
                                  {"transform", {{"position", Vec(c.x, c.y, c.z)}}},
                                  {"components", {{{"type", "MeshRenderer"}, {"mesh", wheel}, {"material", "CarTyre_Mat"}}}}});
  }
  return {{"name", m.name}, {"children", {body, effects, wheels}}};
}

}  // namespace

// Returns 2 for wrong usage and 1 for a bad catalogue, a car without a usable model or a failed
// write. The run has two passes: the first only checks and collects, the second writes.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cargen <CarCollectJson.json> <asset dir> <stamp file>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  // Parsing without exceptions turns a file that could not be opened into a discarded value as
  // well, so a missing and a malformed catalogue meet the same check.
  nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  if (catalogue.is_discarded() || !catalogue.is_array()) {
    std::fprintf(stderr, "cargen: %s is not a JSON array of cars\n", argv[1]);
    return 1;
  }
  const fs::path assets = argv[2];
  // Every catalogue car must have its model: the showroom pairs models with catalogue records by
  // position, so a gap would be found only by a player. Report them all, write nothing.
  std::vector<std::pair<const CarModel*, const ClassLook*>> cars;
  int missing = 0;
  for (const auto& car : catalogue) {
    const std::string type = Text(car, "carType"), name = Text(car, "carName");
    const ClassLook* look = cargen::FindClass(type);
    const CarModel* model = cargen::FindModel(name);
    // The tests go from class to model to agreement, so each car gets one message. Normal_01
    // listed as VIP passes the first two, since both names exist, and is caught by the third.
    if (!look) {
      std::fprintf(stderr, "cargen: catalogue car \"%s\" has the unknown class \"%s\" (Normal, Classic, Ultimate or VIP)\n",
                   name.c_str(), type.c_str());
      ++missing;
    } else if (!model) {
      std::fprintf(stderr, "cargen: catalogue car \"%s\" (%s) has no model: describe it in tools/cargen/Models.cpp\n",
                   name.c_str(), type.c_str());
      ++missing;
    } else if (type != model->type) {
      std::fprintf(stderr, "cargen: catalogue car \"%s\" is %s in the catalogue but its model is %s\n", name.c_str(),
                   type.c_str(), model->type);
      ++missing;
    } else {
      // The pointers refer to the constant tables in Models.cpp and stay valid for the whole run.
      // A car listed twice is kept twice, so it is written twice to the same path and counted
      // twice.
      cars.emplace_back(model, look);
    }
  }
  if (missing) {
    std::fprintf(stderr, "cargen: %d catalogue car(s) without a model in %s\n", missing, argv[1]);
    return 1;
  }
  bool ok = true;
  for (const auto& [model, look] : cars) {
    ordered_json prefab = CarPrefab(*model, *look);
    // The &= still makes the call after an earlier failure, so one unwritable file does not stop
    // the rest. Normal_01 goes to Prefab/CARS1/Normal_01.prefab.json.
    ok &= engine::WriteFileIfChanged((assets / "Prefab" / look->folder / (std::string(model->name) + ".prefab.json")).string(),
                                     tools::CompactJson(prefab));
  }
  const int written = static_cast<int>(cars.size());
  ordered_json paint = {{"shader", "Lit"}, {"blend", "opaque"}, {"_Color", {1.0, 1.0, 1.0, 1.0}}};
  ok &= engine::WriteFileIfChanged((assets / "Materials" / "CarPaint_Mat.json").string(), tools::CompactJson(paint));
  ordered_json tyre = {{"shader", "Lit"}, {"blend", "opaque"}, {"_Color", {1.0, 1.0, 1.0, 1.0}}};
  ok &= engine::WriteFileIfChanged((assets / "Materials" / "CarTyre_Mat.json").string(), tools::CompactJson(tyre));
  // Trim has the same settings as the tyres but needs a file of its own, because CarPrefab refers
  // to it by a separate name.
  ok &= engine::WriteFileIfChanged((assets / "Materials" / "CarTrim_Mat.json").string(), tools::CompactJson(tyre));
  if (!ok) {
    std::fprintf(stderr, "cargen: could not write below %s\n", argv[2]);
    return 1;
  }
  // Written last and only when every write succeeded, so a failed run does not renew the stamp.
  // Unlike the assets it is rewritten even when nothing changed.
  std::ofstream(argv[3]) << written << " cars\n";
  return 0;
}
