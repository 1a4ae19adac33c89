/*
 * Creates the five materials the benchmark track is drawn with, loading their textures as it is
 * constructed; the track builder then shares each one among all the renderers of its kind.
 */
#pragma once
// The materials of the benchmark track: road, curve, neon wall, pillar and ground.
#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/ProceduralTextures.hpp"

struct TrackMaterials {
  std::shared_ptr<engine::Material> road, curve, wall, pillar, ground;
  TrackMaterials() {
    using engine::Material;
    using engine::RenderAssets;
    road = std::make_shared<Material>("TextureMix");
    road->SetMainTexture(RenderAssets::LoadTexture("Textures/Road_0"));
    curve = std::make_shared<Material>("TextureMix");
    curve->SetMainTexture(RenderAssets::LoadTexture("Textures/Curve90_0"));
    wall = std::make_shared<Material>("Unlit");
    // The wall has no texture: its look comes from this colour alone, with 1 as the alpha.
    wall->SetColor({engine::SchemeLightColour(0), 1});
    pillar = std::make_shared<Material>("Lit");
    pillar->SetMainTexture(RenderAssets::LoadTexture("Textures/Pillar_0"));
    ground = std::make_shared<Material>("Unlit");
    ground->SetMainTexture(RenderAssets::LoadTexture("Textures/Grid"));
    // Tints the grid texture, keeping the ground dark beneath the road.
    ground->SetColor({0.05f, 0.11f, 0.13f, 1});
  }
};
