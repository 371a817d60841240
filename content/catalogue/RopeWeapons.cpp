/*
 * Builds weapons that act through a rope, a spark or a flame, and lists them in the catalogue.
 * Each weapon's builder gives its root a painted body, adds child objects for the working parts,
 * wires a game behaviour to them and sets the point where a hand holds it. The harpoon and the
 * taser share BuildRopeGun; the taser then adds its shock to the hook it gets back.
 * RegisterRopeWeapons registers the spark and grapple templates ahead of the weapons that fetch
 * them by name, then adds the catalogue entries.
 */
#include "content/catalogue/RopeWeapons.h"

#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/StunTrigger.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/FlailBehaviour.h"
#include "game/items/weapons/FlamethrowerBehaviur.h"
#include "game/items/weapons/HarpoonBehaviour.h"
#include "game/items/weapons/HarpoonHookBehaviour.h"
#include "game/items/weapons/HookGunBehaviour.h"
#include "game/items/weapons/StunBatonBehaviour.h"
#include "game/items/weapons/TaserBehaviour.h"
#include "game/tools/Rope.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kHarpoon = "Harpoon";
constexpr const char* kHookGun = "Hook Gun";
constexpr const char* kTaser = "Taser";
constexpr const char* kStunBaton = "Stun Baton";
constexpr const char* kFlamethrower = "Flamethrower";
constexpr const char* kGrapple = "Grapple";
// The stun baton's spark: a short stun of the player's view with every strike.
constexpr const char* kStunSpark = "Stun Spark";
constexpr const char* kFlail = "Flail";

// Both decays are fractions of the length, so a longer click keeps the same shape: at 0.5 s the
// noise decays over 0.15 s. Each caller passes its own seed.
AudioClip::Ptr Click(float pitch, float length, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{pitch, 0.5f, length * 0.4f}};
  r.noiseAmplitude = 0.8f;
  r.noiseDecay = length * 0.3f;
  r.noiseDarkness = 0.3f;
  r.length = length;
  return ImpactSynth::Render("click", r, seed);
}

// The grip starts a quarter of the way along and is four pixels wide: columns 8 to 11 for a length
// of 32, 7 to 10 for 28. The hold points given to MakeHoldable match these columns, so a new shape
// needs new hold points.
std::shared_ptr<Sprite> GunSprite(int length, Color body) {
  return PaintItemSprite(length, 10, [=](int x, int y) -> Color {
    bool barrel = y >= 5 && y < 8;
    bool grip = y < 5 && x >= length / 4 && x < length / 4 + 4;
    if (grip) return {0.2f, 0.15f, 0.1f};
    if (barrel) return Painter::Shade(body, 0.8f + 0.06f * y);
    return Color::clear();
  });
}

std::shared_ptr<Sprite> HookSprite(Color c) {
  return PaintItemSprite(10, 6, [c](int x, int y) -> Color {
    // The tip narrows to the right: at column 6 the limit is 2.8, which takes in all six rows, and
    // at column 9 it is 0.7, which leaves rows 2 and 3.
    bool tip = x >= 6 && std::abs(y - 2.5f) <= (10 - x) * 0.7f;
    bool shaft = x < 7 && (y == 2 || y == 3);
    return tip || shaft ? c : Color::clear();
  });
}

// Drawn for the stun baton and for the flail's handle alike. The ten black columns are the handle,
// and the hold points of both weapons rely on that width.
std::shared_ptr<Sprite> BatonSprite() {
  return PaintItemSprite(36, 4, [](int x, int) -> Color {
    if (x >= 32) return {0.85f, 0.85f, 0.3f};
    return x < 10 ? Color{0.1f, 0.1f, 0.1f} : Color{0.25f, 0.25f, 0.27f};
  });
}

std::shared_ptr<Sprite> TankSprite() {
  return PaintItemSprite(40, 14, [](int x, int y) -> Color {
    bool tank = x < 14 && y >= 2;
    bool nozzle = x >= 14 && y >= 8 && y < 11;
    bool grip = x >= 18 && x < 22 && y < 8;
    if (tank) return Painter::Shade({0.7f, 0.2f, 0.1f}, 0.8f + 0.02f * y);
    if (nozzle || grip) return Painter::Shade({0.3f, 0.3f, 0.32f}, 0.9f);
    return Color::clear();
  });
}

void BuildSpark(GameObject& root) {
  auto* p = root.AddComponent<ParticleSystem>();
  // One short burst: no steady rate, 20 particles at time 0, each alive for 0.2 s. The Destroy
  // action then removes the spent object, so sparks from many strikes do not pile up.
  p->main.loop = false;
  p->main.duration = 0.1f;
  p->main.startLifetime = 0.2f;
  p->main.startSpeed = 4.0f;
  p->main.startSize = 0.06f;
  p->main.startColor = MinMaxGradient(Color{0.6f, 0.8f, 1.0f}, Color{1.0f, 1.0f, 1.0f});
  p->main.stopAction = ParticleStopAction::Destroy;
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts.push_back({0, 20});
  p->sortingOrder = 20;
  AsSparks(p);
}

// The rope weapons' shared frame: a gun firing a hook on a rope from its muzzle.
game::HarpoonBehaviour* BuildRopeGun(GameObject& root, Color body, Color hookColour) {
  BuildItemBody(root, GunSprite(32, body), game::MaterialType::Metal, 3);
  GameObject* start = GameObject::Create("Rope start", root.transform());
  // The muzzle. The joint's anchor below repeats this point, and the two must be changed together,
  // or the rope would be drawn from one place and pull at another.
  start->transform()->SetLocalPosition({0.5f, 0.06f, 0});
  GameObject* hook = GameObject::Create("Hook", root.transform());
  hook->transform()->SetLocalPosition({0.6f, 0.06f, 0});
  BuildItemBody(*hook, HookSprite(hookColour), game::MaterialType::Metal, 0.3f);
  // Kinematic, so gravity and knocks do not move the hook while it rests at the muzzle.
  // BuildItemBody must come first, as it supplies the rigidbody.
  hook->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* line = GameObject::Create("Rope", root.transform());
  auto* drawn = line->AddComponent<LineRenderer>();
  drawn->SetStartWidth(0.03f);
  drawn->SetEndWidth(0.03f);
  drawn->SetStartColor({0.5f, 0.45f, 0.35f});
  drawn->SetEndColor({0.5f, 0.45f, 0.35f});
  auto* rope = line->AddComponent<game::Rope>();
  auto* joint = root.AddComponent<DistanceJoint2D>();
  joint->SetAnchor({0.5f, 0.06f});
  joint->SetConnectedBody(hook->GetComponent<Rigidbody2D>());
  // The length is not taken from where the two bodies happen to be. With the next line the joint
  // limits just the greatest distance, so the hook may come nearer freely and the rope can hang
  // slack.
  joint->SetAutoConfigureDistance(false);
  joint->SetMaxDistanceOnly(true);
  rope->distanceJoint = joint;
  rope->lineRendererPoints = {start->transform(), hook->transform()};
  auto* harpoon = root.AddComponent<game::HarpoonBehaviour>();
  harpoon->hook = hook;
  harpoon->hookCollider = hook->GetComponent<Collider2D>();
  harpoon->ropeBehaviour = rope;
  harpoon->force = 4;
  harpoon->returnSpeed = 25;
  harpoon->sounds = {Click(500, 0.2f, 719)};
  harpoon->returnSound = Click(300, 0.15f, 720);
  hook->AddComponent<game::HarpoonHookBehaviour>()->harpoonBehaviour = harpoon;
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(harpoon, "Interact");
  // The hook leaves from the holder's hand: it must not catch the holder.
  MakeHoldable(root, {-6 / 32.0f, -2.5f / 32.0f})->extraColliders = {harpoon->hookCollider};
  return harpoon;
}

void BuildHarpoon(GameObject& root) { BuildRopeGun(root, {0.3f, 0.35f, 0.4f}, {0.7f, 0.7f, 0.75f}); }

void BuildTaser(GameObject& root) {
  // The returned harpoon gives access to the hook, so the shock is added to the same object that
  // is fired.
  game::HarpoonBehaviour* harpoon = BuildRopeGun(root, {0.9f, 0.75f, 0.1f}, {0.3f, 0.5f, 0.9f});
  harpoon->maxDistance = 10;
  auto* dart = harpoon->hook->AddComponent<game::TaserBehaviour>();
  dart->harpoonBehaviour = harpoon;
  dart->shockTime = {2, 4};
  dart->damage = {2, 5};
  dart->electricClickingSound = Click(2000, 0.5f, 721);
}

// A picture alone, with no body or collider. The hook gun uses it twice, as the hook shown at the
// muzzle and as its hookPrefab.
void BuildGrapple(GameObject& root) { root.AddComponent<SpriteRenderer>()->sprite = HookSprite({0.5f, 0.5f, 0.55f}); }

void BuildHookGun(GameObject& root) {
  BuildItemBody(root, GunSprite(28, {0.2f, 0.35f, 0.25f}), game::MaterialType::Metal, 2.5f);
  auto* gun = root.AddComponent<game::HookGunBehaviour>();
  GameObject* barrel = GameObject::Create("Barrel", root.transform());
  barrel->transform()->SetLocalPosition({0.45f, 0.06f, 0});
  gun->barrel = barrel->transform();
  GameObject* start = GameObject::Create("Line start", root.transform());
  start->transform()->SetLocalPosition({0.45f, 0.06f, 0});
  gun->lineStartPoint = start->transform();
  GameObject* line = GameObject::Create("Rope", root.transform());
  auto* drawn = line->AddComponent<LineRenderer>();
  drawn->SetStartWidth(0.03f);
  drawn->SetEndWidth(0.03f);
  drawn->SetStartColor({0.3f, 0.3f, 0.3f});
  drawn->SetEndColor({0.3f, 0.3f, 0.3f});
  auto* rope = line->AddComponent<game::Rope>();
  rope->isGenerateRope = false;
  gun->ropeBehaviour = rope;
  gun->hookPrefab = Templates::Get(kGrapple);
  GameObject* hook = Instantiate(Templates::Get(kGrapple), root.transform());
  hook->transform()->SetLocalPosition({0.5f, 0.06f, 0});
  gun->hook = hook->transform();
  gun->interactSounds = {Click(700, 0.15f, 722)};
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(gun, "Interact");
  // The middle of the grip, measured from the middle of the 28 by 10 picture: columns 7 to 10
  // centre on 9, and 9 - 14 = -5; rows 0 to 4 centre on 2.5, and 2.5 - 5 = -2.5.
  MakeHoldable(root, {-5 / 32.0f, -2.5f / 32.0f});
}

void BuildStunBaton(GameObject& root) {
  BuildItemBody(root, BatonSprite(), game::MaterialType::Metal, 1);
  GameObject* tip = GameObject::Create("Tip", root.transform());
  tip->transform()->SetLocalPosition({0.5f, 0, 0});
  auto* contact = tip->AddComponent<CircleCollider2D>();
  contact->SetRadius(0.08f);
  auto* baton = root.AddComponent<game::StunBatonBehaviour>();
  baton->stunCollider = contact;
  baton->particle = Templates::Get(kStunSpark);
  baton->stunSound = Click(1500, 0.3f, 723);
  baton->shockTime = {1, 3};
  baton->damage = {3, 8};
  baton->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  MakeHoldable(root, {-13 / 32.0f, 0});  // the black handle
}

// The flame's particles are fire: what they touch heats up and catches.
void BuildFlamethrower(GameObject& root) {
  BuildItemBody(root, TankSprite(), game::MaterialType::Metal, 6);
  GameObject* nozzle = GameObject::Create("Flame", root.transform());
  nozzle->tag = kFireEffect;
  nozzle->transform()->SetLocalPosition({0.65f, 0.08f, 0});
  auto* flame = nozzle->AddComponent<ParticleSystem>();
  // Without this a freshly spawned flamethrower would pour out fire before anyone activates it.
  flame->main.playOnAwake = false;
  // Lifetime times speed gives the reach: 0.25 s at 9 is 2.25 units and 0.45 s is 4.05, before the
  // flame length setting. With 90 particles a second and a mean life of 0.35 s, about 31 are alive
  // at once.
  flame->main.startLifetime = MinMaxCurve(0.25f, 0.45f);
  flame->main.startSpeed = 9.0f;
  flame->main.startSize = 0.35f;
  flame->main.startColor = MinMaxGradient(Color{1.0f, 0.85f, 0.35f}, Color{1.0f, 0.35f, 0.08f});
  // World space leaves particles already in the air on their own path when the nozzle turns,
  // instead of swinging the whole jet with it.
  flame->main.simulationSpace = ParticleSimulationSpace::World;
  flame->emission.rateOverTime = 90.0f;
  flame->shape.angle = 8;
  flame->shape.rotation = -90;
  flame->collision.enabled = true;
  flame->collision.bounce = 0.1f;
  flame->collision.lifetimeLoss = 0.3f;
  flame->sortingOrder = 20;
  AsSparks(flame);
  auto* reach = root.AddComponent<game::ParameterBehaviour>();
  reach->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  reach->hasFloatParameter = true;
  reach->floatChangingText = "Flame length";
  reach->_float = 1;
  reach->minValue = 0.2f;
  reach->maxValue = 3;
  auto* thrower = root.AddComponent<game::FlamethrowerBehaviur>();
  thrower->_particleSystem = flame;
  thrower->parameterBehaviour = reach;
  thrower->workSound = Click(90, 1.0f, 724);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(thrower, "Interact");
  MakeHoldable(root, {0, -3 / 32.0f});
}

std::shared_ptr<Sprite> MaceSprite() {
  return PaintItemSprite(14, 14, [](int x, int y) -> Color {
    // The centre lies between pixels 6 and 7. Pixels out to 5 form the ball, and the two middle
    // rows and columns run on to 7 as spikes: (6, 0) is about 6.5 away and is kept, while the
    // corner (0, 0) is about 9.2 away and stays clear.
    float dx = x - 6.5f, dy = y - 6.5f, r = std::sqrt(dx * dx + dy * dy);
    bool spike = (x == 6 || x == 7 || y == 6 || y == 7) && r <= 7;
    if (r > 5 && !spike) return Color::clear();
    return Painter::Shade({0.35f, 0.35f, 0.38f}, 1.1f - r * 0.06f);
  });
}

// The handle is the item; the spiked head hangs from it on a chain of limited length.
void BuildFlail(GameObject& root) {
  BuildItemBody(root, BatonSprite(), game::MaterialType::Wood, 1);
  GameObject* start = GameObject::Create("Chain start", root.transform());
  start->transform()->SetLocalPosition({0.55f, 0, 0});
  GameObject* head = GameObject::Create("Head", root.transform());
  head->transform()->SetLocalPosition({1.3f, 0, 0});
  BuildItemBody(*head, MaceSprite(), game::MaterialType::Metal, 2);
  GameObject* line = GameObject::Create("Chain", root.transform());
  auto* drawn = line->AddComponent<LineRenderer>();
  drawn->SetStartWidth(0.04f);
  drawn->SetEndWidth(0.04f);
  drawn->SetStartColor({0.4f, 0.4f, 0.42f});
  drawn->SetEndColor({0.4f, 0.4f, 0.42f});
  auto* rope = line->AddComponent<game::Rope>();
  auto* joint = root.AddComponent<DistanceJoint2D>();
  joint->SetAnchor({0.55f, 0});
  joint->SetConnectedBody(head->GetComponent<Rigidbody2D>());
  joint->SetConnectedAnchor({0, 0});
  joint->SetAutoConfigureDistance(false);
  // Equals the gap between the anchor at 0.55 and the head at 1.3, so the chain starts at its set
  // length, without a jerk. Moving either point calls for a new value.
  joint->SetDistance(0.75f);
  auto* flail = root.AddComponent<game::FlailBehaviour>();
  flail->firstRopePoint = start->transform();
  flail->secondRopePoint = head->transform();
  flail->ropeBehaviour = rope;
  flail->distanceJoint2D = joint;
  MakeHoldable(root, {-13 / 32.0f, 0});
}

}  // namespace

void RegisterRopeWeapons() {
  RegisterPropEffects();
  Templates::Register(kElectricSpark, BuildSpark);
  Templates::Register(kStunSpark, [](GameObject& root) {
    BuildSpark(root);
    auto* stun = root.AddComponent<game::StunTrigger>();
    stun->duration = 1.0f;
    stun->vignetteIntensity = 0.35f;
  });
  Templates::Register(kGrapple, BuildGrapple);
  Templates::Register(kHarpoon, BuildHarpoon);
  Templates::Register(kTaser, BuildTaser);
  Templates::Register(kHookGun, BuildHookGun);
  Templates::Register(kStunBaton, BuildStunBaton);
  Templates::Register(kFlamethrower, BuildFlamethrower);
  Templates::Register(kFlail, BuildFlail);
  using game::ItemCategory;
  // The catalogue pictures are painted afresh with the same lengths and colours as in the
  // builders, so a change of look has to be made in both places.
  AddCatalogueItem(kHarpoonId, kHarpoon, "Fires a hook on a rope; activate it again to reel the hook back in.",
                   GunSprite(32, {0.3f, 0.35f, 0.4f}), ItemCategory::Firearm);
  AddCatalogueItem(kHookGunId, kHookGun, "Hooks the first solid thing in front of it and holds on by a rope until activated again.",
                   GunSprite(28, {0.2f, 0.35f, 0.25f}), ItemCategory::Firearm);
  AddCatalogueItem(kTaserId, kTaser, "Fires a dart on a line that sticks to a body and shocks it.",
                   GunSprite(32, {0.9f, 0.75f, 0.1f}), ItemCategory::Firearm);
  AddCatalogueItem(kStunBatonId, kStunBaton, "Its tip sparks and shocks a body when it strikes hard.", BatonSprite(),
                   ItemCategory::Melee);
  // The picture is the head, since the handle alone would look just like the stun baton.
  AddCatalogueItem(kFlailId, kFlail, "A spiked head on a chain: swing the handle.", MaceSprite(), ItemCategory::Melee);
  AddCatalogueItem(kFlamethrowerId, kFlamethrower, "Activate it to pour out a stream of fire; set the flame length in its menu.",
                   TankSprite(), ItemCategory::Firearm);
}

}  // namespace content
