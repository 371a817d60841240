#include "content/catalogue/Machines.h"

#include <cmath>
#include <memory>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/PropellerTrigger.h"
#include "game/items/devices/ScrewTrigger.h"
#include "game/items/devices/WaterExclusionZone.h"
#include "game/items/weapons/BlenderBehaviour.h"
#include "game/items/weapons/BoatBehaviour.h"
#include "game/items/weapons/PropellerBehaviour.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kPropeller = "Propeller";
constexpr const char* kBoat = "Boat";
constexpr float kHullFloatage = 30;
constexpr const char* kBlender = "Blender";
constexpr float kPixelsPerUnit = 32.0f;

std::shared_ptr<Sprite> MotorSprite() {
  return PaintItemSprite(16, 14, [](int x, int y) -> Color {
    bool shaft = y >= 10 && x >= 7 && x < 9;
    if (y >= 10) return shaft ? Color{0.6f, 0.6f, 0.62f} : Color::clear();
    return Painter::Shade({0.25f, 0.3f, 0.35f}, 0.75f + 0.03f * static_cast<float>(y) + (x == 0 || x == 15 ? -0.2f : 0));
  });
}

std::shared_ptr<Sprite> ScrewSprite() {
  return PaintItemSprite(36, 4, [](int x, int) -> Color {
    float edge = std::fabs(static_cast<float>(x) - 17.5f) / 18;
    return Painter::Shade({0.75f, 0.72f, 0.6f}, 1.0f - 0.4f * edge);
  });
}

std::shared_ptr<Sprite> HullSprite() {
  constexpr int w = 96, h = 24;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // A flat bottom whose bow and stern rise; the top is open.
    float rise = static_cast<float>(std::max(0, std::max(14 - x, x - (w - 15))));
    bool wall = x < 3 || x >= w - 3;
    bool bottom = static_cast<float>(y) < 4 + rise * 0.3f;
    if (static_cast<float>(y) < rise * 0.9f) return Color::clear();
    if (!wall && !bottom) return Color::clear();
    return Painter::Shade({0.55f, 0.36f, 0.2f}, 0.8f + 0.04f * static_cast<float>(y % 4));
  });
}

std::shared_ptr<Sprite> JugSprite() {
  constexpr int w = 18, h = 28;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    if (y < 7) return Painter::Shade({0.2f, 0.2f, 0.22f}, 0.8f + 0.02f * static_cast<float>(x));  // the motor base
    bool rim = x < 2 || x >= w - 2 || y >= h - 2;
    return rim ? Color{0.7f, 0.8f, 0.85f, 0.9f} : Color{0.8f, 0.9f, 0.95f, 0.35f};  // the glass jug
  });
}

// The screw spins in depth over the motor; running, its zone shreds what breaks and throws
// the rest up along the screw and off to the side it touched.
void BuildPropeller(GameObject& root) {
  BuildItemBody(root, MotorSprite(), game::MaterialType::Metal, 2);
  GameObject* screw = DeviceChild(root, "Screw", ScrewSprite(), 1, {0, 8 / kPixelsPerUnit, 0});
  auto* zone = screw->AddComponent<BoxCollider2D>();
  zone->SetSize({36 / kPixelsPerUnit, 0.3f});
  zone->SetIsTrigger(true);
  zone->SetEnabled(false);
  screw->AddComponent<game::PropellerTrigger>();
  // The spinning blades also bat what they touch off to that side, and chip what breaks.
  auto* bat = screw->AddComponent<game::ScrewTrigger>();
  bat->mainObject = &root;
  bat->throwForce = 400;
  bat->destructionDamage = {5, 15};
  auto* propeller = root.AddComponent<game::PropellerBehaviour>();
  propeller->parameters = NumberParameter(root, "Force", 80, 0, 2000);
  propeller->screw = screw->transform();
  propeller->screwTrigger = zone;
  propeller->_rigidbody = root.GetComponent<Rigidbody2D>();
  propeller->sound = NoiseClip("Propeller whirr", 1.0f, 0.25f, 1730);
  BindActivation(root, propeller);
}

// A wooden hull that levels itself in water; inside it no water reaches what it carries.
void BuildBoat(GameObject& root) {
  BuildItemBody(root, HullSprite(), game::MaterialType::Wood, 40);
  // Water lifts by floatage alone, whatever the weight: this much keeps the hull riding
  // with its rim well clear of the surface, a crate or a human aboard.
  root.GetComponent<game::PhysicalBehaviour>()->floatage = kHullFloatage;
  GameObject* inside = DeviceChild(root, "Dry inside", nullptr, 0, {0, 6 / kPixelsPerUnit, 0});
  auto* area = inside->AddComponent<BoxCollider2D>();
  area->SetSize({88 / kPixelsPerUnit, 18 / kPixelsPerUnit});
  area->SetIsTrigger(true);
  inside->AddComponent<game::WaterExclusionZone>();
  root.AddComponent<game::BoatBehaviour>();
}

// The blade spins inside the jug; running, the zone over its mouth shreds what breaks and
// tosses the rest.
void BuildBlender(GameObject& root) {
  BuildItemBody(root, JugSprite(), game::MaterialType::Glass, 3);
  GameObject* blade = DeviceChild(root, "Blade", FlatSprite(12, 2, {0.8f, 0.8f, 0.82f, 1}), 1, {0, -4 / kPixelsPerUnit, 0});
  GameObject* mouth = DeviceChild(root, "Mouth", nullptr, 0, {0, 15 / kPixelsPerUnit, 0});
  auto* zone = mouth->AddComponent<CircleCollider2D>();
  zone->SetRadius(0.25f);
  zone->SetIsTrigger(true);
  zone->SetEnabled(false);
  mouth->AddComponent<game::PropellerTrigger>();
  auto* blender = root.AddComponent<game::BlenderBehaviour>();
  blender->blade = blade->transform();
  blender->bladeTrigger = zone;
  blender->workingSound = NoiseClip("Blender motor", 1.0f, 0.3f, 1732);
  GameObject* indicator = DeviceChild(root, "Indicator", FlatSprite(2, 2, {0.3f, 1, 0.4f, 1}), 2, {0.18f, -0.35f, 0});
  indicator->SetActive(false);
  blender->indicator = indicator;
  BindActivation(root, blender);
  MakeHoldable(root);
}

}  // namespace

void RegisterMachines() {
  Templates::Register(kPropeller, BuildPropeller);
  Templates::Register(kBoat, BuildBoat);
  Templates::Register(kBlender, BuildBlender);
  using game::ItemCategory;
  AddCatalogueItem(kPropellerId, kPropeller, "A propeller. Activate it to lift along its screw; set the force in its menu.",
                   MotorSprite(), ItemCategory::Transport);
  AddCatalogueItem(kBoatId, kBoat, "A wooden boat that rights itself in water.", HullSprite(), ItemCategory::Transport);
  AddCatalogueItem(kBlenderId, kBlender, "A blender. Activate it to spin its blade: it shreds what falls in.", JugSprite(),
                   ItemCategory::Melee);
}

}  // namespace content
