/*
 * Builds four drive items as templates and lists them in the item catalogue. Each builder works on
 * an empty root in the same order: BuildItemBody supplies the picture and physics body, a
 * behaviour component is added and given its number parameter, and BindActivation links the item's
 * activation to that behaviour. The sprite painters run both for the item itself and again for its
 * catalogue picture. RegisterDriveItems ties the two halves together, since a template and its
 * catalogue entry are matched by the same name constant.
 */
#include "content/catalogue/DriveItems.h"

#include <cmath>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/InfiniteRotation.h"
#include "game/items/weapons/GyroscopeBehaviour.h"
#include "game/items/weapons/BoatBehaviour.h"
#include "game/items/weapons/ThrusterBehaviour.h"
#include "game/items/weapons/FlyingRocketBehaviour.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "game/items/weapons/WheelStabilizer.h"

using namespace engine;
using game::FlyingRocketBehaviour;
using game::GyroscopeBehaviour;
using game::Interactable;
using game::ParameterBehaviour;
using game::PhysicalBehaviour;
using game::ThrusterBehaviour;
using game::WheelBehaviour;

namespace content {

namespace {

constexpr const char* kThruster = "Thruster";
constexpr const char* kGyroscope = "Gyroscope";
constexpr const char* kMotorWheel = "Motor Wheel";
constexpr const char* kFlyingRocket = "Flying Rocket";

Color Steel(float light) { return Painter::Shade({0.55f, 0.58f, 0.62f}, light); }

std::shared_ptr<Sprite> ThrusterSprite() {
  return PaintItemSprite(12, 20, [](int x, int y) -> Color {
    // Half the width of the row, with row 0 at the bottom. Row 0 gives 2.5 + 6 * 0.55 = 5.8, which
    // covers all 12 columns; row 5 gives 3.05, which leaves the 6 columns 3 to 8; from row 6 up
    // the casing is full width again.
    float half = y < 6 ? 2.5f + (6 - y) * 0.55f : 5.5f;  // the nozzle flares downward
    if (std::fabs(x - 5.5f) > half) return Color::clear();
    return y < 6 ? Painter::Shade({0.3f, 0.3f, 0.32f}, 1) : Steel(0.8f + 0.03f * (x % 4));
  });
}

std::shared_ptr<Sprite> GyroscopeSprite() {
  return PaintItemSprite(20, 20, [](int x, int y) -> Color {
    float dx = x - 9.5f, dy = y - 9.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 9.8f) return Color::clear();
    if (r < 2.5f) return {0.85f, 0.7f, 0.2f};
    return Steel(r > 8 ? 0.7f : 0.95f);
  });
}

std::shared_ptr<Sprite> TyreSprite() {
  return PaintItemSprite(24, 24, [](int x, int y) -> Color {
    float dx = x - 11.5f, dy = y - 11.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 11.8f) return Color::clear();
    if (r < 4) return Steel(1);
    // The angle times 6 runs from about -18.8 to 18.8, and its whole part numbers the blocks, even
    // ones being lighter. The cast cuts toward zero, so everything between -1 and 1 is block 0 and
    // the block facing right is twice as wide as its neighbours.
    bool tread = r > 9.5f && (static_cast<int>(std::atan2(dy, dx) * 6) % 2 == 0);
    return Painter::Shade({0.12f, 0.12f, 0.13f}, tread ? 1.4f : 1);
  });
}

std::shared_ptr<Sprite> AxleSprite() {
  return PaintItemSprite(16, 8, [](int x, int y) -> Color { return Steel(y > 5 ? 1.0f : 0.8f + 0.02f * x); });
}

std::shared_ptr<Sprite> RocketSprite() {
  return PaintItemSprite(32, 8, [](int x, int y) -> Color {
    // Column 25 still has 3.5 and fills all 8 rows; column 31 has 0.5 and keeps just rows 3 and 4,
    // the tip.
    float half = x > 24 ? 4 - (x - 24) * 0.5f : 4;  // the nose points right
    if (std::fabs(y - 3.5f) > half) return Color::clear();
    if (x > 24) return {0.8f, 0.15f, 0.12f};
    if (x < 4) return Painter::Shade({0.3f, 0.3f, 0.32f}, 1);
    return Painter::Shade({0.92f, 0.92f, 0.9f}, 0.85f + 0.05f * y);
  });
}

// Makes a flame on its own child object so that it can be placed and turned apart from the body:
// 180 points it down from the thruster's nozzle, 90 points it left from the rocket's tail. It
// stays silent until played; a caller that wants another start must change playOnAwake on the
// returned system.
ParticleSystem* Flame(GameObject& root, Vec3 at, float angle) {
  GameObject* go = GameObject::Create("Flame", root.transform());
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalEulerAngles({0, 0, angle});
  auto* flame = go->AddComponent<ParticleSystem>();
  flame->main.playOnAwake = false;
  // Lifetime and speed together set the flame's length, about 0.25 * 6 = 1.5 units, and at 80
  // particles a second some 20 are alive at once.
  flame->main.startLifetime = 0.25f;
  flame->main.startSpeed = 6.0f;
  flame->main.startSize = 0.18f;
  flame->main.startColor = MinMaxGradient(Color{1.0f, 0.85f, 0.3f}, Color{1.0f, 0.35f, 0.1f});
  flame->emission.rateOverTime = 80.0f;
  flame->shape.angle = 12;
  flame->shape.radius = 0.08f;
  flame->sortingOrder = -1;
  return AsSparks(flame);
}

void BuildThruster(GameObject& root) {
  BuildItemBody(root, ThrusterSprite(), game::MaterialType::Metal, 2);
  auto* thruster = root.AddComponent<ThrusterBehaviour>();
  // The three numbers are the starting value, the least and the greatest, here 60 within 0 to
  // 2000.
  thruster->parameters = NumberParameter(root, "Force", 60, 0, 2000);
  thruster->particle = Flame(root, {0, -0.3f, 0}, 180);
  BindActivation(root, thruster);
}

// The spokes of the flywheel, drawn over the disc.
std::shared_ptr<Sprite> RotorSprite() {
  return PaintItemSprite(20, 20, [](int x, int y) -> Color {
    float dx = x - 9.5f, dy = y - 9.5f, r = std::sqrt(dx * dx + dy * dy);
    // The pixel centres lie at half steps from the middle, so a limit of 1 makes each spoke two
    // pixels wide. The radius limits leave the hub and the rim of the disc below uncovered.
    bool spoke = r > 2.5f && r < 8 && (std::fabs(dx) < 1 || std::fabs(dy) < 1);
    return spoke ? Steel(0.6f) : Color::clear();
  });
}

// Its flywheel never stops turning.
void BuildGyroscope(GameObject& root) {
  BuildItemBody(root, GyroscopeSprite(), game::MaterialType::Metal, 1.5f);
  // The spokes turn as a child object, so the spinning is a matter of looks and leaves the root's
  // own rotation to GyroscopeBehaviour.
  GameObject* rotor = GameObject::Create("Rotor", root.transform());
  auto* spokes = rotor->AddComponent<SpriteRenderer>();
  spokes->sprite = RotorSprite();
  spokes->sortingOrder = 1;
  rotor->AddComponent<game::InfiniteRotation>()->speed = 540;
  auto* gyro = root.AddComponent<GyroscopeBehaviour>();
  gyro->parameterBehaviour = NumberParameter(root, "Angle", 0, -180, 180);
  BindActivation(root, gyro);
}

constexpr float kAxleBreakImpulse = 400.0f;
constexpr float kAxleHealth = 150.0f;

// The axle block carries the joint; the tyre is its child so both spawn and save together.
void BuildMotorWheel(GameObject& root) {
  BuildItemBody(root, AxleSprite(), game::MaterialType::Metal, 2);
  GameObject* tyre = GameObject::Create("Tyre", root.transform());
  // The same offset is the joint's anchor below. Change both together, or the tyre starts away
  // from the point that holds it.
  tyre->transform()->SetLocalPosition({0, -0.45f, 0});
  // This gives the tyre a Rigidbody2D of its own, which the joint fetches as its connected body,
  // so it has to come before the joint is set up.
  BuildItemBody(*tyre, TyreSprite(), game::MaterialType::Metal, 3);
  // Without it the tyre bounces on its suspension long after every landing.
  tyre->AddComponent<game::WheelStabilizer>();
  auto* joint = root.AddComponent<WheelJoint2D>();
  joint->SetAnchor({0, -0.45f});
  joint->SetConnectedBody(tyre->GetComponent<Rigidbody2D>());
  JointMotor2D motor;
  // Just the torque limit is set here; the motor's speed keeps its default, and the speed
  // parameter goes to WheelBehaviour.
  motor.maxMotorTorque = 400;
  joint->SetMotor(motor);
  joint->SetUseMotor(true);
  auto* wheel = root.AddComponent<WheelBehaviour>();
  wheel->wheelJoint = joint;
  wheel->acceleration = 1200;
  wheel->parameterBehaviour = NumberParameter(root, "Speed", 600, 0, 3000);
  BindActivation(root, wheel);
  ContextEntry(root, "Reverse", wheel, "Reverse");
  // Two entries call one operation with opposite arguments, so each caption names the state it
  // leads to, whatever the brakes are doing now.
  ContextEntry(root, "Brakes on", wheel, "SetBrakes", OpArg(true));
  ContextEntry(root, "Brakes off", wheel, "SetBrakes", OpArg(false));
  // A hard enough blow tears the tyre off the axle; the block stays.
  auto* breaking = root.AddComponent<game::DestructionBehaviour>();
  breaking->strength = kAxleBreakImpulse;
  breaking->destructionHealth = kAxleHealth;
  breaking->dontDeleteOnDestroy = true;
  // The operation is found by its name at run time, so renaming it in WheelBehaviour means
  // changing this text too.
  breaking->onDestruct.AddPersistent(wheel, "Break");
}

void BuildFlyingRocket(GameObject& root) {
  BuildItemBody(root, RocketSprite(), game::MaterialType::Metal, 2);
  auto* rocket = root.AddComponent<FlyingRocketBehaviour>();
  rocket->parameterBehaviour = NumberParameter(root, "Force", 1500, 0, 5000);
  ParticleSystem* trail = Flame(root, {-0.5f, 0, 0}, 90);
  // Unlike the thruster, the rocket is handed whole objects rather than a particle system. The
  // trail's object is therefore kept inactive and set to play on awake, so that switching the
  // object on is enough to light it.
  trail->main.playOnAwake = true;
  trail->gameObject()->SetActive(false);
  rocket->particles.push_back(trail->gameObject());
  BindActivation(root, rocket);
}

}  // namespace

// The templates are registered under the names the catalogue entries then refer to. The motor
// wheel shows its tyre as its picture, since the axle block alone would say little.
void RegisterDriveItems() {
  Templates::Register(kThruster, BuildThruster);
  Templates::Register(kGyroscope, BuildGyroscope);
  Templates::Register(kMotorWheel, BuildMotorWheel);
  Templates::Register(kFlyingRocket, BuildFlyingRocket);
  using game::ItemCategory;
  AddCatalogueItem(kThrusterId, kThruster, "A thruster. Activate it to push along its nozzle.", ThrusterSprite(),
                   ItemCategory::Transport);
  AddCatalogueItem(kGyroscopeId, kGyroscope, "Holds whatever it is fixed to at its set angle.", GyroscopeSprite(),
                   ItemCategory::Transport);
  AddCatalogueItem(kMotorWheelId, kMotorWheel, "A motor wheel on an axle block. Activate it to drive.", TyreSprite(),
                   ItemCategory::Transport);
  AddCatalogueItem(kFlyingRocketId, kFlyingRocket, "A rocket that flies off nose first once lit.", RocketSprite(),
                   ItemCategory::Transport);
}

}  // namespace content
