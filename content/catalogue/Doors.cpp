#include "content/catalogue/Doors.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/PropSprites.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/TriggerIgnoreCollision.h"
#include "game/items/devices/DoorBehaviour.h"
#include "game/items/devices/PhotographedTrigger.h"
#include "game/tools/UnlockPhotographedItem.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {
constexpr const char* kSwingDoor = "Swing Door";
constexpr int kDoorWidth = 40, kDoorHeight = 78;
constexpr int kJamb = 4;
// How far either side of the frame a passer is caught before it meets a jamb.
constexpr float kPassageMargin = 0.3f;
// The pointer passes through what sits on this layer.
constexpr int kIgnoreRaycastLayer = 2;
// The open picture turns about its hinge until it stands nearly edge-on.
constexpr float kOpenAngle = -75;
const Color kFrameWood{0.42f, 0.27f, 0.15f, 1};
const Color kPanelWood{0.66f, 0.45f, 0.26f, 1};

float Units(int pixels) { return static_cast<float>(pixels) / kPropPixelsPerUnit; }

std::shared_ptr<Sprite> FrameSprite() {
  return PaintItemSprite(kDoorWidth, kDoorHeight, [](int x, int y) -> Color {
    bool jamb = x < kJamb || x >= kDoorWidth - kJamb || y >= kDoorHeight - kJamb;
    return jamb ? Painter::Shade(kFrameWood, 0.9f + 0.1f * Painter::Noise(x, y, 51)) : Color::clear();
  });
}

// The closed leaf with its panels and the handle at the latch side.
std::shared_ptr<Sprite> LeafSprite() {
  constexpr int w = kDoorWidth - 2 * kJamb, h = kDoorHeight - kJamb;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool handle = x >= w - 6 && x < w - 3 && y >= 34 && y < 38;
    if (handle) return {0.85f, 0.75f, 0.35f, 1};
    bool inset = (x > 4 && x < w - 5) && ((y > 6 && y < 32) || (y > 40 && y < h - 6));
    bool edge = inset && (x == 5 || x == w - 6 || y == 7 || y == 31 || y == 41 || y == h - 7);
    float grain = 0.92f + 0.08f * Painter::Noise(x / 3, y, 53);
    return Painter::Shade(kPanelWood, (edge ? 0.75f : inset ? 1.05f : 0.95f) * grain);
  });
}

// The leaf as it swings: hung from its left edge, so turning it narrows it toward the hinge.
std::shared_ptr<Sprite> OpenLeafSprite() {
  auto painter = Painter::Create(kDoorWidth - 2 * kJamb, kDoorHeight - kJamb);
  if (!painter) return nullptr;
  painter->Paint([](int x, int y) { return Painter::Shade(kPanelWood, 0.8f + 0.05f * Painter::Noise(x / 3, y, 57)); });
  return painter->ToSprite(kPropPixelsPerUnit, {0, 0.5f});
}

GameObject* Part(GameObject& root, const char* name, std::shared_ptr<Sprite> sprite, Vec3 at, int order) {
  GameObject* part = GameObject::Create(name, root.transform());
  part->transform()->SetLocalPosition(at);
  auto* renderer = part->AddComponent<SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return part;
}

BoxCollider2D* AddBox(GameObject& on, Vec2 size, Vec2 offset) {
  auto* box = on.AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetOffset(offset);
  return box;
}

// A trigger over the doorway, a little wider than the frame: what passes through it stops
// colliding with the jambs and the lintel until it has left, so an open door lets it
// through instead of being shoved along; the leaf still stops it while the door is shut.
void AddPassage(GameObject& root, const std::vector<Collider2D*>& frame, Collider2D* leaf) {
  GameObject* passage = GameObject::Create("Passage", root.transform());
  // It lies over the frame as well: the pointer passes through it to the door.
  passage->SetLayer(kIgnoreRaycastLayer);
  auto* area = passage->AddComponent<BoxCollider2D>();
  area->SetSize({Units(kDoorWidth) + 2 * kPassageMargin, Units(kDoorHeight)});
  area->SetIsTrigger(true);
  for (Collider2D* part : frame) {
    auto* through = passage->AddComponent<game::TriggerIgnoreCollision>();
    through->objectToIgnore = part;
    for (Collider2D* own : frame) through->blackList.emplace_back(own);
    through->blackList.emplace_back(leaf);
  }
}

// A heavy frame that stands upright: the jambs and lintel always collide, the leaf only
// while the door is shut.
void BuildSwingDoor(GameObject& root) {
  root.AddComponent<SpriteRenderer>()->sprite = FrameSprite();
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(30);
  body->SetFreezeRotation(true);
  float halfW = Units(kDoorWidth) / 2, halfH = Units(kDoorHeight) / 2, jamb = Units(kJamb);
  std::vector<Collider2D*> frame = {AddBox(root, {jamb, Units(kDoorHeight)}, {-halfW + jamb / 2, 0}),
                                    AddBox(root, {jamb, Units(kDoorHeight)}, {halfW - jamb / 2, 0}),
                                    AddBox(root, {Units(kDoorWidth), jamb}, {0, halfH - jamb / 2})};
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = game::MaterialType::Wood;
  physical->collisionAudioClips = CollisionSounds(game::MaterialType::Wood);
  float leafY = -jamb / 2;
  GameObject* leaf = Part(root, "Leaf", LeafSprite(), {0, leafY, 0}, -1);
  GameObject* panel = GameObject::Create("Leaf Collider", root.transform());
  panel->transform()->SetLocalPosition({0, leafY, 0});
  auto* leafCollider = panel->AddComponent<BoxCollider2D>();
  leafCollider->SetSize({Units(kDoorWidth - 2 * kJamb), Units(kDoorHeight - kJamb)});
  AddPassage(root, frame, leafCollider);
  GameObject* open = Part(root, "Open Leaf", OpenLeafSprite(), {-halfW + jamb, leafY, 0}, -1);
  open->SetActive(false);
  auto* door = root.AddComponent<game::DoorBehaviour>();
  door->doorHandles = leaf;
  door->doorCollider = leafCollider;
  door->openDoorBackground = open->transform();
  door->openAngle = kOpenAngle;
  door->physicalBehaviour = physical;
  door->knockSounds = {MelodyClip("Door knock", {95, 0, 85}, 0.09f, 0.8f)};
  BindActivation(root, door, "Interact");
}

std::shared_ptr<Sprite> StrangeCubeSprite() {
  return PaintItemSprite(24, 24, [](int x, int y) -> Color {
    bool edge = x < 2 || y < 2 || x > 21 || y > 21;
    bool rune = (x + y) % 7 == 0 && x > 4 && x < 19 && y > 4 && y < 19;
    if (edge) return {0.1f, 0.1f, 0.12f, 1};
    if (rune) return {0.3f, 1.0f, 0.45f, 1};
    return Painter::Shade({0.15f, 0.2f, 0.17f, 1}, 0.8f + 0.3f * Painter::Noise(x, y, 59));
  });
}

// The cube is locked in the spawn menu; a photo that shows it whole unlocks it there.
void BuildStrangeCube(GameObject& root) {
  BuildItemBody(root, StrangeCubeSprite(), game::MaterialType::Metal, 8);
  auto* photographed = root.AddComponent<game::PhotographedTrigger>();
  photographed->requireFullyInFrame = true;
  photographed->triggerOnce = true;
  auto* unlock = root.AddComponent<game::UnlockPhotographedItem>();
  photographed->onPhotographed.AddPersistent(unlock, "Unlock", engine::OpArg(kStrangeCubeId));
}
}  // namespace

void RegisterDoors() {
  Templates::Register(kSwingDoor, BuildSwingDoor);
  Templates::Register(kStrangeCube, BuildStrangeCube);
  AddCatalogueItem(kSwingDoorId, kSwingDoor,
                   "A wooden door in its frame. Activate it to open or shut it; a hard shove from the front bursts it open.",
                   LeafSprite(), game::ItemCategory::Prop);
  AddCatalogueItem(kStrangeCubeId, kStrangeCube, "It hums. Nobody knows who sealed it away, or why.", StrangeCubeSprite(),
                   game::ItemCategory::Prop);
  if (game::ItemData::Ptr cube = game::ItemCatalogue::Find(kStrangeCubeId)) cube->isLocked = true;
}

}  // namespace content
