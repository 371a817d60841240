#include "content/catalogue/MultiDeckVehicles.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/Vehicles.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/Painter.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ItemCategory.h"
#include "game/core/MassiveSoundFix.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/TransportLayerSystem.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kDoubleDeckerBus = "Double-Decker Bus";
constexpr float kPixels = 32.0f;  // the props' pixel density

// The hull's cross-section, in local units from its origin: a chassis, the lower deck,
// the deck floor between them, the upper deck and the roof, closed at the ends only by
// each deck's doors.
constexpr float kHalfLength = 2.75f;
constexpr float kBottom = -1.65f, kChassisTop = -1.3f;
constexpr float kDeckFloorBottom = 0.05f, kDeckFloorTop = 0.25f;
constexpr float kRoofBottom = 1.45f, kTop = 1.65f;
constexpr float kEndWall = 0.2f;
constexpr float kMass = 400.0f;

struct Band {
  float bottom, top;
};
constexpr Band kLowerDeck{kChassisTop, kDeckFloorBottom};
constexpr Band kUpperDeck{kDeckFloorTop, kRoofBottom};

bool Inside(float v, float low, float high) { return v >= low && v < high; }

constexpr int kWidthPixels = static_cast<int>(2 * kHalfLength * kPixels);
int HeightPixels(float bottom, float top) { return static_cast<int>((top - bottom) * kPixels); }
float UnitsUp(int py, float bottom) { return (static_cast<float>(py) + 0.5f) / kPixels + bottom; }

// The frame seen from the side: painted chassis, deck floor and roof around the dim
// inside of the decks.
Color FrameColor(int px, int py) {
  float y = UnitsUp(py, kBottom), x = (static_cast<float>(px) + 0.5f) / kPixels - kHalfLength;
  bool shell = y < kChassisTop || y >= kRoofBottom || Inside(y, kDeckFloorBottom, kDeckFloorTop);
  if (shell) return Painter::Shade({0.85f, 0.16f, 0.12f}, 0.75f + 0.1f * (y - kBottom));
  bool seat = Inside(std::fmod(x + kHalfLength, 0.9f), 0.2f, 0.45f) &&
              (Inside(y, kChassisTop, kChassisTop + 0.45f) || Inside(y, kDeckFloorTop, kDeckFloorTop + 0.45f));
  return seat ? Color{0.28f, 0.3f, 0.45f, 1} : Color{0.24f, 0.2f, 0.18f, 1};
}

// One deck's side panel with its row of windows, `py` counted from the deck's floor.
Color SideColor(int px, int py, int height) {
  bool window = Inside(py, height / 3, height - 6) && Inside(px % 36, 6, 32);
  if (window) return {0.55f, 0.72f, 0.82f, 1};
  return Painter::Shade({0.9f, 0.2f, 0.14f}, 0.85f + 0.004f * static_cast<float>(py));
}

std::shared_ptr<Sprite> FrameSprite() { return PaintItemSprite(kWidthPixels, HeightPixels(kBottom, kTop), FrameColor); }

std::shared_ptr<Sprite> SideSprite(Band deck) {
  int height = HeightPixels(deck.bottom, deck.top);
  return PaintItemSprite(kWidthPixels, height, [height](int px, int py) { return SideColor(px, py, height); });
}

// The whole bus with both decks closed, for the spawn menu.
std::shared_ptr<Sprite> IconSprite() {
  return PaintItemSprite(kWidthPixels, HeightPixels(kBottom, kTop), [](int px, int py) -> Color {
    float y = UnitsUp(py, kBottom);
    for (Band deck : {kLowerDeck, kUpperDeck})
      if (Inside(y, deck.bottom, deck.top))
        return SideColor(px, static_cast<int>((y - deck.bottom) * kPixels), HeightPixels(deck.bottom, deck.top));
    return FrameColor(px, py);
  });
}

BoxCollider2D* AddBox(GameObject& go, Vec2 centre, Vec2 size) {
  auto* box = go.AddComponent<BoxCollider2D>();
  box->SetOffset(centre);
  box->SetSize(size);
  return box;
}

GameObject* AddPart(GameObject& hull, const char* name) { return GameObject::Create(name, hull.transform()); }

// The decks' doors: a wall at each end of the deck.
GameObject* AddDoors(GameObject& hull, const char* name, Band deck) {
  GameObject* doors = AddPart(hull, name);
  float middle = (deck.bottom + deck.top) / 2, height = deck.top - deck.bottom;
  for (float side : {-1.0f, 1.0f}) AddBox(*doors, {side * (kHalfLength - kEndWall / 2), middle}, {kEndWall, height});
  return doors;
}

SpriteRenderer* AddSide(GameObject& hull, const char* name, Band deck) {
  GameObject* side = AddPart(hull, name);
  side->transform()->SetLocalPosition({0, (deck.bottom + deck.top) / 2, 0});
  auto* renderer = side->AddComponent<SpriteRenderer>();
  renderer->sprite = SideSprite(deck);
  // Over whatever rides on the deck.
  renderer->sortingOrder = 20;
  return renderer;
}

struct Deck {
  const char* name;
  SpriteRenderer* side;
  GameObject* doors;
};

// Setting a deck closes its doors and shows its side solid; every other deck opens and fades.
void BindDeck(game::TransportLayerSystem& system, size_t index, const std::vector<Deck>& decks) {
  engine::BoundEvent& onSet = system.transportLayers[index].OnLayerSet;
  for (size_t k = 0; k < decks.size(); ++k) {
    bool chosen = k == index;
    onSet.AddPersistent(&system, chosen ? "SetNonTransparent" : "SetTransparent", Ref<Object>(decks[k].side));
    onSet.AddPersistent(decks[k].doors, "SetActive", chosen);
  }
}

void BuildBus(GameObject& root) {
  auto* frame = root.AddComponent<SpriteRenderer>();
  frame->sprite = FrameSprite();
  frame->sortingOrder = -1;  // behind the load
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(kMass);
  body->SetSharedMaterial(PhysicsMaterial2D::Create(root.name, 0.6f, 0.05f));
  // Solid only where the shell is, so the decks stay hollow.
  AddBox(root, {0, (kBottom + kChassisTop) / 2}, {2 * kHalfLength, kChassisTop - kBottom});
  AddBox(*AddPart(root, "Deck Floor"), {0, (kDeckFloorBottom + kDeckFloorTop) / 2},
         {2 * kHalfLength, kDeckFloorTop - kDeckFloorBottom});
  AddBox(*AddPart(root, "Roof"), {0, (kRoofBottom + kTop) / 2}, {2 * kHalfLength, kTop - kRoofBottom});
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = game::MaterialType::Metal;
  physical->collisionAudioClips = CollisionSounds(game::MaterialType::Metal);
  physical->velocityMagnitudeToPlay = 2.0f;
  // Shell, deck floor and roof strike together: one knock at a time, not three at once.
  physical->massiveSoundFix = root.AddComponent<game::MassiveSoundFix>();

  game::CarBehaviour* car = AddVehicleEngine(root, 42, 1751);
  car->wheelSpeed = 700;
  car->acceleration = 150;
  for (float x : {-1.9f, 1.9f}) car->wheels.push_back(AddVehicleWheel(root, {x, -1.7f}, 30, 20, 6000));

  std::vector<Deck> decks = {{"Lower deck", AddSide(root, "Lower Deck Side", kLowerDeck),
                              AddDoors(root, "Lower Deck Doors", kLowerDeck)},
                             {"Upper deck", AddSide(root, "Upper Deck Side", kUpperDeck),
                              AddDoors(root, "Upper Deck Doors", kUpperDeck)}};
  auto* system = root.AddComponent<game::TransportLayerSystem>();
  system->physicalBehaviours = {physical};
  for (size_t i = 0; i < decks.size(); ++i) {
    system->transportLayers.push_back({decks[i].name, {}});
    BindDeck(*system, i, decks);
  }
  // As built, the first deck is the one set.
  for (size_t k = 1; k < decks.size(); ++k) {
    decks[k].side->color.a = system->transparentAlpha;
    decks[k].doors->SetActive(false);
  }
  GroupLayers(root);
}

}  // namespace

void RegisterMultiDeckVehicles() {
  Templates::Register(kDoubleDeckerBus, BuildBus);
  AddCatalogueItem(kDoubleDeckerBusId, kDoubleDeckerBus,
                   "A bus with two decks. Activate it to drive; its menu closes one deck and opens the other.",
                   IconSprite(), game::ItemCategory::Transport);
}

}  // namespace content
