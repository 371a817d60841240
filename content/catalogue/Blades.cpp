/*
 * Builds four melee items and registers each as a template and a catalogue entry under one name.
 * The knife and the sword come from Blade, which lays out the colliders and the point; KeepBlood
 * and AddExitTrigger must follow it, as they read the sprite renderer and the point it leaves
 * behind. The chainsaw lies on its side, so it sets up its own SharpBehaviour and hands that to
 * the saw. The soul staff has no blade and fires a beam from its orb instead.
 */
#include "content/catalogue/Blades.h"

#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/ChainsawBehaviour.h"
#include "game/items/weapons/SoulStaffBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpExitTrigger.h"
#include "game/masking/Mask.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kKnife = "Knife";
constexpr const char* kSword = "Sword";
constexpr const char* kChainsaw = "Chainsaw";
constexpr const char* kSoulStaff = "Soul Staff";

// Along the blade, in world units; the exit trigger starts half of it behind the point.
constexpr float kExitTriggerLength = 0.08f;

void KeepBlood(GameObject& root, game::SharpBehaviour& sharp);
void AddExitTrigger(game::SharpBehaviour& sharp, float width);

AudioClip::Ptr Slice(float pitch, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{pitch, 0.4f, 0.08f}};
  r.noiseAmplitude = 0.9f;
  r.noiseDecay = 0.06f;
  r.noiseDarkness = 0.2f;
  r.length = 0.25f;
  return ImpactSynth::Render("stab", r, seed);
}

// Three partials over noise; for a pitch of 110 they lie at 110, 220 and 341. The last is not a
// whole multiple of the first, which roughens the tone. The noise decays over the whole clip, so
// it lasts as long as the motor does.
AudioClip::Ptr Motor(float pitch, float length, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{pitch, 0.6f, length}, {pitch * 2, 0.4f, length}, {pitch * 3.1f, 0.3f, length}};
  r.noiseAmplitude = 0.4f;
  r.noiseDecay = length;
  r.noiseDarkness = 0.6f;
  r.length = length;
  return ImpactSynth::Render("motor", r, seed);
}

// A blade pointing up from its handle: `blade` pixels of steel over `handle` of grip.
std::shared_ptr<Sprite> BladeSprite(int width, int blade, int handle) {
  return PaintItemSprite(width, blade + handle, [=](int x, int y) -> Color {
    float c = (width - 1) / 2.0f;
    if (y < handle) return std::fabs(x - c) <= width / 4.0f ? Color{0.3f, 0.2f, 0.12f} : Color::clear();
    if (y == handle) return Color{0.5f, 0.5f, 0.45f};
    // The last four rows narrow toward the point. At the knife's top row, 19 of 20, half is 2 *
    // 1/4 = 0.5, which leaves the two middle pixels; from four rows below the top edge the blade
    // has its full width.
    float half = width / 2.0f * std::min(1.0f, (blade + handle - y) / 4.0f);
    return std::fabs(x - c) <= half ? Painter::Shade({0.75f, 0.77f, 0.8f}, 1.05f - 0.1f * std::fabs(x - c) / c)
                                    : Color::clear();
  });
}

std::shared_ptr<Sprite> ChainsawSprite() {
  return PaintItemSprite(56, 14, [](int x, int y) -> Color {
    bool motor = x < 20 && y >= 1;
    // The last two columns keep only rows 5 to 8, which rounds the nose of the bar.
    bool bar = x >= 20 && y >= 4 && y < 10 && (x < 54 || std::fabs(y - 6.5f) < 2);
    if (motor) return Painter::Shade({0.85f, 0.45f, 0.1f}, 0.8f + 0.02f * y);
    if (bar) return Painter::Shade({0.6f, 0.6f, 0.62f}, 0.9f);
    return Color::clear();
  });
}

void BuildKnife(GameObject& root) {
  // The lengths are the sprite's 12 and 8 pixels over 32 to a unit, so the colliders follow the
  // picture. Change the pixel counts in both places, and in the catalogue entry too.
  game::SharpBehaviour* knife = Blade(root, BladeSprite(4, 12, 8), 12 / 32.0f, 8 / 32.0f, 0.1f, 0.3f);
  knife->sharpThreshold = 3;
  knife->damage = {8, 15};
  knife->damageRadius = {{1, 2}, {2, 2}};
  knife->criticalChance = 5;
  knife->criticalDamageRadius = {{2, 3}};
  knife->stabSound = Slice(900, 727);
  // Room to slide a little deeper, and back out along the whole blade.
  knife->sharpLimits = {-0.3f, 0.6f};
  KeepBlood(root, *knife);
  AddExitTrigger(*knife, 0.1f);
}

void BuildSword(GameObject& root) {
  game::SharpBehaviour* sword = Blade(root, BladeSprite(6, 40, 10), 40 / 32.0f, 10 / 32.0f, 0.16f, 1.5f);
  sword->sharpThreshold = 4;
  sword->damage = {15, 30};
  sword->damageRadius = {{2, 3}, {3, 3}};
  sword->criticalChance = 10;
  sword->criticalDamageRadius = {{3, 4}};
  sword->stabSound = Slice(700, 728);
  // As with the knife, the second limit is longer than the blade: 1.6 against 40 / 32 = 1.25.
  sword->sharpLimits = {-0.8f, 1.6f};
  KeepBlood(root, *sword);
  AddExitTrigger(*sword, 0.16f);
}

// Makes a spray that stays off until something plays it. At 60 a second and a life of 0.3 seconds,
// about 18 particles are in the air at once; world space leaves them behind when the saw moves on.
ParticleSystem* Spray(GameObject& at, const char* name, Color from, Color to) {
  GameObject* go = GameObject::Create(name, at.transform());
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.playOnAwake = false;
  p->main.startLifetime = 0.3f;
  p->main.startSpeed = 4.0f;
  p->main.startSize = 0.06f;
  p->main.startColor = MinMaxGradient(from, to);
  p->main.gravityModifier = 0.5f;
  p->main.simulationSpace = ParticleSimulationSpace::World;
  p->emission.rateOverTime = 60.0f;
  p->shape.angle = 40;
  p->sortingOrder = 10;
  return p;
}

// The bar along the right of the motor is the blade; it stabs lengthwise.
void BuildChainsaw(GameObject& root) {
  BuildItemBody(root, ChainsawSprite(), game::MaterialType::Metal, 5);
  auto* edge = root.AddComponent<BoxCollider2D>();
  // The box runs from x -0.25, where the motor ends at pixel 20, to 0.85, just short of the
  // sprite's edge at 0.875. Its right end is also where the point is placed below.
  edge->SetSize({1.1f, 0.2f});
  edge->SetOffset({0.3f, -0.01f});
  auto* sharp = root.AddComponent<game::SharpBehaviour>();
  sharp->LoadBladeDirectly(edge);
  // Knife and sword point up and leave both angles alone; the bar points right, a quarter turn
  // clockwise from that.
  sharp->stabAngle = -90;
  sharp->jointAngleAddition = -90;
  sharp->sharpThreshold = 100;
  sharp->damage = {2, 5};
  sharp->damageRadius = {{2, 2}};
  sharp->stabCheckDistance = 0.4f;
  GameObject* tip = GameObject::Create("Point", root.transform());
  tip->transform()->SetLocalPosition({0.85f, 0, 0});
  sharp->sharp = tip->transform();
  auto* saw = root.AddComponent<game::ChainsawBehaviour>();
  saw->sharpBehaviour = sharp;
  saw->chainSpeed = 3;
  // One spray for each hard material, all leaving from the point. Blood is not in this list and
  // has a field of its own.
  saw->colidingParticles = {{game::MaterialType::Metal, AsSparks(Spray(*tip, "Sparks", {1, 0.9f, 0.5f}, {1, 0.6f, 0.2f}))},
                            {game::MaterialType::Wood, AsChips(Spray(*tip, "Chips", {0.7f, 0.5f, 0.3f}, {0.5f, 0.35f, 0.2f}))},
                            {game::MaterialType::Brick, AsDust(Spray(*tip, "Dust", {0.7f, 0.4f, 0.3f}, {0.6f, 0.6f, 0.6f}))}};
  saw->fleshParticle = AsDrops(Spray(*tip, "Blood", {0.6f, 0, 0}, {0.4f, 0, 0}));
  GameObject* chain = GameObject::Create("Chain", root.transform());
  auto* line = chain->AddComponent<LineRenderer>();
  // The points are given relative to the saw, so the chain moves and turns with it. They run out
  // along the top of the blade box, down round the nose and back underneath, 0.01 outside the box.
  line->useWorldSpace = false;
  line->SetPositions(std::vector<Vec3>{{-0.25f, 0.1f, 0}, {0.85f, 0.1f, 0}, {0.85f, -0.12f, 0}, {-0.25f, -0.12f, 0}});
  line->SetStartWidth(0.03f);
  line->SetEndWidth(0.03f);
  line->SetStartColor({0.25f, 0.25f, 0.25f});
  line->SetEndColor({0.25f, 0.25f, 0.25f});
  line->sortingOrder = 1;
  saw->chainRenderer = line;
  saw->startSound = Motor(70, 0.5f, 729);
  saw->loopSound = Motor(110, 1.0f, 730);
  saw->stopSound = Motor(60, 0.4f, 731);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(saw, "Interact");
  MakeHoldable(root, {-18 / 32.0f, 0});  // the motor's handle
}

std::shared_ptr<Sprite> StaffSprite() {
  return PaintItemSprite(8, 56, [](int x, int y) -> Color {
    if (y >= 48) {
      // The orb is centred in the top eight rows with a radius of about 3.6 pixels, so it just
      // touches the first and last of them.
      float dx = x - 3.5f, dy = y - 51.5f;
      return dx * dx + dy * dy <= 13 ? Color{0.55f, 0.3f, 1.0f} : Color::clear();
    }
    return x >= 3 && x <= 4 ? Painter::Shade({0.35f, 0.22f, 0.12f}, 0.8f + 0.1f * (y % 3)) : Color::clear();
  });
}

// The beam leaves the orb at the top of the staff.
void BuildSoulStaff(GameObject& root) {
  BuildItemBody(root, StaffSprite(), game::MaterialType::Wood, 2);
  GameObject* orb = GameObject::Create("Orb", root.transform());
  // Inside the painted orb, which spans pixels 48 to 56, or 0.625 to 0.875 above the centre.
  orb->transform()->SetLocalPosition({0, 0.8f, 0});
  GameObject* beam = GameObject::Create("Beam", root.transform());
  auto* line = beam->AddComponent<LineRenderer>();
  line->SetStartWidth(0.12f);
  line->SetEndWidth(0.06f);
  line->SetStartColor({0.7f, 0.5f, 1.0f});
  line->SetEndColor({0.9f, 0.8f, 1.0f});
  line->sortingOrder = 30;
  line->SetSharedMaterial(GlowParticleMaterial());
  auto* staff = root.AddComponent<game::SoulStaffBehaviour>();
  staff->laserPoint = orb->transform();
  staff->laserPushForce = 40;
  staff->recoilForce = 3;
  staff->slice = true;
  // Fetched by name when this builder runs, so that template has to be registered by then.
  staff->explosionPrefab = Templates::Get("Impulse Burst");
  staff->laserSound = Motor(300, 0.5f, 732);
  staff->kickSound = Motor(60, 0.5f, 733);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(staff, "Fire");
  MakeHoldable(root, {0, -10 / 32.0f});  // a third of the way up the shaft
}

// The blade keeps the blood of what it stabs, clipped to its own picture.
void KeepBlood(GameObject& root, game::SharpBehaviour& sharp) {
  // The renderer is used unchecked, so the item's body must be built before this. The blade
  // reaches its mask through the receiver: sharp holds the receiver, and the receiver holds the
  // mask made from the sprite.
  auto* look = root.GetComponent<SpriteRenderer>();
  auto* mask = root.AddComponent<game::Mask>();
  mask->maskSprite = look->sprite;
  mask->spriteRenderer = look;
  auto* receiver = root.AddComponent<game::DecalReceiver>();
  receiver->spriteMask = mask;
  sharp.decalReceiver = receiver;
}

// A small trigger just behind the point paints the exit wound at the point as the blade
// comes out of a part. Lying behind it, the trigger is out of the part a moment before
// the blade leaves the part's larger trigger area, which ends the stab.
void AddExitTrigger(game::SharpBehaviour& sharp, float width) {
  GameObject& point = *sharp.sharp->gameObject();
  auto* area = point.AddComponent<BoxCollider2D>();
  // Measured from the point, the box covers -0.12 to -0.04 along the blade. Callers pass the same
  // width they gave the blade collider.
  area->SetSize({width, kExitTriggerLength});
  area->SetOffset({0, -kExitTriggerLength});
  area->SetIsTrigger(true);
  sharp.bladeExitTrigger = point.AddComponent<game::SharpExitTrigger>();
}

}  // namespace

// The blade collider runs from the guard to the tip; the rest of the traced outline is
// the handle.
game::SharpBehaviour* Blade(GameObject& root, std::shared_ptr<Sprite> look, float bladeLength, float handleLength,
                            float width, float mass) {
  BuildItemBody(root, std::move(look), game::MaterialType::Metal, mass);
  float total = bladeLength + handleLength;
  // The traced outline would hold the blade back: the handle gets a box of its own.
  for (Collider2D* traced : root.GetComponents<Collider2D>()) Object::DestroyImmediate(traced);
  auto* grip = root.AddComponent<BoxCollider2D>();
  grip->SetSize({width * 0.7f, handleLength});
  // The item's origin is the middle of its whole length. For the knife, total is 0.625: the handle
  // box runs from -0.3125 to -0.0625, the blade box from there to 0.3125, and the point sits on
  // that upper end.
  grip->SetOffset({0, -total / 2 + handleLength / 2});
  auto* edge = root.AddComponent<BoxCollider2D>();
  edge->SetSize({width, bladeLength});
  edge->SetOffset({0, -total / 2 + handleLength + bladeLength / 2});
  auto* sharp = root.AddComponent<game::SharpBehaviour>();
  sharp->LoadBladeDirectly(edge);
  // Everything on root except the blade box counts as handle. The traced colliders were destroyed
  // at once and not left for later, so that this loop finds only the grip.
  for (Collider2D* c : root.GetComponents<Collider2D>())
    if (c != edge) sharp->AddHandleCollider(c);
  GameObject* point = GameObject::Create("Point", root.transform());
  point->transform()->SetLocalPosition({0, total / 2, 0});
  sharp->sharp = point->transform();
  MakeHoldable(root, {0, -total / 2 + handleLength / 2});
  return sharp;
}

void RegisterBlades() {
  Templates::Register(kKnife, BuildKnife);
  Templates::Register(kSword, BuildSword);
  Templates::Register(kChainsaw, BuildChainsaw);
  Templates::Register(kSoulStaff, BuildSoulStaff);
  using game::ItemCategory;
  // The catalogue entry carries no builder; the name is what it shares with the template, so both
  // calls use the same constant.
  AddCatalogueItem(kKnifeId, kKnife, "A kitchen knife that stabs into a body when thrust hard enough.",
                   BladeSprite(4, 12, 8), ItemCategory::Melee);
  AddCatalogueItem(kSwordId, kSword, "A long blade: deep stabs and wide wounds.", BladeSprite(6, 40, 10),
                   ItemCategory::Melee);
  AddCatalogueItem(kChainsawId, kChainsaw, "Activate it to start the motor; the running chain cuts through what it is stuck in.",
                   ChainsawSprite(), ItemCategory::Melee);
  AddCatalogueItem(kSoulStaffId, kSoulStaff,
                   "Activate it to fire a beam that strikes, yanks and cuts what it crosses; knock it hard to pull everything near.",
                   StaffSprite(), ItemCategory::Melee);
}

}  // namespace content
