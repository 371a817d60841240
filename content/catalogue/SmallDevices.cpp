/*
 * Builds two items worked by activation, a gift box and a can of healing spray, and lists them in
 * the catalogue. Their pictures are painted pixel by pixel in code. The box gets matching lists of
 * box and lid pictures, particles for opening and the prop templates it may throw out; the can
 * gets a healing zone and a spray at its nozzle. Both bind activation to their behaviour's
 * Interact.
 */
#include "content/catalogue/SmallDevices.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropTemplates.h"
#include "content/sprites/PropSprites.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/GiftBehaviour.h"
#include "game/items/devices/HealSprayBehaviour.h"
#include "game/items/devices/HealTrigger.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kGiftBox = "Gift Box";
constexpr const char* kHealSpray = "Heal Spray";

struct Wrapping {
  Color paper;
  Color ribbon;
};
// The first pair is what the box is built with and what the catalogue shows, so the table must
// hold at least one.
const Wrapping kWrappings[] = {{{0.8f, 0.15f, 0.15f}, {0.95f, 0.85f, 0.3f}},
                               {{0.15f, 0.45f, 0.8f}, {0.95f, 0.95f, 0.95f}},
                               {{0.2f, 0.6f, 0.3f}, {0.85f, 0.15f, 0.2f}}};

constexpr int kBoxSize = 20;
constexpr int kLidHeight = 6;

std::shared_ptr<Sprite> GiftBoxSprite(const Wrapping& w) {
  return PaintItemSprite(kBoxSize, kBoxSize, [=](int x, int y) -> Color {
    if (x == 0 || x == kBoxSize - 1) return Color::clear();
    bool ribbon = std::abs(x - kBoxSize / 2) < 2 || std::abs(y - kBoxSize / 2) < 2;
    return Painter::Shade(ribbon ? w.ribbon : w.paper, 0.9f + 0.1f * (y % 4 == 0));
  });
}

std::shared_ptr<Sprite> GiftLidSprite(const Wrapping& w) {
  return PaintItemSprite(kBoxSize + 2, kLidHeight, [=](int x, int y) -> Color {
    // The bow takes the top two rows, columns 8 to 14, wider than the ribbon's 10 to 12. The
    // darker bottom row marks the edge against the box.
    bool bow = y >= kLidHeight - 2 && std::abs(x - (kBoxSize + 2) / 2) < 4;
    bool ribbon = std::abs(x - (kBoxSize + 2) / 2) < 2;
    return Painter::Shade(bow || ribbon ? w.ribbon : w.paper, y == 0 ? 0.7f : 1.0f);
  });
}

std::shared_ptr<Sprite> SprayCanSprite() {
  constexpr int w = 10, h = 26;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool cap = y >= 21 && x >= 3 && x < 7;
    bool nozzle = y >= 23 && x >= 7 && x < 9;
    bool can = y < 21 && x >= 1 && x < 9;
    if (nozzle) return {0.2f, 0.2f, 0.2f, 1};
    if (cap) return {0.92f, 0.92f, 0.92f, 1};
    if (!can) return Color::clear();
    bool cross = (std::abs(x - 5) < 1 && y > 7 && y < 15) || (std::abs(y - 11) < 1 && x > 1 && x < 8);
    if (cross) return {0.9f, 0.1f, 0.1f, 1};
    // Rounds the can: the shade goes from about 0.87 at column 1 to 1.03 at column 6 and back to
    // 0.99 at column 8.
    return Painter::Shade({0.95f, 0.95f, 0.97f}, 0.8f + 0.08f * x - 0.007f * x * x);
  });
}

// The catalogue item's template, carrying the item's id: a copy the gift box throws out
// is then saved like the item spawned from the menu.
GameObject* CatalogueTemplate(const char* name) {
  // The id is written into the template itself, so copies made from it elsewhere carry it too.
  // With no matching item the id is left as it was; a missing template, or one without a
  // PhysicalBehaviour, is returned untouched.
  GameObject* prefab = Templates::Get(name);
  auto* body = prefab ? prefab->GetComponent<game::PhysicalBehaviour>() : nullptr;
  if (!body) return prefab;
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items())
    if (item && item->prefab == name) body->itemID = item->itemId;
  return prefab;
}

void BuildGiftBox(GameObject& root) {
  BuildItemBody(root, GiftBoxSprite(kWrappings[0]), game::MaterialType::Wood, 2);
  // Half the box plus half the lid, 10 + 3 = 13 pixels above the centre, so the lid rests on the
  // box's top edge.
  float lidY = (kBoxSize + kLidHeight) / 2.0f / kPropPixelsPerUnit;
  GameObject* lid = DeviceChild(root, "Lid", GiftLidSprite(kWrappings[0]), 1, {0, lidY, 0});
  auto* lidCollider = lid->AddComponent<BoxCollider2D>();
  lidCollider->SetSize({(kBoxSize + 2) / kPropPixelsPerUnit, kLidHeight / kPropPixelsPerUnit});
  auto* gift = root.AddComponent<game::GiftBehaviour>();
  // Filled in step, so the same index gives a box and its lid. The lid pieces below take the front
  // entry, so this loop must come first.
  for (const Wrapping& w : kWrappings) {
    gift->randomSprites.push_back(GiftBoxSprite(w));
    gift->randomLidSprites.push_back(GiftLidSprite(w));
  }
  gift->spriteRenderer = root.GetComponent<SpriteRenderer>();
  gift->lid = lid->GetComponent<SpriteRenderer>();
  gift->lidCollider = lidCollider;
  gift->collider = root.GetComponent<Collider2D>();
  gift->lidParticle = BurstParticles(root, "Lid pieces", 6, Color::white());
  gift->lidParticle->transform()->SetLocalPosition({0, lidY, 0});
  gift->lidParticle->textureSheetAnimation.enabled = true;
  gift->lidParticle->textureSheetAnimation.mode = TextureSheetMode::Sprites;
  // Pieces of the first lid until opening picks the lid the gift wears.
  gift->lidParticle->textureSheetAnimation.AddSprite(gift->randomLidSprites.front());
  AsChips(gift->lidParticle.get());
  gift->openParticle = AsChips(BurstParticles(root, "Confetti", 40, {1, 0.85f, 0.3f, 1}));
  // Names without a template are left out, so the list holds no nulls.
  for (const char* prop : {kWoodenCrate, kMetalBarrel, kBrick, kLamp})
    if (GameObject* prefab = CatalogueTemplate(prop)) gift->gifts.push_back(prefab);
  BindActivation(root, gift, "Interact");
}

void BuildHealSpray(GameObject& root) {
  BuildItemBody(root, SprayCanSprite(), game::MaterialType::Metal, 0.4f);
  // Twelve pixels up from the middle of the 26 rows, level with the nozzle at the can's top. The
  // zone and the spray share this point.
  Vec3 nozzle{0.5f, 12.0f / kPropPixelsPerUnit, 0};
  GameObject* zone = GameObject::Create("Healing zone", root.transform());
  zone->transform()->SetLocalPosition(nozzle);
  auto* area = zone->AddComponent<CircleCollider2D>();
  area->SetRadius(0.45f);
  area->SetIsTrigger(true);
  zone->AddComponent<game::HealTrigger>();
  // Built switched off, so that a can nobody has used does not heal whoever is near it.
  zone->SetActive(false);
  auto* spray = root.AddComponent<game::HealSprayBehaviour>();
  spray->healTrigger = zone;
  spray->particleSystem = AsDust(BurstParticles(root, "Spray", 25, {0.85f, 0.95f, 1, 0.6f}));
  spray->particleSystem->transform()->SetLocalPosition(nozzle);
  // The mist drifts without falling. Set after BurstParticles and AsDust, so that neither can
  // override it.
  spray->particleSystem->main.gravityModifier = 0;
  spray->soundEffect = NoiseClip("Spray hiss", 0.25f, 0.3f, 23);
  BindActivation(root, spray, "Interact");
  MakeHoldable(root);
}

}  // namespace

void RegisterSmallDevices() {
  Templates::Register(kGiftBox, BuildGiftBox);
  Templates::Register(kHealSpray, BuildHealSpray);
  AddCatalogueItem(kGiftBoxId, kGiftBox, "A wrapped present. Activate it to open it and see what is inside.",
                   GiftBoxSprite(kWrappings[0]), game::ItemCategory::Prop);
  AddCatalogueItem(kHealSprayId, kHealSpray, "A can of healing spray. Activate it to heal whoever is in front of the nozzle.",
                   SprayCanSprite(), game::ItemCategory::Medicine);
}

}  // namespace content
