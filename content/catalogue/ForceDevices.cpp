/*
 * Builds the magnet, servo, stabilizer, impulse generator, battery and detonator, and offers them
 * in the catalogue. RegisterForceDevices stores a builder function under each name, then adds a
 * catalogue entry under the same name with an icon from the same painting code. A builder gives
 * its root a sprite and a physical body first, then adds the device's behaviour, fills in its
 * settings and indicator, and connects activation to it. The order matters, because later steps
 * fetch components such as the Rigidbody2D that the body step put there.
 */
#include "content/catalogue/ForceDevices.h"

#include <cmath>
#include <memory>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ElectricSource.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/ImpulseGeneratorBehaviour.h"
#include "game/items/devices/MagnetBehaviour.h"
#include "game/items/devices/ServoBehaviour.h"
#include "game/items/devices/StabilizerBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/DetonatorBehaviour.h"

using namespace engine;

namespace content {

namespace {

// Each of these strings is a template key, and all but the impulse burst are catalogue names too.
// AddCatalogueItem is handed no builder, so an entry and its template are tied together by the
// name alone; use the constant in both places.
constexpr const char* kMagnet = "Magnet";
constexpr const char* kServo = "Servo";
constexpr const char* kStabilizer = "Stabilizer";
constexpr const char* kImpulseGenerator = "Impulse Generator";
constexpr const char* kImpulseBurst = "Impulse Burst";
constexpr const char* kBattery = "Battery";
constexpr const char* kDetonator = "Detonator";

// Converts painted pixels to local units: a housing 24 pixels wide spans 0.75 units, 0.375 to
// either side of its centre.
constexpr float kPixelsPerUnit = 32.0f;

// A housing of `body` colour with a darker rim, lit from the top.
std::shared_ptr<Sprite> Housing(int w, int h, Color body) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    // The rim keeps one flat shade while the inside brightens with y. At a height of 16 the inside
    // runs from about 0.81 in row 1 to 0.975 in row 14, so the 0.55 rim stands out on every side.
    return Painter::Shade(body, rim ? 0.55f : 0.8f + 0.2f * static_cast<float>(y) / static_cast<float>(h));
  });
}

std::shared_ptr<Sprite> MagnetSprite() {
  constexpr int w = 24, h = 20;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool inside = x >= 8 && x < 16 && y >= 12;  // the gap between the poles
    if (inside) return Color::clear();
    bool pole = y < 6;
    Color paint = pole ? Color{0.85f, 0.85f, 0.88f} : (x < w / 2 ? Color{0.8f, 0.12f, 0.1f} : Color{0.15f, 0.25f, 0.75f});
    return Painter::Shade(paint, 0.75f + 0.02f * static_cast<float>(y));
  });
}

std::shared_ptr<Sprite> BatterySprite() {
  constexpr int w = 14, h = 24;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // The top three rows hold just the six-pixel terminal; the rest of them stays clear, so the
    // case itself ends at row 20.
    if (y >= h - 3) return x >= 4 && x < 10 ? Color{0.75f, 0.75f, 0.7f} : Color::clear();  // the terminal
    bool band = y >= 13;
    Color paint = band ? Color{0.95f, 0.7f, 0.1f} : Color{0.12f, 0.12f, 0.12f};
    // The squared term makes the shade rise and fall across the width, so the flat case looks
    // round: 0.75 at x = 0, about 0.88 near x = 7 and 0.76 at x = 13.
    return Painter::Shade(paint, 0.75f + 0.04f * static_cast<float>(x) - 0.003f * static_cast<float>(x * x));
  });
}

// A light that shows a device's state.
GameObject* Indicator(GameObject& root, Vec3 at, Color color) {
  GameObject* light = DeviceChild(root, "Indicator", FlatSprite(3, 3, color), 3, at);
  // Starts dark; a builder whose device begins in the lit state has to switch it on itself, as
  // BuildServo does.
  light->SetActive(false);
  return light;
}

// Turns a one-shot burst into a steady glow: the burst list is emptied and a looping rate of 25
// particles a second takes its place. Without gravity the slow sparks drift around the device
// instead of falling.
ParticleSystem* Sparkles(GameObject& root, const char* name, Color color) {
  ParticleSystem* p = AsSparks(BurstParticles(root, name, 0, color));
  p->main.loop = true;
  p->main.duration = 1;
  p->main.gravityModifier = 0;
  p->main.startSpeed = MinMaxCurve(0.3f, 0.8f);
  p->emission.bursts.clear();
  p->emission.rateOverTime = 25.0f;
  return p;
}

// A dull electric thump.
AudioClip::Ptr Thump(float pitch, uint32_t seed) {
  ImpactSynth::Recipe r;
  // `pitch` scales both partials together, so their ratio and the character of the sound stay the
  // same; the noise and the length don't change with it.
  r.partials = {{110 * pitch, 0.7f, 0.12f}, {240 * pitch, 0.3f, 0.05f}};
  r.noiseAmplitude = 0.4f;
  r.noiseDecay = 0.04f;
  r.length = 0.35f;
  return ImpactSynth::Render("thump", r, seed);
}

void BuildMagnet(GameObject& root) {
  BuildItemBody(root, MagnetSprite(), game::MaterialType::Metal, 4);
  auto* magnet = root.AddComponent<game::MagnetBehaviour>();
  magnet->parameterBehaviour = NumberParameter(root, "Strength", 300, 0, 5000);
  magnet->magnetParticles = Sparkles(root, "Field", {0.6f, 0.7f, 1.0f, 0.7f});
  magnet->magnetParticles->shape.shapeType = ParticleShapeType::Circle;
  // Wider than the body, whose corners lie about 0.49 units from the centre, so the field shows
  // around the magnet and not just on top of it.
  magnet->magnetParticles->shape.radius = 0.6f;
  BindActivation(root, magnet);
}

// The arm turns on a motored hinge in the base; whatever is fixed to the arm turns with it.
void BuildServo(GameObject& root) {
  BuildItemBody(root, Housing(20, 16, {0.2f, 0.22f, 0.26f}), game::MaterialType::Metal, 1.5f);
  GameObject* arm = GameObject::Create("Arm", root.transform());
  // The arm is 0.75 units long, so centred at 0.25 it runs from -0.125 to 0.625. The hinge sits at
  // the base's centre, which leaves a short tail behind the pivot and about 0.31 units of arm
  // beyond the base's edge.
  arm->transform()->SetLocalPosition({0.25f, 0, 0});
  BuildItemBody(*arm, Housing(24, 6, {0.75f, 0.75f, 0.78f}), game::MaterialType::Metal, 0.5f);
  arm->GetComponent<SpriteRenderer>()->sortingOrder = 1;
  auto* hinge = root.AddComponent<HingeJoint2D>();
  // The arm needs its own rigidbody for the hinge to turn it against the base, which is why it
  // went through BuildItemBody above.
  hinge->SetConnectedBody(arm->GetComponent<Rigidbody2D>());
  hinge->SetAnchor({0, 0});
  JointMotor2D motor;
  // Only the torque limit is chosen here; the motor's speed keeps its default value.
  motor.maxMotorTorque = 10000;
  hinge->SetMotor(motor);
  auto* servo = root.AddComponent<game::ServoBehaviour>();
  servo->_hingeJoint = hinge;
  servo->parameterBehaviour = NumberParameter(root, "Angle", 90, -180, 180);
  servo->indicator = Indicator(root, {-0.2f, 0.15f, 0}, {0.3f, 1, 0.4f});
  // Indicator returns the light switched off, so it is matched here to the state the servo starts
  // in.
  servo->indicator->SetActive(servo->isAtTarget);
  BindActivation(root, servo);
}

void BuildStabilizer(GameObject& root) {
  BuildItemBody(root, Housing(16, 16, {0.25f, 0.4f, 0.3f}), game::MaterialType::Metal, 1);
  auto* stabilizer = root.AddComponent<game::StabilizerBehaviour>();
  // This is the device's own body, not the one it is fixed to.
  stabilizer->_rigidbody = root.GetComponent<Rigidbody2D>();
  stabilizer->indicator = Indicator(root, {0, 0.12f, 0}, {0.3f, 1, 0.4f});
  BindActivation(root, stabilizer);
}

// One puff of blue sparks where a kick lands; it removes itself.
void BuildImpulseBurst(GameObject& root) {
  AsSparks(OneShotBurst(root, 20, {0.5f, 0.8f, 1.0f, 1}))->main.gravityModifier = 0;
}

// The beam runs from the muzzle on the right along the range; each activation kicks what it
// points at, harder the farther it stands.
void BuildImpulseGenerator(GameObject& root) {
  BuildItemBody(root, Housing(24, 12, {0.3f, 0.32f, 0.4f}), game::MaterialType::Metal, 2);
  // The housing ends 12 pixels from its centre, so 13 puts the ray's origin one pixel outside it
  // and the ray doesn't begin inside the generator.
  GameObject* muzzle = DeviceChild(root, "Muzzle", nullptr, 0, {13 / kPixelsPerUnit, 0, 0});
  auto* beam = DeviceChild(root, "Beam", nullptr, 0)->AddComponent<LineRenderer>();
  beam->SetStartWidth(0.03f);
  beam->SetEndWidth(0.03f);
  beam->SetStartColor({0.5f, 0.8f, 1.0f, 0.7f});
  // The colour is the same at both ends and only the opacity drops, from 0.7 to 0.1, so the beam
  // fades out toward its far end.
  beam->SetEndColor({0.5f, 0.8f, 1.0f, 0.1f});
  beam->sortingOrder = 4;
  auto* generator = root.AddComponent<game::ImpulseGeneratorBehaviour>();
  generator->rayOrigin = muzzle->transform();
  generator->lineRenderer = beam;
  game::ParameterBehaviour* settings = NumberParameter(root, "Range", 8, 0.5f, 50);
  // One parameter component carries both settings: its number is the range, and its string is the
  // force, kept as text with "300" to start with.
  settings->hasStringParameter = true;
  settings->stringChangingText = "Force";
  settings->_string = "300";
  generator->parameterBehaviour = settings;
  generator->impulseSound = Thump(1.0f, 1704);
  generator->impulseVFX = Templates::Get(kImpulseBurst);
  generator->indicators = Indicator(root, {-0.25f, 0.1f, 0}, {0.5f, 0.8f, 1.0f});
  // A held activation keeps kicking in repeat mode.
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(generator, "Interact");
  root.GetComponent<game::Interactable>()->canBeToggle = true;
}

// The battery powers what touches it or is cabled to it with a conductive cable; the same
// switch signals along signal cables, so a lamp wired to it lights with it. It starts off.
void BuildBattery(GameObject& root) {
  BuildItemBody(root, BatterySprite(), game::MaterialType::Metal, 0.8f);
  GameObject* indicator = Indicator(root, {0, 0.1f, 0}, {0.3f, 1, 0.4f});
  auto* source = root.AddComponent<game::ElectricSource>();
  // Matches the indicator, which is also off at this point, so the light and the power agree
  // before the first activation.
  source->isEnabled = false;
  source->indicator = indicator;
  auto* signal = root.AddComponent<game::SignalSource>();
  signal->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  auto* button = root.AddComponent<game::Interactable>();
  button->onInteract.AddPersistent(source, "Interact");
  // Both calls hang on the one Interactable, so a single activation reaches the electric source
  // and the signal source alike. Dropping either would leave one kind of cable out of step with
  // the switch.
  button->onInteract.AddPersistent(signal, "TurnSignal", OpArg(false));
  MakeHoldable(root);
}

std::shared_ptr<Sprite> DetonatorSprite() {
  constexpr int w = 22, h = 16;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    if (y >= 12) return x >= 8 && x < 14 ? Color{0.85f, 0.1f, 0.1f} : Color::clear();  // the button
    // Columns 0, 6, 12 and 18 are dark, which splits the casing into upright sticks.
    bool wrap = x % 6 == 0;
    return Painter::Shade(wrap ? Color{0.1f, 0.1f, 0.1f} : Color{0.85f, 0.65f, 0.4f}, 0.8f + 0.03f * static_cast<float>(y));
  });
}

// A charge with its own remote trigger: one press, a click, and a tenth of a second later
// it goes off, setting off bombs near it.
void BuildDetonator(GameObject& root) {
  BuildItemBody(root, DetonatorSprite(), game::MaterialType::Other, 1.5f);
  // Radius 5, force 2200 and top damage 100. The returned bomb is handed to the detonator below,
  // which needs it as the charge to set off.
  game::BombBehaviour* bomb = AddExplosive(root, 5, 2200, 100);
  auto* detonator = root.AddComponent<game::DetonatorBehaviour>();
  detonator->bombBehaviour = bomb;
  detonator->indicator = Indicator(root, {0, 0.4f, 0}, {1, 0.2f, 0.1f});
  detonator->useAudioClip = ClickSound();
  BindActivation(root, detonator);
  MakeHoldable(root);
}

}  // namespace

void RegisterForceDevices() {
  RegisterExplosives();  // the blast template of the detonator's charge
  Templates::Register(kImpulseBurst, BuildImpulseBurst);
  Templates::Register(kMagnet, BuildMagnet);
  Templates::Register(kServo, BuildServo);
  Templates::Register(kStabilizer, BuildStabilizer);
  Templates::Register(kImpulseGenerator, BuildImpulseGenerator);
  Templates::Register(kBattery, BuildBattery);
  Templates::Register(kDetonator, BuildDetonator);
  using game::ItemCategory;
  AddCatalogueItem(kMagnetId, kMagnet, "A magnet. Activate it to pull metal around it; set its strength in its menu.",
                   MagnetSprite(), ItemCategory::Energetic);
  // The icon repeats the size and colour given to Housing in BuildServo; change both together or
  // the menu will show a different device from the one placed. The stabilizer and the impulse
  // generator repeat theirs in the same way.
  AddCatalogueItem(kServoId, kServo, "A servo. Activate it to turn its arm to the set angle, again to turn it back.",
                   Housing(20, 16, {0.2f, 0.22f, 0.26f}), ItemCategory::Energetic);
  AddCatalogueItem(kStabilizerId, kStabilizer, "Activate it to lock the rotation of whatever it is fixed to.",
                   Housing(16, 16, {0.25f, 0.4f, 0.3f}), ItemCategory::Energetic);
  AddCatalogueItem(kImpulseGeneratorId, kImpulseGenerator,
                   "Kicks whatever its beam points at; set the range and the force in its menu.",
                   Housing(24, 12, {0.3f, 0.32f, 0.4f}), ItemCategory::Energetic);
  AddCatalogueItem(kBatteryId, kBattery,
                   "A battery. Activate it to power what touches it or is cabled to it; signal cables switch with it.",
                   BatterySprite(), ItemCategory::Energetic);
  // Filed with the pyrotechnics, unlike the other devices here, which are all energetic.
  AddCatalogueItem(kDetonatorId, kDetonator, "A remote charge. Activate it and it goes off at once.", DetonatorSprite(),
                   ItemCategory::Pyrotechnic);
}

}  // namespace content
