#include "content/catalogue/TriggerZones.h"

#include <algorithm>
#include <functional>

#include "content/catalogue/ItemBuilding.h"
#include "content/sprites/PropSprites.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/DestroyTrigger.h"
#include "game/items/devices/FireTrigger.h"
#include "game/items/devices/ForceBehaviour.h"
#include "game/items/devices/GravitationZeroTrigger.h"
#include "game/items/devices/HealTrigger.h"
#include "game/core/PullTrigger.h"
#include "game/items/devices/PushTrigger.h"

using namespace engine;

namespace content {

namespace {
constexpr int kZonePixels = 64;  // two units square
// A push that lifts a crate against gravity without flinging it away.
constexpr float kPushForce = 120;
// The pull is a force per kilogram and physics step: this much draws whatever is inside to
// the middle about four times as hard as gravity, so a crate put in near the edge swings
// about the middle instead of dropping through.
constexpr float kPullForce = 2000;

struct ZoneKind {
  int32_t id;
  const char* name;
  const char* description;
  Color tint;
  std::function<void(GameObject&)> addTrigger;
};

// A faint field with a brighter border and a symbol in the middle.
std::shared_ptr<Sprite> ZoneSprite(Color tint, int symbol) {
  return PaintItemSprite(kZonePixels, kZonePixels, [tint, symbol](int x, int y) -> Color {
    int edge = std::min({x, y, kZonePixels - 1 - x, kZonePixels - 1 - y});
    int cx = x - kZonePixels / 2, cy = y - kZonePixels / 2;
    bool mark = false;
    switch (symbol) {
      case 0: mark = (std::abs(cx - cy) < 2 || std::abs(cx + cy) < 2) && std::abs(cx) < 10; break;  // a cross-out
      case 1: mark = cy > -10 && cy < 10 && std::abs(cx) < (10 - cy) / 2 + 1 && std::abs(cx) > (10 - cy) / 4 - 1; break;
      case 2: mark = (std::abs(cx) < 3 && std::abs(cy) < 10) || (std::abs(cy) < 3 && std::abs(cx) < 10); break;
      case 3: mark = std::abs(cx * cx + cy * cy - 64) < 14; break;  // a ring
      case 5: mark = cx * cx + cy * cy < 10 || std::abs(cx * cx + cy * cy - 100) < 20; break;  // a ring round a dot
      default: mark = std::abs(cx) < 2 && cy < 8 && cy > -10 || (cy < -3 && cy > -10 && std::abs(cx) < (-3 - cy)); break;
    }
    if (edge < 2) return {tint.r, tint.g, tint.b, 0.85f};
    if (mark) return {tint.r, tint.g, tint.b, 0.7f};
    return {tint.r, tint.g, tint.b, 0.18f};
  });
}

const ZoneKind kZones[] = {
    {kKillZoneId, "Kill Zone", "A field that removes whatever enters it.", {0.9f, 0.15f, 0.15f, 1},
     [](GameObject& go) { go.AddComponent<game::DestroyTrigger>()->ignoreOtherTriggers = true; }},
    {kFireZoneId, "Fire Zone", "A field that sets whatever can burn alight.", {1.0f, 0.55f, 0.1f, 1},
     [](GameObject& go) { go.AddComponent<game::FireTrigger>(); }},
    {kHealZoneId, "Heal Zone", "A field that heals every body part entering it to full health.", {0.25f, 0.9f, 0.35f, 1},
     [](GameObject& go) { go.AddComponent<game::HealTrigger>(); }},
    {kZeroGravityZoneId, "Zero Gravity Zone", "A field without gravity: things float in it, and breathers struggle.",
     {0.6f, 0.4f, 1.0f, 1}, [](GameObject& go) { go.AddComponent<game::GravitationZeroTrigger>(); }},
    {kPushZoneId, "Push Zone", "A field that pushes everything inside toward its bottom side; turn it to aim the push.",
     {0.3f, 0.75f, 1.0f, 1}, [](GameObject& go) {
       go.AddComponent<game::PushTrigger>()->force = kPushForce;
       go.AddComponent<game::ForceBehaviour>()->force = kPushForce;  // the zone's strength, on record
     }},
    {kPullZoneId, "Pull Zone", "A field that pulls everything inside toward its middle.",
     {0.95f, 0.35f, 0.8f, 1}, [](GameObject& go) { go.AddComponent<game::PullTrigger>()->pullForce = kPullForce; }},
};

// The zone hangs where it is put and can be dragged, turned and removed like any item;
// its only collider is the trigger, so nothing bumps into it.
void BuildZone(GameObject& root, const ZoneKind& kind, int symbol) {
  root.AddComponent<SpriteRenderer>()->sprite = ZoneSprite(kind.tint, symbol);
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetDrag(20);
  body->SetAngularDrag(20);
  body->SetMass(1);
  auto* area = root.AddComponent<BoxCollider2D>();
  area->SetSize({kZonePixels / kPropPixelsPerUnit, kZonePixels / kPropPixelsPerUnit});
  area->SetIsTrigger(true);
  root.AddComponent<game::PhysicalBehaviour>()->materialType = game::MaterialType::Other;
  kind.addTrigger(root);
}
}  // namespace

void RegisterTriggerZones() {
  int symbol = 0;
  for (const ZoneKind& kind : kZones) {
    ZoneKind copy = kind;
    int mark = symbol++;
    Templates::Register(kind.name, [copy, mark](GameObject& root) { BuildZone(root, copy, mark); });
    AddCatalogueItem(kind.id, kind.name, kind.description, ZoneSprite(kind.tint, mark), game::ItemCategory::Prop);
  }
}

}  // namespace content
