/*
 * Builds the signals that call something down from the sky, and the plane, bomb and lightning bolt
 * that they call. The four signals come from one shared builder and differ in cap colour, strike
 * type and the template they fetch; the flare fetches none and burns for a set time instead.
 * Activating a signal reaches its strike component, which holds the sounds, smoke, light and
 * strike template prepared here. Each strike is registered ahead of the signal that looks it up by
 * name, and that order should be kept.
 */
#include "content/catalogue/Airstrikes.h"

#include <cmath>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/items/devices/DiveWhistleBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/MinigunBehaviour.h"
#include "game/items/weapons/ThunderboltStrike.h"
#include "game/items/weapons/WeaponBehaviour.h"

using namespace engine;
using game::ThunderboltStrike;

namespace content {

namespace {

constexpr const char* kAirstrikeSignal = "Airstrike Signal";
constexpr const char* kBombingSignal = "Bombing Signal";
constexpr const char* kSignalFlare = "Signal Flare";
constexpr const char* kAttackPlane = "Attack Plane";
constexpr const char* kAirBomb = "Air Bomb";
constexpr const char* kLightningSignal = "Lightning Signal";
constexpr const char* kLightningBolt = "Lightning Bolt";
// A bolt falls this many times faster than a dropped body, so it crosses the sky at once.
constexpr float kBoltGravityScale = 12.0f;

// Two partials, the second at 1.5 times the pitch, over a layer of noise. The decays are fractions
// of the length, so a longer sound also fades more slowly: a length of 0.3 gives 0.15 for the
// first partial and the noise and 0.12 for the second.
AudioClip::Ptr Tone(float pitch, float length, float noise, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{pitch, 0.6f, length * 0.5f}, {pitch * 1.5f, 0.3f, length * 0.4f}};
  r.noiseAmplitude = noise;
  r.noiseDecay = length * 0.5f;
  r.noiseDarkness = 0.8f;
  r.length = length;
  return ImpactSynth::Render("signal", r, seed);
}

// A red tube whose top three rows take the cap colour, the one thing that tells the signals apart
// in the hand and on the menu.
std::shared_ptr<Sprite> SignalSprite(Color cap) {
  return PaintItemSprite(6, 16, [cap](int, int y) -> Color {
    return y >= 13 ? cap : Painter::Shade({0.8f, 0.15f, 0.1f}, 0.85f + 0.02f * y);
  });
}

std::shared_ptr<Sprite> PlaneSprite() {
  return PaintItemSprite(96, 28, [](int x, int y) -> Color {
    bool body = y >= 10 && y < 18 && x < 90;
    // The nose tapers to a point on the right: at column 90 it spans rows 9 to 19, at column 95
    // only row 14. The gun's place in the builder relies on the plane facing this way.
    bool nose = x >= 90 && std::abs(y - 14) < (96 - x);
    bool wing = x >= 40 && x < 56 && y >= 2 && y < 26;
    bool tail = x < 10 && y >= 18;
    if (body || nose || wing || tail) return Painter::Shade({0.45f, 0.48f, 0.5f}, 0.8f + 0.01f * y);
    return Color::clear();
  });
}

std::shared_ptr<Sprite> AirBombSprite() {
  return PaintItemSprite(40, 12, [](int x, int y) -> Color {
    float dx = (x - 18) / 18.0f, dy = (y - 5.5f) / 5.5f;
    // The fins flare out to the right, from rows 4 to 7 at column 34 to the full height at column
    // 39, so the bomb's nose is on the left.
    bool fin = x >= 34 && std::abs(y - 5.5f) <= (x - 32);
    // The conditional binds more loosely than ||, so a pixel is painted if it lies in the ellipse
    // or in a fin.
    return dx * dx + dy * dy <= 1 || fin ? Painter::Shade({0.3f, 0.32f, 0.28f}, 0.8f + 0.03f * y) : Color::clear();
  });
}

// The plane's minigun fires along its nose; activations switch it on and off.
void BuildAttackPlane(GameObject& root) {
  // Unlike the bomb and the bolt, the plane does not go through BuildItemBody; this builder gives
  // it a picture but no material or body of its own.
  root.AddComponent<SpriteRenderer>()->sprite = PlaneSprite();
  root.GetComponent<SpriteRenderer>()->sortingOrder = 40;
  GameObject* barrel = GameObject::Create("Gun", root.transform());
  // The picture is 96 pixels, or 3 units, wide, so its nose ends at 1.5 and the muzzle sits just
  // in front of it, slightly below the middle.
  barrel->transform()->SetLocalPosition({1.6f, -0.2f, 0});
  auto* gun = root.AddComponent<game::WeaponBehaviour>();
  gun->barrel = barrel->transform();
  gun->distance = 200;
  gun->damage = {20, 30};
  gun->maxSpreadAngle = 2;
  gun->recoilForce = 0;
  gun->pushForce = 200;
  gun->lumbagoForce = 20;
  gun->radius = {{2, 3}};
  gun->ammoType = game::AmmoType::Explosive;
  // This template is not registered below, so it has to exist by the time the plane is built.
  gun->explosionPrefab = Templates::Get("Blast");
  auto* minigun = root.AddComponent<game::MinigunBehaviour>();
  minigun->weaponBehaviour = gun;
  minigun->shootCooldown = 0.08f;
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(minigun, "Interact");
}

void BuildAirBomb(GameObject& root) {
  BuildItemBody(root, AirBombSprite(), game::MaterialType::Metal, 20);
  game::BombBehaviour* bomb = AddExplosive(root, 9, 5000, 200);
  bomb->detonateByCollision = true;
  bomb->collisionDetonateThreshold = 1;
  bomb->shakeIntensity = 1;
  bomb->shakeDuration = 1;
  // The falling whistle: a tone sliding down as the bomb comes in.
  root.AddComponent<game::DiveWhistleBehaviour>()->whistleSound =
      MelodyClip("Bomb whistle", {1500, 1400, 1300, 1200, 1100, 1000, 900, 800}, 0.18f, 0.45f);
}

std::shared_ptr<Sprite> BoltSprite() {
  constexpr int w = 12, h = 64;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // A zigzag: the core line swings three pixels either way every eight rows.
    int phase = y % 16;
    // The centre climbs from 3 at phase 0 to 8.25 at phase 7, then falls from 9 at phase 8 to 3.75
    // at phase 15. The pattern repeats every 16 rows, four times over the height.
    float centre = 6 + (phase < 8 ? static_cast<float>(phase) - 4 : 12 - static_cast<float>(phase)) * 0.75f;
    float d = std::fabs(static_cast<float>(x) - centre);
    if (d > 2.5f) return Color::clear();
    return d < 1 ? Color{1, 1, 1, 1} : Color{0.7f, 0.8f, 1.0f, 0.8f};
  });
}

// The bolt falls from the sky and bursts where it lands, shocking whoever it hits.
void BuildLightningBolt(GameObject& root) {
  BuildItemBody(root, BoltSprite(), game::MaterialType::Other, 5);
  root.GetComponent<SpriteRenderer>()->color = {2.5f, 2.5f, 3, 1};  // bright enough to bloom
  root.GetComponent<SpriteRenderer>()->sortingOrder = 40;
  root.GetComponent<Rigidbody2D>()->SetGravityScale(kBoltGravityScale);
  // With gravity twelve times as strong the bolt covers a long way in one physics step; continuous
  // detection keeps it from passing through thin ground between two steps.
  root.GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* glow = root.AddComponent<Light2D>();
  glow->color = {0.7f, 0.8f, 1.0f};
  glow->intensity = 3;
  glow->pointLightOuterRadius = 6;
  game::BombBehaviour* bomb = AddExplosive(root, 4, 1500, 60);
  bomb->isElectric = true;
  bomb->detonateByCollision = true;
  // With no threshold and no arming delay the bolt can burst at its first contact, even right
  // after it appears. The air bomb asks for a threshold of 1.
  bomb->collisionDetonateThreshold = 0;
  bomb->collisionArmTime = {0, 0};
}

// Makes the whole signal and returns its strike component, so that a caller can adjust what is
// particular to one kind. A null strike leaves the component's prefab untouched, which is what the
// flare uses.
ThunderboltStrike* Signal(GameObject& root, Color cap, ThunderboltStrike::AirstrikeType type, const char* strike) {
  BuildItemBody(root, SignalSprite(cap), game::MaterialType::Other, 0.3f);
  auto* signal = root.AddComponent<ThunderboltStrike>();
  signal->airstrikeType = type;
  if (strike) signal->strikePrefab = Templates::Get(strike);
  signal->activationTime = {1, 2};
  signal->popSound = Tone(300, 0.3f, 0.8f, 716);
  signal->walkieTalkieSound = Tone(900, 0.8f, 0.5f, 717);
  signal->strikeSound = Tone(70, 3.0f, 0.9f, 718);
  GameObject* smoke = GameObject::Create("Smoke", root.transform());
  // The picture is 16 pixels high, so 0.25 is its top edge and the smoke leaves from the cap.
  smoke->transform()->SetLocalPosition({0, 0.25f, 0});
  auto* puff = smoke->AddComponent<ParticleSystem>();
  puff->main.playOnAwake = false;
  puff->main.startLifetime = 4.0f;
  puff->main.startSpeed = 1.5f;
  puff->main.startSize = 0.8f;
  puff->main.startColor = MinMaxGradient(Color{0.9f, 0.3f, 0.2f, 0.6f}, Color{0.8f, 0.5f, 0.4f, 0.5f});
  puff->main.gravityModifier = -0.08f;
  // Puffs already released stay where they are in the world when the signal is moved or thrown. At
  // 20 a second and a life of 4 seconds, about 80 are alive at once.
  puff->main.simulationSpace = ParticleSimulationSpace::World;
  puff->emission.rateOverTime = 20.0f;
  puff->shape.angle = 15;
  // Smoke and light both start switched off, so an unused signal shows neither; the strike
  // component gets a reference to each.
  smoke->SetActive(false);
  signal->smokeParticles = AsDust(puff);
  GameObject* light = GameObject::Create("Light", root.transform());
  auto* glow = light->AddComponent<Light2D>();
  glow->color = {1.0f, 0.3f, 0.2f};
  glow->intensity = 1.5f;
  glow->pointLightOuterRadius = 3;
  light->SetActive(false);
  signal->fireLight = light;
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(signal, "Interact");
  // Three pixels below the centre, on the red tube and clear of the cap.
  MakeHoldable(root, {0, -3 / 32.0f});
  return signal;
}

void BuildAirstrikeSignal(GameObject& root) {
  Signal(root, {0.9f, 0.9f, 0.2f}, ThunderboltStrike::AirstrikeType::Warthog, kAttackPlane);
}

void BuildBombingSignal(GameObject& root) {
  Signal(root, {0.2f, 0.2f, 0.2f}, ThunderboltStrike::AirstrikeType::Bomb, kAirBomb);
}

void BuildLightningSignal(GameObject& root) {
  Signal(root, {0.6f, 0.7f, 1.0f}, ThunderboltStrike::AirstrikeType::Lightning, kLightningBolt);
}

void BuildSignalFlare(GameObject& root) {
  // The catalogue text promises twenty seconds, so change the two together.
  Signal(root, {0.9f, 0.5f, 0.1f}, ThunderboltStrike::AirstrikeType::SignalFlare, nullptr)->fireTime = 20;
}

}  // namespace

void RegisterAirstrikes() {
  // Builders fetch their strike with Templates::Get, so the plane, the bomb and the bolt each come
  // before their signal.
  Templates::Register(kAttackPlane, BuildAttackPlane);
  Templates::Register(kAirBomb, BuildAirBomb);
  Templates::Register(kAirstrikeSignal, BuildAirstrikeSignal);
  Templates::Register(kBombingSignal, BuildBombingSignal);
  Templates::Register(kSignalFlare, BuildSignalFlare);
  Templates::Register(kLightningBolt, BuildLightningBolt);
  Templates::Register(kLightningSignal, BuildLightningSignal);
  using game::ItemCategory;
  // The cap colours here repeat those in the builders; if one is changed alone, the menu picture
  // no longer matches the spawned signal.
  AddCatalogueItem(kAirstrikeSignalId, kAirstrikeSignal, "Calls in a plane that strafes the spot where the signal lies.",
                   SignalSprite({0.9f, 0.9f, 0.2f}), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kBombingSignalId, kBombingSignal, "Calls in a heavy bomb dropped from above.",
                   SignalSprite({0.2f, 0.2f, 0.2f}), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kSignalFlareId, kSignalFlare, "Burns red smoke and light for twenty seconds.",
                   SignalSprite({0.9f, 0.5f, 0.1f}), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kLightningSignalId, kLightningSignal, "Calls down a lightning bolt on the spot where it lies.",
                   SignalSprite({0.6f, 0.7f, 1.0f}), ItemCategory::Pyrotechnic);
}

}  // namespace content
