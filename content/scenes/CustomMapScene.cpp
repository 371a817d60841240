#include "content/scenes/CustomMapScene.h"

#include "content/catalogue/DevicePieces.h"
#include "content/sprites/SceneSprites.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/editors/CustomMapLoader.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/core/WaterBulletParticle.h"
#include "content/catalogue/PropDebris.h"

using namespace engine;

namespace content {

namespace {
struct Kind {
  const char* label;
  Color tint;
  bool generated;
  bool water;
  bool background;
};

// The order is the file format: a map element's `type` indexes this table.
const Kind kKinds[] = {
    {"Ground", Color::white(), true, false, false},
    {"Wall", {0.55f, 0.52f, 0.5f, 1}, false, false, false},
    {"Water", {0.25f, 0.5f, 0.9f, 0.6f}, false, true, false},
    {"Background", {0.35f, 0.42f, 0.5f, 1}, false, false, true},
};

std::shared_ptr<Sprite> PlainSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto texture = *Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, Color::white());
    texture->Apply();
    return Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 16);
  }();
  return sprite;
}

// The map's water: the loader makes its colliders triggers, and the body of water lifts,
// slows and puts out what falls in, its surface at the element's top edge.
void MakeWaterBody(GameObject& root) {
  auto* water = root.AddComponent<game::WaterBehaviour>();
  water->calculateWaterLevel = true;
  water->audioClips = {NoiseClip("Water splash", 0.35f, 0.25f, 41)};
  // Shots and blasts throw up a splash where they meet the water and go on through.
  RegisterPropDebris();
  auto* splash = root.AddComponent<game::WaterBulletParticle>();
  splash->particle = Templates::Get(kWaterSplash);
  splash->waterBehaviour = water;
}

game::MapElementsDataBase::Ptr ElementKinds() {
  auto base = std::make_shared<game::MapElementsDataBase>();
  for (const Kind& kind : kKinds) {
    std::string name = std::string("Map Element ") + kind.label;
    if (!Templates::Has(name))
      Templates::Register(name, [kind](GameObject& root) {
        auto* renderer = root.AddComponent<SpriteRenderer>();
        renderer->sprite = kind.generated ? GroundSprite() : PlainSprite();
        renderer->color = kind.tint;
        renderer->drawMode = SpriteDrawMode::Tiled;
        if (kind.water) MakeWaterBody(root);
      });
    game::MapElements entry;
    entry.label = kind.label;
    entry.isGenerated = kind.generated;
    if (kind.generated) entry.spriteToGenerate = GroundSprite();
    entry.spawnablePrefab = Templates::Get(name);
    entry.editablePrefab = entry.spawnablePrefab;
    entry.isWater = kind.water;
    entry.isBackground = kind.background;
    entry.imageColor = kind.tint;
    base->elements.push_back(entry);
  }
  return base;
}
}  // namespace

void AddCustomMapLoader() {
  GameObject* go = GameObject::Create("Custom Map Loader");
  go->AddComponent<game::CustomMapLoader>()->elementsBase = ElementKinds();
}

}  // namespace content
