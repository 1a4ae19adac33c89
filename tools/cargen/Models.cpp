// Four classes with a cabin style each: small hatchbacks, long-bonnet coupes, low wedges and big
// pickups. Inside a class no two cars share their proportions and details.
#include "Models.hpp"

#include <iterator>

namespace cargen {

namespace {

constexpr ClassLook kClasses[] = {
    {"Normal", "CARS1", "hatch"},
    {"Classic", "CARS2", "coupe"},
    {"Ultimate", "CARS3", "super"},
    {"VIP", "CARSVIP", "pickup"},
};

constexpr std::array<float, 3> kSilver{0.75f, 0.78f, 0.82f}, kChrome{0.9f, 0.92f, 0.95f}, kBlack{0.2f, 0.2f, 0.22f},
    kGold{0.86f, 0.68f, 0.24f}, kWhite{0.95f, 0.95f, 0.95f}, kGunmetal{0.42f, 0.44f, 0.48f};

const CarModel kModels[] = {
    // Round-eyed city car.
    {.name = "Normal_01", .type = "Normal", .length = 0.44f, .width = 0.235f, .height = 0.18f, .wheelRadius = 0.052f,
     .wheelWidth = 0.038f, .lights = "round", .rim = kSilver, .wheelSegments = 10},
    // Roof spoiler and rails.
    {.name = "Normal_02", .type = "Normal", .length = 0.47f, .width = 0.24f, .height = 0.175f, .wheelRadius = 0.056f,
     .wheelWidth = 0.04f, .spoiler = "lip", .roof = "rails", .rim = kBlack},
    // Tall box with a roof rack.
    {.name = "Normal_03", .type = "Normal", .length = 0.46f, .width = 0.245f, .height = 0.215f, .wheelRadius = 0.054f,
     .wheelWidth = 0.04f, .cabinStretch = 1.05f, .lights = "quad", .roof = "rack", .rim = kGunmetal},
    // Hot hatch: low, wide, big wheels, scoop and stripes.
    {.name = "Normal_04", .type = "Normal", .length = 0.45f, .width = 0.255f, .height = 0.165f, .wheelRadius = 0.061f,
     .wheelWidth = 0.047f, .spoiler = "lip", .lights = "slim", .bonnetScoop = true, .stripes = true, .skirts = true,
     .rim = kGold},
    // Rally car: long, flared arches, lamps on the roof.
    {.name = "Normal_05", .type = "Normal", .length = 0.5f, .width = 0.245f, .height = 0.185f, .wheelRadius = 0.062f,
     .wheelWidth = 0.045f, .cabinShift = -0.02f, .roof = "lightBar", .flares = true, .rim = kWhite, .wheelSegments = 14},

    // Long bonnet, round lamps, chrome wheels.
    {.name = "Classic_01", .type = "Classic", .length = 0.54f, .width = 0.245f, .height = 0.16f, .wheelRadius = 0.056f,
     .wheelWidth = 0.04f, .cabinShift = -0.05f, .lights = "round", .rim = kChrome, .wheelSegments = 14},
    // Fastback with a ducktail.
    {.name = "Classic_02", .type = "Classic", .length = 0.52f, .width = 0.25f, .height = 0.152f, .wheelRadius = 0.058f,
     .wheelWidth = 0.042f, .cabinShift = -0.03f, .cabinStretch = 1.2f, .spoiler = "ducktail", .lights = "quad",
     .rim = kBlack},
    // Muscle car: wide, bonnet scoop, stripes.
    {.name = "Classic_03", .type = "Classic", .length = 0.56f, .width = 0.27f, .height = 0.165f, .wheelRadius = 0.062f,
     .wheelWidth = 0.05f, .cabinShift = -0.02f, .spoiler = "lip", .bonnetScoop = true, .stripes = true,
     .rim = kGunmetal},
    // Grand tourer on the track: flares, wing, slim lamps.
    {.name = "Classic_04", .type = "Classic", .length = 0.53f, .width = 0.26f, .height = 0.148f, .wheelRadius = 0.06f,
     .wheelWidth = 0.048f, .cabinStretch = 0.9f, .spoiler = "wing", .lights = "slim", .flares = true, .rim = kSilver},

    // Wedge with a wing and sills.
    {.name = "Ultimate_01", .type = "Ultimate", .length = 0.55f, .width = 0.27f, .height = 0.13f, .wheelRadius = 0.06f,
     .wheelWidth = 0.05f, .spoiler = "wing", .lights = "slim", .skirts = true, .rim = kSilver},
    // Cab-forward, ducktail and stripes.
    {.name = "Ultimate_02", .type = "Ultimate", .length = 0.54f, .width = 0.265f, .height = 0.135f, .wheelRadius = 0.059f,
     .wheelWidth = 0.05f, .cabinShift = 0.05f, .cabinStretch = 0.85f, .spoiler = "ducktail", .lights = "quad",
     .stripes = true, .rim = kGold},
    // Racer: tall wing, roof scoop, flared arches.
    {.name = "Ultimate_03", .type = "Ultimate", .length = 0.58f, .width = 0.28f, .height = 0.128f, .wheelRadius = 0.063f,
     .wheelWidth = 0.055f, .spoiler = "tallWing", .roof = "scoop", .flares = true, .rim = kBlack, .wheelSegments = 14},
    // Long tail, round lamps, bonnet scoop.
    {.name = "Ultimate_04", .type = "Ultimate", .length = 0.56f, .width = 0.27f, .height = 0.122f, .wheelRadius = 0.058f,
     .wheelWidth = 0.05f, .cabinShift = 0.03f, .cabinStretch = 1.1f, .spoiler = "lip", .lights = "round",
     .bonnetScoop = true, .skirts = true, .rim = kWhite},

    // Off-road pickup: bull bar, roof lamps, big wheels.
    {.name = "VIP_01", .type = "VIP", .length = 0.56f, .width = 0.27f, .height = 0.2f, .wheelRadius = 0.072f,
     .wheelWidth = 0.056f, .roof = "lightBar", .bullBar = true, .rim = kBlack, .wheelSegments = 14},
    // Lowered street truck: covered bed, slim lamps, stripes.
    {.name = "VIP_02", .type = "VIP", .length = 0.58f, .width = 0.265f, .height = 0.175f, .wheelRadius = 0.062f,
     .wheelWidth = 0.05f, .lights = "slim", .stripes = true, .skirts = true, .bedCover = true, .rim = kChrome},
    // Closed-back wagon with a roof rack.
    {.name = "VIP_03", .type = "VIP", .length = 0.55f, .width = 0.275f, .height = 0.205f, .wheelRadius = 0.068f,
     .wheelWidth = 0.054f, .cabinShift = -0.205f, .cabinStretch = 2.23f, .lights = "quad", .roof = "rack",
     .flares = true, .rim = kSilver},
    // Long cab with a scoop, round lamps and gold wheels.
    {.name = "VIP_04", .type = "VIP", .length = 0.6f, .width = 0.28f, .height = 0.19f, .wheelRadius = 0.066f,
     .wheelWidth = 0.052f, .cabinStretch = 1.25f, .lights = "round", .roof = "rails", .bonnetScoop = true,
     .flares = true, .rim = kGold},
};

}  // namespace

const ClassLook* FindClass(const std::string& type) {
  for (const auto& c : kClasses)
    if (type == c.type) return &c;
  return nullptr;
}

const CarModel* FindModel(const std::string& name) {
  for (const auto& m : kModels)
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace cargen
