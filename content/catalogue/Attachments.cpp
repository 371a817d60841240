/*
 * Builds the parts that clip onto firearms, gives a firearm the points they clip to, and makes the
 * minigun. RegisterAttachments hands Templates a builder for each item and adds a catalogue entry
 * under the same name. The builders of the parts go through Attachment, which makes the body and
 * stores a slot id; AddAttachmentSlots puts the same ids on the gun, and a part belongs to the
 * point whose id it shares.
 */
#include "content/catalogue/Attachments.h"

#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/LasetSightBehaviour.h"
#include "game/items/weapons/MinigunBehaviour.h"
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
#include "game/items/weapons/WeaponBehaviour.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kScope = "Scope";
constexpr const char* kLaserSight = "Laser Sight";
constexpr const char* kSilencer = "Silencer";
constexpr const char* kShockAmmo = "Shock Rounds";
constexpr const char* kMinigun = "Minigun";

// The magazines of the other round kinds, drawn like the shock magazine in their own colours.
struct AmmoKind {
  int32_t id;
  const char* name;
  game::AmmoType type;
  Color body, band;
  const char* description;
};
// Both loops in RegisterAttachments walk this table, so a new row is enough to get a template and
// a catalogue entry. The descriptions are only text; BuildAmmo passes the round's type to the
// part.
const AmmoKind kAmmoKinds[] = {
    {kIncendiaryAmmoId, "Incendiary Rounds", game::AmmoType::Incendiary, {0.55f, 0.15f, 0.1f}, {1.0f, 0.6f, 0.15f},
     "A magazine of incendiary rounds: every hit of the firearm throws burning fragments."},
    {kGasAmmoId, "Gas Rounds", game::AmmoType::Gas, {0.3f, 0.4f, 0.2f}, {0.6f, 0.8f, 0.25f},
     "A magazine of gas rounds: each shot bursts into a choking cloud where it lands, and does no other harm."},
    {kRandomAmmoId, "Random Rounds", game::AmmoType::Random, {0.35f, 0.3f, 0.35f}, {0.85f, 0.85f, 0.85f},
     "A magazine of doubtful rounds: most of them only click; one in five fires."},
};

std::shared_ptr<Sprite> Block(int w, int h, Color c, Color accent) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return Painter::Shade(edge ? accent : c, 0.85f + 0.05f * (y % 2));
  });
}

std::shared_ptr<Sprite> ScopeSprite() {
  return PaintItemSprite(16, 6, [](int x, int y) -> Color {
    if (y < 2) return x >= 6 && x <= 9 ? Color{0.2f, 0.2f, 0.2f} : Color::clear();  // the mount
    bool lens = x == 0 || x == 15;
    return lens ? Color{0.4f, 0.7f, 0.9f} : Painter::Shade({0.15f, 0.15f, 0.17f}, 0.8f + 0.08f * y);
  });
}

std::shared_ptr<Sprite> MinigunSprite() {
  return PaintItemSprite(56, 14, [](int x, int y) -> Color {
    // Only the even rows from 4 to 10 are painted, so past the body the barrels show as four bars
    // with clear gaps. They are tested before the body and win at columns 20 and 21, where the two
    // overlap.
    bool barrels = x >= 20 && y >= 4 && y < 12 && y % 2 == 0;
    bool body = x < 22 && y >= 2 && y < 14;
    bool grip = x >= 8 && x < 12 && y < 2;
    if (grip) return {0.15f, 0.15f, 0.15f};
    if (barrels) return Painter::Shade({0.35f, 0.35f, 0.38f}, 0.9f);
    if (body) return Painter::Shade({0.25f, 0.27f, 0.25f}, 0.8f + 0.02f * y);
    return Color::clear();
  });
}

// One unit long from its left edge, so the beam's x scale is its length.
std::shared_ptr<Sprite> BeamSprite() {
  auto painter = Painter::Create(32, 1);
  if (!painter) return nullptr;
  painter->Paint([](int, int) { return Color{1.0f, 0.1f, 0.1f, 0.8f}; });
  // 32 pixels at 32 to a unit make the length of one, and the pivot at x 0 keeps the left end in
  // place when the beam is stretched.
  return painter->ToSprite(32, {0, 0.5f});
}

// The common start of the part builders. It returns the component so that the caller can add what
// is special to its kind, such as ammoType. The slot has to be one of the ids AddAttachmentSlots
// gives out, or a gun set up there has no point for the part.
game::WeaponAttachmentBehaviour* Attachment(GameObject& root, std::shared_ptr<Sprite> look, int32_t slot,
                                            game::AttachmentType type, const char* name) {
  BuildItemBody(root, std::move(look), game::MaterialType::Metal, 0.3f);
  auto* part = root.AddComponent<game::WeaponAttachmentBehaviour>();
  part->attachmentId = slot;
  part->attachmentType = type;
  part->attachmentName = name;
  return part;
}

void BuildScope(GameObject& root) { Attachment(root, ScopeSprite(), kSightSlot, game::AttachmentType::Sight, kScope); }

void BuildLaserSight(GameObject& root) {
  Attachment(root, Block(8, 4, {0.2f, 0.2f, 0.22f}, {0.1f, 0.1f, 0.1f}), kUnderBarrelSlot,
             game::AttachmentType::UnderBarrel, kLaserSight);
  auto* sight = root.AddComponent<game::LasetSightBehaviour>();
  sight->useRaycastLogic = true;
  // The block is 8 pixels wide, so its right edge is at 4 / 32 = 0.125; the emitter at 0.14 sits
  // just in front of it.
  GameObject* emitter = GameObject::Create("Emitter", root.transform());
  emitter->transform()->SetLocalPosition({0.14f, 0, 0});
  sight->origin = emitter->transform();
  // Two nested objects, handed to the sight separately: Laser is the one switched off below, and
  // Beam under it holds the sprite, so the sprite's scale can change without touching the parent.
  GameObject* beam = GameObject::Create("Laser", emitter->transform());
  GameObject* visual = GameObject::Create("Beam", beam->transform());
  auto* line = visual->AddComponent<SpriteRenderer>();
  line->sprite = BeamSprite();
  line->sortingOrder = 10;
  sight->laser = beam;
  sight->laserVisual = visual->transform();
  beam->SetActive(false);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(sight, "Interact");
}

void BuildSilencer(GameObject& root) {
  auto* part = Attachment(root, Block(12, 4, {0.18f, 0.18f, 0.18f}, {0.3f, 0.3f, 0.3f}), kMuzzleSlot,
                          game::AttachmentType::Barrel, kSilencer);
  part->specificType = game::SpecificAttachment::Silencer;
}

void BuildShockAmmo(GameObject& root) {
  auto* part = Attachment(root, Block(8, 10, {0.2f, 0.35f, 0.6f}, {0.9f, 0.85f, 0.2f}), kAmmoSlot,
                          game::AttachmentType::Ammo, kShockAmmo);
  part->ammoType = game::AmmoType::Shock;
}

void BuildAmmo(GameObject& root, const AmmoKind& kind) {
  auto* part = Attachment(root, Block(8, 10, kind.body, kind.band), kAmmoSlot, game::AttachmentType::Ammo, kind.name);
  part->ammoType = kind.type;
}

AudioClip::Ptr Rattle() {
  ImpactSynth::Recipe r;
  r.partials = {{110, 0.6f, 0.02f}};
  r.noiseAmplitude = 1.0f;
  r.noiseDecay = 0.02f;
  r.noiseDarkness = 0.4f;
  r.length = 0.05f;
  return ImpactSynth::Render("minigun", r, 715);
}

void BuildMinigun(GameObject& root) {
  BuildItemBody(root, MinigunSprite(), game::MaterialType::Metal, 12);
  // The sprite is 56 pixels wide and ends at 28 / 32 = 0.875, so the barrel point at 0.9 lies just
  // past it.
  GameObject* barrel = GameObject::Create("Barrel", root.transform());
  barrel->transform()->SetLocalPosition({0.9f, 0.05f, 0});
  auto* gun = root.AddComponent<game::WeaponBehaviour>();
  gun->barrel = barrel->transform();
  gun->damage = {8, 14};
  gun->maxSpreadAngle = 3;
  gun->recoilForce = 2;
  gun->pushForce = 40;
  gun->radius = {{2, 2}};
  gun->audioClips = {Rattle()};
  auto* minigun = root.AddComponent<game::MinigunBehaviour>();
  minigun->weaponBehaviour = gun;
  minigun->rotatingSpriteRenderer = root.GetComponent<SpriteRenderer>();
  auto* smoke = barrel->AddComponent<ParticleSystem>();
  // No smoke rises by itself; the system is handed to the minigun below. One run emits 20 a second
  // for 1.5 seconds, about 30 puffs, and the negative gravity lets them drift upward.
  smoke->main.playOnAwake = false;
  smoke->main.loop = false;
  smoke->main.duration = 1.5f;
  smoke->main.startLifetime = 1.5f;
  smoke->main.startSpeed = 0.6f;
  smoke->main.startSize = 0.3f;
  smoke->main.startColor = MinMaxGradient(Color{0.7f, 0.7f, 0.7f, 0.5f});
  smoke->main.gravityModifier = -0.05f;
  smoke->emission.rateOverTime = 20.0f;
  minigun->smokeParticle = AsDust(smoke);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(minigun, "Interact");
  // The middle of the grip, which spans pixels 8 to 12 across and 0 to 2 up: (10, 1) less the
  // sprite's centre (28, 7) gives (-18, -6).
  MakeHoldable(root, {(10 - 28) / 32.0f, -6 / 32.0f});
}

}  // namespace

void AddAttachmentSlots(GameObject& root, game::WeaponBehaviour& gun, float muzzleX, float muzzleY) {
  struct Slot {
    int32_t id;
    Vec3 at;
  };
  // Along the gun the points scale with muzzleX, but their heights are fixed steps from muzzleY. A
  // muzzle at (1, 0.1) puts the sight at (0.3, 0.22), the rail at (0.6, 0), the muzzle slot at
  // (1.18, 0.1) and the magazine at (0.1, -0.1).
  for (Slot s : {Slot{kSightSlot, {muzzleX * 0.3f, muzzleY + 0.12f, 0}}, Slot{kUnderBarrelSlot, {muzzleX * 0.6f, muzzleY - 0.1f, 0}},
                 Slot{kMuzzleSlot, {muzzleX + 0.18f, muzzleY, 0}}, Slot{kAmmoSlot, {muzzleX * 0.1f, muzzleY - 0.2f, 0}}}) {
    GameObject* point = GameObject::Create("Attachment slot", root.transform());
    point->transform()->SetLocalPosition(s.at);
    // Both lists are appended to, so a second call on the same gun would give it every slot twice.
    gun.supportedAttachments.push_back({s.id, point->transform()});
    // The same points, in slot order, are what a mod's moved attachment points move.
    gun.attachmentPositions.push_back(point->transform());
  }
}

void RegisterAttachments() {
  Templates::Register(kScope, BuildScope);
  Templates::Register(kLaserSight, BuildLaserSight);
  Templates::Register(kSilencer, BuildSilencer);
  Templates::Register(kShockAmmo, BuildShockAmmo);
  Templates::Register(kMinigun, BuildMinigun);
  // The builder captures the row by reference and may run after this function has returned. That
  // holds because the table is a namespace constant; rows of a local list would be gone by then.
  for (const AmmoKind& kind : kAmmoKinds)
    Templates::Register(kind.name, [&kind](GameObject& root) { BuildAmmo(root, kind); });
  using game::ItemCategory;
  AddCatalogueItem(kScopeId, kScope, "Snaps onto a firearm's sight rail when it touches one.", ScopeSprite(),
                   ItemCategory::Firearm);
  // The picture is painted again from repeated sizes and colours; change them here and in the
  // builder together, or the catalogue shows something other than the item.
  AddCatalogueItem(kLaserSightId, kLaserSight, "Goes under a firearm's barrel; activate it to switch its beam.",
                   Block(8, 4, {0.2f, 0.2f, 0.22f}, {0.1f, 0.1f, 0.1f}), ItemCategory::Firearm);
  AddCatalogueItem(kSilencerId, kSilencer, "Screws onto a firearm's muzzle and hushes its shots.",
                   Block(12, 4, {0.18f, 0.18f, 0.18f}, {0.3f, 0.3f, 0.3f}), ItemCategory::Firearm);
  AddCatalogueItem(kShockAmmoId, kShockAmmo, "A magazine of shock rounds: every shot of the firearm shocks.",
                   Block(8, 10, {0.2f, 0.35f, 0.6f}, {0.9f, 0.85f, 0.2f}), ItemCategory::Firearm);
  for (const AmmoKind& kind : kAmmoKinds)
    AddCatalogueItem(kind.id, kind.name, kind.description, Block(8, 10, kind.body, kind.band), ItemCategory::Firearm);
  AddCatalogueItem(kMinigunId, kMinigun, "Activate it to spin up and fire twenty rounds a second until activated again.",
                   MinigunSprite(), ItemCategory::Firearm);
}

}  // namespace content
