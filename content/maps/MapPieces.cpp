/*
 * Builds the world objects that maps are assembled from: ground, walls, scenery, sky, water,
 * trigger zones, labels and catalogue items. Painted pixels become a sprite through
 * PaintMapSprite, Picture hangs it on an object, and colliders and behaviours follow where the
 * piece needs them. Plain blocks share a white square one unit wide, tinted through the renderer
 * and stretched by scale or size. Terrain and water are assembled while switched off and switched
 * on last, so their components begin with the fields set here in place. No state is kept between
 * calls.
 */
#include "content/maps/MapPieces.h"

#include "content/catalogue/DevicePieces.h"
#include "content/scenes/PhysicsLayers.h"
#include "content/sprites/Painter.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "content/ui/Widgets.h"
#include "game/bosses/ParallaxBackground.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/BasinWater.h"
#include "game/items/devices/DestructibleTerrain.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {
// Used both as the block's side in pixels and as its pixels per unit, so the sprite is exactly one
// unit square: 16 / 16 = 1. AddWaterBody relies on this when it uses a size in units as a scale.
constexpr int kBlockPixels = 16;
constexpr float kWaterLift = 0.3f;

std::shared_ptr<Sprite> WhiteBlock(Vec2 pivot) {
  return PaintMapSprite(kBlockPixels, kBlockPixels, kBlockPixels, [](int, int) { return Color::white(); }, pivot);
}

// The sprite may be null, as AddBasinWater passes it; the renderer is returned so that the caller
// can set colour or draw mode.
SpriteRenderer* Picture(GameObject& go, std::shared_ptr<Sprite> sprite, int order) {
  auto* renderer = go.AddComponent<SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return renderer;
}
}  // namespace

// Returns null when the painter can't be created. The sprite's size in units is its pixels divided
// by `pixelsPerUnit`, so 640 pixels at 16 make 40 units.
std::shared_ptr<Sprite> PaintMapSprite(int width, int height, float pixelsPerUnit, const Painter::Shader& shade,
                                       Vec2 pivot) {
  auto painter = Painter::Create(width, height);
  if (!painter) return nullptr;
  painter->Paint(shade);
  return painter->ToSprite(pixelsPerUnit, pivot);
}

// Without a sprite the result is a bare object on the ground layer, with no collider and no
// DestructibleTerrain, so callers that fetch those components must expect null.
GameObject* AddTerrain(const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 corner) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kGroundLayer);
  if (!sprite) return go;
  Vec3 size = sprite->bounds().size();
  // The object stands at the picture's middle, so the sprite needs a centred pivot for `corner` to
  // hold. A sprite of 84 by 8 units with its corner at (-42, -6) is placed at (0, -2).
  go->transform()->SetPosition({corner.x + size.x / 2, corner.y + size.y / 2, 0});
  go->SetActive(false);
  Picture(*go, std::move(sprite), kTerrainOrder);
  go->AddComponent<PolygonCollider2D>();
  go->AddComponent<game::DestructibleTerrain>();
  go->SetActive(true);
  return go;
}

void AddBedrock(float topY, float halfWidth, Color color) {
  constexpr float kDepth = 6;
  // The centre lies half the depth under `topY`: a top of -6 gives a centre of -9 and a slab from
  // -12 to -6. One order below the terrain, it stays hidden wherever the two overlap.
  GameObject* rock = AddSolid("Bedrock", {0, topY - kDepth / 2}, {halfWidth * 2, kDepth}, color, kTerrainOrder - 1);
  rock->GetComponent<SpriteRenderer>()->drawMode = SpriteDrawMode::Simple;
}

GameObject* AddScenery(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 at, int order) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  Picture(*go, std::move(sprite), order);
  return go;
}

void AddSkyGradient(Color horizon, Color zenith, float centreY) {
  constexpr int kRows = 64;
  constexpr float kWidth = 40;  // wider than any view, scaled from a narrow strip
  // The strip is 4 / 2 = 2 units wide and 64 / 2 = 32 tall; the scale below widens it to 80 units.
  // Row 0 gets the pure horizon colour and row 63 the pure zenith colour, because t is divided by
  // kRows - 1.
  auto sprite = PaintMapSprite(4, kRows, 2, [=](int, int y) -> Color {
    float t = static_cast<float>(y) / (kRows - 1);
    return {horizon.r + (zenith.r - horizon.r) * t, horizon.g + (zenith.g - horizon.g) * t,
            horizon.b + (zenith.b - horizon.b) * t, 1};
  });
  GameObject* sky = AddScenery("Sky", sprite, {0, centreY, 40}, kSkyOrder - 1);
  sky->transform()->SetLocalScale({kWidth, 1, 1});
  FollowCamera(*sky, 1, 1);
}

void FollowCamera(GameObject& background, float followX, float followY) {
  auto* parallax = background.AddComponent<game::ParallaxBackground>();
  parallax->background = background.transform();
  // The component moves the picture against the camera by its scale; a negative scale
  // makes it trail the camera instead.
  parallax->parallaxScaleX = -followX;
  parallax->parallaxScaleY = -followY;
}

namespace {
// The water body's trigger, level and sound; the caller gives it its picture first.
game::WaterBehaviour* AddWaterArea(GameObject& go) {
  // A unit box raised by half a unit covers 0 to 1 above the object's origin, the same square as a
  // white block with its pivot at the bottom. The object's scale then stretches picture and
  // trigger together.
  auto* area = go.AddComponent<BoxCollider2D>();
  area->SetSize({1, 1});
  area->SetOffset({0, 0.5f});
  area->SetIsTrigger(true);
  auto* water = go.AddComponent<game::WaterBehaviour>();
  // The lift is one impulse per object each physics step, whatever its mass: this much
  // holds a crate up half sunk, while a body's heavy trunk takes its head under.
  water->displacementAmount = kWaterLift;
  water->audioClips = {NoiseClip("Splash", 0.35f, 0.35f, 211)};
  return water;
}
}  // namespace

// The origin is at the bottom, so a growing y scale raises only the surface. A body 1.3 deep
// standing at -5.3 has its top at -4. Fields changed through the returned pointer are set after
// the object has been switched on.
game::WaterBehaviour* AddWaterBody(const std::string& name, Vec2 bottomCentre, Vec2 size, Color tint) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kZoneLayer);
  go->transform()->SetPosition({bottomCentre.x, bottomCentre.y, 0});
  // One unit of the body is one unit of scale, so a rise in scale is a rise in units.
  go->transform()->SetLocalScale({size.x, size.y, 1});
  go->SetActive(false);
  Picture(*go, WhiteBlock({0.5f, 0}), kWaterOrder)->color = tint;
  game::WaterBehaviour* water = AddWaterArea(*go);
  water->calculateWaterLevel = true;
  go->SetActive(true);
  return water;
}

game::WaterBehaviour* AddBasinWater(const std::string& name, GameObject& terrain, Vec2 surfacePoint, Color tint) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kZoneLayer);
  go->SetActive(false);
  // No sprite, position or scale is given here; only the tint and order are fixed, and BasinWater
  // receives the ground and the level to work from.
  Picture(*go, nullptr, kWaterOrder)->color = tint;
  game::WaterBehaviour* water = AddWaterArea(*go);
  auto* basin = go->AddComponent<game::BasinWater>();
  // Null if `terrain` was made without a sprite, since AddTerrain then adds no
  // DestructibleTerrain.
  basin->terrain = terrain.GetComponent<game::DestructibleTerrain>();
  basin->surfacePoint = surfacePoint;
  go->SetActive(true);
  return water;
}

GameObject* AddZone(const std::string& name, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kZoneLayer);
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* area = go->AddComponent<BoxCollider2D>();
  // The size goes to the collider and the scale stays at 1, so children parented to the zone are
  // not stretched.
  area->SetSize(size);
  area->SetIsTrigger(true);
  return go;
}

GameObject* AddSolid(const std::string& name, Vec2 centre, Vec2 size, Color color, int order) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kGroundLayer);
  go->transform()->SetPosition({centre.x, centre.y, 0});
  auto* renderer = Picture(*go, WhiteBlock({0.5f, 0.5f}), order);
  renderer->color = color;
  // Picture and collider both take `size` in units while the scale stays at 1; a new size has to
  // be given to both or they drift apart.
  renderer->drawMode = SpriteDrawMode::Sliced;
  renderer->size = size;
  go->AddComponent<BoxCollider2D>()->SetSize(size);
  return go;
}

Text* AddWorldLabel(const std::string& text, Vec2 at, float height, Color color) {
  constexpr float kUnitsPerLine = 40;
  GameObject* label = GameObject::Create("Label " + text);
  auto* rt = label->AddComponent<RectTransform>();
  rt->SetSizeDelta({kUnitsPerLine * 12, kUnitsPerLine});
  auto* canvas = label->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = kPropOrder + 1;
  Text* caption = widgets::Caption(label, text, kUnitsPerLine * 0.8f);
  caption->color = color;
  // The label is laid out 480 by 40 and scaled down as a whole. A height of 0.5 gives a scale of
  // 0.0125, so the box is 6 units wide and the 32-point caption about 0.4 units tall.
  float s = height / kUnitsPerLine;
  label->transform()->SetLocalScale({s, s, s});
  label->transform()->SetPosition({at.x, at.y, 0});
  return caption;
}

// Returns null, after logging, for an id the catalogue lacks, and also when the prefab yields no
// copy. A copy without a PhysicalBehaviour is still entered in the registry, just without its id.
GameObject* PlaceItem(int32_t itemId, Vec3 at, float angle) {
  game::ItemData::Ptr item = game::ItemCatalogue::Find(itemId);
  if (!item) {
    Log::Error("Scene: no catalogue item " + std::to_string(itemId));
    return nullptr;
  }
  GameObject* copy = Instantiate(item->prefab, at, Quaternion::Euler(0, 0, angle));
  if (!copy) return nullptr;
  if (auto* physical = copy->GetComponent<game::PhysicalBehaviour>()) physical->itemID = itemId;
  game::ActionManager::AddObject(copy);
  return copy;
}

}  // namespace content
