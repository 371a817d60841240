#include "content/catalogue/Vehicles.h"

#include <cmath>

#include "content/catalogue/Explosives.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/Launchers.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CarElement.h"
#include "game/core/DelayedUnParent.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/GroupIgnoreCollision.h"
#include "game/core/HingeJointFixer2D.h"
#include "game/core/Interactable.h"
#include "game/core/ParentOnJoint.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/VehiclePartBreak.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/RocketLauncherBehaviour.h"
#include "game/items/weapons/TankBarrelBehaviour.h"
#include "game/items/weapons/TankBehaviour.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kCar = "Car";
constexpr const char* kTank = "Tank";

// A steady hum of low partials, long enough to loop, for a running engine.
AudioClip::Ptr EngineSound(float base, float length, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{base, 0.7f, 60}, {base * 2, 0.35f, 60}, {base * 3.02f, 0.2f, 60}};
  r.noiseAmplitude = 0.15f;
  r.noiseDecay = 60;
  r.noiseDarkness = 0.95f;
  r.length = length;
  return ImpactSynth::Render("engine", r, seed);
}

AudioClip::Ptr Cough(float base, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{base, 0.8f, 0.2f}, {base * 1.5f, 0.4f, 0.15f}};
  r.noiseAmplitude = 0.5f;
  r.noiseDecay = 0.2f;
  r.noiseDarkness = 0.9f;
  r.length = 0.6f;
  return ImpactSynth::Render("engine start", r, seed);
}

std::shared_ptr<Sprite> TyreSprite(int size) {
  return PaintItemSprite(size, size, [size](int x, int y) -> Color {
    float c = (size - 1) / 2.0f, r = std::hypot(x - c, y - c) / (size / 2.0f);
    if (r > 1) return Color::clear();
    if (r < 0.4f) return Painter::Shade({0.65f, 0.65f, 0.68f}, 1.0f - r);
    return Painter::Shade({0.12f, 0.12f, 0.13f}, 0.8f + 0.2f * r);
  });
}

std::shared_ptr<Sprite> CarSprite() {
  return PaintItemSprite(96, 30, [](int x, int y) -> Color {
    bool lower = y < 16 && x >= 2 && x < 94;
    bool cabin = y >= 16 && y < 28 && x >= 24 && x < 70 && (x - 24) + (27 - y) > 4 && (70 - x) + (27 - y) > 10;
    bool window = cabin && y >= 18 && y < 26 && x >= 28 && x < 66 && x != 47 && x != 48;
    if (window) return {0.55f, 0.75f, 0.85f, 0.9f};
    if (lower && y > 12 && x >= 90) return {1.0f, 0.9f, 0.5f};  // headlight
    if (lower || cabin) return Painter::Shade({0.75f, 0.15f, 0.12f}, 0.75f + 0.015f * y);
    return Color::clear();
  });
}

std::shared_ptr<Sprite> HullSprite() {
  return PaintItemSprite(112, 22, [](int x, int y) -> Color {
    float slope = y > 12 ? (y - 12) * 1.5f : 0;
    if (x < slope || x >= 112 - slope) return Color::clear();
    return Painter::Shade({0.33f, 0.38f, 0.26f}, 0.75f + 0.015f * y + ((x / 14) % 2) * 0.04f);
  });
}

std::shared_ptr<Sprite> TurretSprite() {
  return PaintItemSprite(48, 16, [](int x, int y) -> Color {
    float dx = (x - 23.5f) / 24, dy = y / 16.0f;
    if (dx * dx + dy * dy > 1) return Color::clear();
    return Painter::Shade({0.36f, 0.42f, 0.28f}, 0.8f + 0.02f * y);
  });
}

std::shared_ptr<Sprite> BarrelSprite() {
  return PaintItemSprite(56, 5, [](int x, int y) -> Color {
    return Painter::Shade({0.3f, 0.34f, 0.24f}, x > 50 ? 0.7f : 0.8f + 0.05f * y);
  });
}

std::shared_ptr<Sprite> LightSprite(Color c) {
  return PaintItemSprite(3, 4, [c](int, int) { return c; });
}

// Well above what driving and landings put on it (about 30 N per kg), below a close blast.
constexpr float kDoorBreakForcePerKg = 80.0f;

std::shared_ptr<Sprite> DoorSprite() {
  return PaintItemSprite(22, 14, [](int x, int y) -> Color {
    bool seam = x == 0 || x == 21 || y == 0;
    bool handle = y == 9 && x >= 15 && x < 19;
    if (handle) return {0.8f, 0.8f, 0.78f};
    return Painter::Shade({0.75f, 0.15f, 0.12f}, seam ? 0.55f : 0.7f + 0.015f * y);
  });
}

// The driver's door rides on the body, out of the way of what the car meets, until a
// blast or a crash tears its hinges: then it falls off as a piece of its own.
void AddDoor(GameObject& hull, Vec2 at, float mass) {
  GameObject* door = GameObject::Create("Car Door", hull.transform());
  door->transform()->SetLocalPosition({at.x, at.y, 0});
  BuildItemBody(*door, DoorSprite(), game::MaterialType::Metal, mass);
  door->GetComponent<SpriteRenderer>()->sortingOrder = 1;
  auto* collider = door->GetComponent<Collider2D>();
  collider->SetEnabled(false);
  auto* hinges = door->AddComponent<FixedJoint2D>();
  hinges->SetConnectedBody(hull.GetComponent<Rigidbody2D>());
  hinges->SetBreakForce(kDoorBreakForcePerKg * mass);
  door->AddComponent<game::VehiclePartBreak>()->_collider = collider;
  auto* element = door->AddComponent<game::CarElement>();
  element->joint = hinges;
  element->physicalBehaviour = door->GetComponent<game::PhysicalBehaviour>();
  element->particle = AsChips(BurstParticles(*door, "Torn hinges", 6, {0.4f, 0.4f, 0.42f, 1}));
  // Resized, the body carries the door's mounting point with it, as it does its wheels'.
  hull.GetComponent<game::PhysicalBehaviour>()->onResized.AddPersistent(element, "Remount");
}

// A resize scales the body round what a rigid joint holds on it (the tank's turret): while the
// gizmo is on the body the joint measures its anchors again each frame, so the part stays
// where the resized body puts it instead of at its old distance. Sprung and swinging joints
// are left out: measured again under load, a wheel's suspension would creep up a little each
// frame (the car's ReconnectWheels keeps their anchors instead), and the barrel's hinge made
// again needs its limits moved with it (its Remount).
game::HingeJointFixer2D* KeepJointThroughResize(GameObject& root, Joint2D* joint) {
  auto* fixer = root.AddComponent<game::HingeJointFixer2D>();
  fixer->jointsToFix.emplace_back(joint);
  root.GetComponent<game::PhysicalBehaviour>()->onResized.AddPersistent(fixer, "Fix");
  return fixer;
}

void BuildCar(GameObject& root) {
  BuildItemBody(root, CarSprite(), game::MaterialType::Metal, 60);
  game::CarBehaviour* car = AddVehicleEngine(root, 55, 709);
  car->wheelSpeed = 900;
  car->acceleration = 120;
  for (float x : {-1.05f, 1.05f}) car->wheels.push_back(AddVehicleWheel(root, {x, -0.5f}, 22, 6, 900));
  GameObject* brake = GameObject::Create("Brake light", root.transform());
  brake->transform()->SetLocalPosition({-1.47f, -0.1f, 0});
  auto* glow = brake->AddComponent<SpriteRenderer>();
  glow->sprite = LightSprite({1.0f, 0.1f, 0.05f});
  glow->sortingOrder = 2;
  brake->SetActive(false);
  car->brakeLight = brake;
  AddDoor(root, {0.05f, -0.1f}, 5);
  GroupLayers(root);
}

// Smoke and sparks pouring from the torn turret ring when the turret is thrown off: they
// trail it for a moment, then hang where it tore through while it flies on, and go.
GameObject* TornRingTrail(GameObject& turret) {
  GameObject* trail = GameObject::Create("Torn ring", turret.transform());
  trail->transform()->SetLocalPosition({0, -0.15f, 0});
  auto* smoke = trail->AddComponent<ParticleSystem>();
  smoke->main.loop = false;
  smoke->main.duration = 2.0f;
  smoke->main.startLifetime = 1.5f;
  smoke->main.startSpeed = 0.8f;
  smoke->main.startSize = 0.4f;
  smoke->main.startColor = MinMaxGradient(Color{0.25f, 0.24f, 0.22f, 0.8f}, Color{1.0f, 0.55f, 0.2f, 0.9f});
  smoke->main.gravityModifier = -0.05f;
  smoke->main.simulationSpace = ParticleSimulationSpace::World;
  smoke->main.stopAction = ParticleStopAction::Destroy;
  smoke->emission.rateOverTime = 40.0f;
  smoke->shape.angle = 25;
  smoke->shape.rotation = -90;  // down out of the ring
  smoke->sortingOrder = 4;
  AsDust(smoke);
  trail->AddComponent<game::DelayedUnParent>();
  trail->SetActive(false);
  return trail;
}

// The hull rides on five road wheels under a track; the turret sits on a hinge and
// carries the barrel on a hinge of its own, with the gun at its muzzle.
void BuildTank(GameObject& root) {
  BuildItemBody(root, HullSprite(), game::MaterialType::Metal, 300);
  game::CarBehaviour* car = AddVehicleEngine(root, 38, 710);
  car->isTank = true;
  car->wheelSpeed = 500;
  car->acceleration = 40;
  car->rb = root.GetComponent<Rigidbody2D>();
  for (int i = 0; i < 5; ++i) {
    float x = -1.3f + 0.65f * static_cast<float>(i);
    car->wheels.push_back(AddVehicleWheel(root, {x, -0.45f}, 16, 10, 1500));
  }
  car->leftUpperWheel = car->wheels.front()->connectedBody()->GetComponent<Collider2D>();
  car->rightUpperWheel = car->wheels.back()->connectedBody()->GetComponent<Collider2D>();
  GameObject* track = GameObject::Create("Track", root.transform());
  auto* line = track->AddComponent<LineRenderer>();
  line->SetStartWidth(0.08f);
  line->SetEndWidth(0.08f);
  line->SetStartColor({0.15f, 0.15f, 0.15f});
  line->SetEndColor({0.15f, 0.15f, 0.15f});
  line->sortingOrder = 3;
  car->lineRenderer = line;

  GameObject* turret = GameObject::Create("Turret", root.transform());
  turret->transform()->SetLocalPosition({0.1f, 0.55f, 0});
  BuildItemBody(*turret, TurretSprite(), game::MaterialType::Metal, 60);
  // The turret holds on to the hull by its own hinge: thrown off when the tank burns out, it
  // leaves the hull and stays where it lands when the wreck is moved, mirrored or removed.
  auto* turretHinge = turret->AddComponent<HingeJoint2D>();
  turretHinge->SetAnchor({0, -0.15f});
  turretHinge->SetConnectedBody(root.GetComponent<Rigidbody2D>());
  turretHinge->SetUseLimits(true);
  turretHinge->SetLimits({0, 0});
  turret->AddComponent<game::ParentOnJoint>()->joint2D = turretHinge;

  GameObject* barrel = GameObject::Create("Barrel", turret->transform());
  barrel->transform()->SetLocalPosition({1.2f, 0.2f, 0});
  BuildItemBody(*barrel, BarrelSprite(), game::MaterialType::Metal, 15);
  auto* barrelHinge = turret->AddComponent<HingeJoint2D>();
  barrelHinge->SetAnchor({0.4f, 0.2f});
  barrelHinge->SetConnectedBody(barrel->GetComponent<Rigidbody2D>());
  auto* aiming = barrel->AddComponent<game::TankBarrelBehaviour>();
  aiming->joint = barrelHinge;
  // The barrel starts locked. Taken with the pointer it swings within its limits and
  // stays where it is let go, so the gun is aimed by lifting or lowering its tip; its
  // menu also lets it hang free, locks it where it points, or levels it with the turret.
  auto* barrelBody = barrel->GetComponent<game::PhysicalBehaviour>();
  barrelBody->onDrag.AddPersistent(aiming, "ReleaseBarrel");
  barrelBody->onDragEnded.AddPersistent(aiming, "FixBarrel");
  ContextEntry(*barrel, "Release barrel", aiming, "ReleaseBarrel");
  ContextEntry(*barrel, "Fix barrel", aiming, "FixBarrel");
  ContextEntry(*barrel, "Align barrel", aiming, "AlignBarrel");
  auto* gun = barrel->AddComponent<game::RocketLauncherBehaviour>();
  GameObject* muzzle = GameObject::Create("Muzzle", barrel->transform());
  muzzle->transform()->SetLocalPosition({1.0f, 0, 0});
  gun->barrel = muzzle->transform();
  gun->rocketPrefab = Templates::Get("Rocket");
  gun->_collider = barrel->GetComponent<Collider2D>();
  gun->_rigidbody = barrel->GetComponent<Rigidbody2D>();
  gun->recoilForce = 40;
  gun->cooldownTime = 2;
  gun->audioClips = {Cough(70, 711)};
  barrel->AddComponent<game::Interactable>()->onInteract.AddPersistent(gun, "Interact");

  auto* tank = root.AddComponent<game::TankBehaviour>();
  tank->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  tank->carBehaviour = car;
  tank->tankGun = gun;
  tank->turretJoint = turretHinge;
  tank->turretRigidbody = turret->GetComponent<Rigidbody2D>();
  tank->detonationSound = BlastSound();
  tank->detonationTime = 1.5f;
  tank->turretThrowForce = 60000;
  tank->turretSparksParticle = TornRingTrail(*turret);
  GameObject* fire = Templates::Get(kFireEffect);
  if (fire) {
    GameObject* interior = Instantiate(fire, root.transform());
    interior->SetActive(false);
    tank->interiorExplosion = interior;
  }
  // A hinge keeps the anchors it was made with, so a mirror that carries the turret and the
  // barrel to the hull's other side would see them pulled back, the gun pointing backwards:
  // both hinges are made again there.
  auto* hullBody = root.GetComponent<game::PhysicalBehaviour>();
  hullBody->onFlip.AddPersistent(KeepJointThroughResize(root, turretHinge), "Fix");
  hullBody->onFlip.AddPersistent(aiming, "Remount");
  hullBody->onResized.AddPersistent(aiming, "Remount");
  auto* hull = root.AddComponent<game::DestructionBehaviour>();
  hull->destructionHealth = 600;
  hull->strength = 1e9f;
  hull->dontDeleteOnDestroy = true;
  hull->onDestruct.AddPersistent(tank, "Detonate");
  // Hull, wheels, turret and barrel never knock into each other: the barrel dips past the
  // front of the hull to its lowest aim.
  auto* parts = root.AddComponent<game::GroupIgnoreCollision>();
  for (Collider2D* collider : root.GetComponentsInChildren<Collider2D>(true))
    if (!collider->isTrigger()) parts->group.emplace_back(collider);
  GroupLayers(root);
}

}  // namespace

constexpr float kWheelBreakForcePerKg = 450.0f;

// A wheel object under `hull` held by a suspended motor joint on the hull.
WheelJoint2D* AddVehicleWheel(GameObject& hull, Vec2 at, int size, float mass, float torque) {
  GameObject* wheel = GameObject::Create("Wheel", hull.transform());
  wheel->transform()->SetLocalPosition({at.x, at.y, 0});
  BuildItemBody(*wheel, TyreSprite(size), game::MaterialType::Other, mass);
  auto* joint = hull.AddComponent<WheelJoint2D>();
  joint->SetAnchor(at);
  joint->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
  joint->SetSuspension({0.7f, 4.0f, 90.0f});
  JointMotor2D motor;
  motor.maxMotorTorque = torque;
  joint->SetMotor(motor);
  joint->SetUseMotor(true);
  // A blast or a crash far beyond the vehicle's own weight tears the wheel off; it then
  // rolls away as an object of its own.
  joint->SetBreakForce(kWheelBreakForcePerKg * mass);
  auto* element = hull.AddComponent<game::CarElement>();
  element->joint = joint;
  element->physicalBehaviour = wheel->GetComponent<game::PhysicalBehaviour>();
  element->particle = AsChips(BurstParticles(*wheel, "Torn bolts", 8, {0.4f, 0.4f, 0.42f, 1}));
  return joint;
}

game::CarBehaviour* AddVehicleEngine(GameObject& root, float base, uint32_t seed) {
  auto* car = root.AddComponent<game::CarBehaviour>();
  // Resized, the body carries its wheels' mounting points with it.
  root.GetComponent<game::PhysicalBehaviour>()->onResized.AddPersistent(car, "ReconnectWheels");
  car->startSound = Cough(base, seed);
  car->workSound = EngineSound(base, 2.0f, seed + 1);
  car->stopSound = Cough(base * 0.8f, seed + 2);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(car, "Interact");
  return car;
}

void RegisterVehicles() {
  RegisterPropEffects();
  Templates::Register(kCar, BuildCar);
  Templates::Register(kTank, BuildTank);
  using game::ItemCategory;
  AddCatalogueItem(kCarId, kCar, "A small car. Activate it to start or stop the engine.", CarSprite(), ItemCategory::Transport);
  AddCatalogueItem(kTankId, kTank, "A tank: activate the hull to drive, the barrel to fire. It burns out when its hull breaks.",
                   HullSprite(), ItemCategory::Transport);
}

}  // namespace content
