/*
 * Builds explosives and fireworks as templates and registers them with the catalogue. Most
 * builders call BuildItemBody for the physical item and then AddExplosive for a bomb with common
 * settings, and afterwards override what makes the item special: its fuse, its collision trigger,
 * its timer or its submunitions. Effects and submunitions are templates too, fetched by name with
 * Templates::Get, so RegisterExplosives has to register them under those same names. The firework
 * is the exception: it carries no bomb and just borrows the blast's sound.
 */
#include "content/catalogue/Explosives.h"

#include <cmath>

#include "content/catalogue/BodyEffects.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/ClusterBombBehaviour.h"
#include "game/items/weapons/FireworkBehaviour.h"
#include "game/items/weapons/FireworkBoxBehaviour.h"
#include "game/items/weapons/LandmineBehaviour.h"

using namespace engine;
using game::BombBehaviour;

namespace content {

namespace {

constexpr const char* kBomb = "Bomb";
constexpr const char* kTimedCharge = "Timed Charge";
constexpr const char* kImpactGrenade = "Impact Grenade";
constexpr const char* kBlast = "Blast";
constexpr const char* kClusterBomb = "Cluster Bomb";
constexpr const char* kBomblet = "Bomblet";
constexpr const char* kLandmine = "Landmine";
constexpr const char* kFirework = "Firework";
constexpr const char* kFireworkBox = "Firework Box";
constexpr const char* kSparkle = "Sparkle";

// The big charges: their blast goes through a plank or a body to what stands behind, and
// now and then tears a deep wound.
void AddHeavyBlast(BombBehaviour& bomb) {
  // Sets fields that AddExplosive leaves alone, so it adds to the common blast without undoing any
  // of it.
  bomb.lumbagoChance = 100;
  bomb.lumbagoPower = 10;
  bomb.lumbagoDistance = 4;
  bomb.criticalChance = {20, 40};
  bomb.criticalWoundRadius = {{6, 6}, {8, 7}};
}

// One burst of fiery sparks that removes itself.
void BuildBlast(GameObject& root) {
  auto* fire = root.AddComponent<ParticleSystem>();
  // Looping has to be off, because the object is destroyed when the system stops and a looping one
  // would not stop by itself.
  fire->main.loop = false;
  fire->main.duration = 0.1f;
  fire->main.startLifetime = 0.45f;
  fire->main.startSpeed = 7.0f;
  fire->main.startSize = 0.35f;
  fire->main.startColor = MinMaxGradient(Color{1.0f, 0.9f, 0.4f}, Color{0.9f, 0.3f, 0.08f});
  fire->main.stopAction = ParticleStopAction::Destroy;
  fire->emission.rateOverTime = 0.0f;
  // The steady rate is zero, so all 60 sparks come from this one burst at time 0. They live 0.45
  // seconds at speed 7 and so fly about 3 units.
  fire->emission.bursts.push_back({0, 60});
  fire->shape.shapeType = ParticleShapeType::Circle;
  fire->shape.radius = 0.2f;
  fire->sortingOrder = 20;
  AsSparks(fire);
}

std::shared_ptr<Sprite> BombSprite() {
  return PaintItemSprite(20, 24, [](int x, int y) -> Color {
    float dx = x - 9.5f, dy = y - 9.5f;
    if (y >= 19) return x >= 9 && x <= 10 ? Color{0.55f, 0.45f, 0.3f} : Color::clear();  // the fuse
    // The neck and the fuse are decided before the circle test, so the top of the ball is cut down
    // to the neck: row 17 keeps the 6 columns 7 to 12, where the circle would be wider.
    if (y >= 17) return std::fabs(dx) < 3 ? Color{0.35f, 0.35f, 0.38f} : Color::clear();
    if (dx * dx + dy * dy > 90) return Color::clear();
    // A soft highlight up and to the left of the middle: brightness nears 1.1 around 3 pixels left
    // and 3 up, and falls to 0.6 far from it.
    float light = 0.6f + 0.5f * std::exp(-((dx + 3) * (dx + 3) + (dy - 3) * (dy - 3)) / 18);
    return Painter::Shade({0.16f, 0.17f, 0.2f}, light);
  });
}

std::shared_ptr<Sprite> ChargeSprite() {
  return PaintItemSprite(28, 16, [](int x, int y) -> Color {
    // Columns 0, 7, 14 and 21 stay clear, which parts the block into four sticks of 6 pixels each.
    bool stick = y < 12 && (x % 7) != 0;
    bool panel = y >= 12 && x > 6 && x < 21;
    if (panel) return {0.12f, 0.12f, 0.12f};
    if (stick) return Painter::Shade({0.8f, 0.2f, 0.15f}, 0.85f + 0.05f * (y % 3));
    return Color::clear();
  });
}

std::shared_ptr<Sprite> GrenadeSprite() {
  return PaintItemSprite(14, 18, [](int x, int y) -> Color {
    float dx = x - 6.5f, dy = y - 7.5f;
    if (y >= 14) return x >= 4 && x <= 9 ? Color{0.55f, 0.55f, 0.5f} : Color::clear();
    // An ellipse with half axes of about 6.5 and 7.5 pixels, the square roots of 42 and 56.
    if (dx * dx / 42 + dy * dy / 56 > 1) return Color::clear();
    bool groove = (x % 4 == 0) || (y % 4 == 0);
    return Painter::Shade({0.3f, 0.38f, 0.2f}, groove ? 0.7f : 1.0f);
  });
}

void BuildBomb(GameObject& root) {
  BuildItemBody(root, BombSprite(), game::MaterialType::Metal, 3);
  // The numbers are radius, force and greatest damage, so this bomb deals 60 to 120.
  BombBehaviour* bomb = AddExplosive(root, 6, 2500, 120);
  bomb->explosionTime = 2;
  AddHeavyBlast(*bomb);
  BindActivation(root, bomb);
  MakeHoldable(root);
}

void BuildNitroglycerineBlast(GameObject& root) {
  // A blast without an item: there is no BuildItemBody call, hence no picture and no body from it,
  // and the bomb is told that it has no collider. It goes off at once and needs no activation.
  BombBehaviour* bomb = AddExplosive(root, 4, 2000, 100);
  bomb->instantExplosion = true;
  bomb->hasCollider = false;
}

void BuildTimedCharge(GameObject& root) {
  BuildItemBody(root, ChargeSprite(), game::MaterialType::Other, 2);
  BombBehaviour* bomb = AddExplosive(root, 5, 2000, 100);
  AddHeavyBlast(*bomb);
  auto* timer = root.AddComponent<game::ParameterBehaviour>();
  timer->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  timer->hasFloatParameter = true;
  timer->floatChangingText = "Timer";
  timer->_float = 5;
  timer->minValue = 0;
  timer->maxValue = 600;
  // The timer and the bomb point at each other, and both links are set here once both components
  // exist. The countdown starts at 5 and can be set from 0 to 600.
  timer->bombBehaviour = bomb;
  bomb->isTimer = true;
  bomb->parameterBehaviour = timer;
  BindActivation(root, bomb);
  MakeHoldable(root);
}

void BuildImpactGrenade(GameObject& root) {
  BuildItemBody(root, GrenadeSprite(), game::MaterialType::Metal, 0.6f);
  BombBehaviour* bomb = AddExplosive(root, 4, 1500, 80);
  // Two separate ways to go off: a collision above the threshold once the arming time has passed,
  // or the fuse of 3 that activation starts. Both ends of the arming range are equal, so the delay
  // is fixed at 0.3.
  bomb->detonateByCollision = true;
  bomb->collisionDetonateThreshold = 4;
  bomb->collisionArmTime = {0.3f, 0.3f};
  bomb->explosionTime = 3;
  BindActivation(root, bomb);
  MakeHoldable(root);
}

std::shared_ptr<Sprite> BombletSprite() {
  return PaintItemSprite(8, 8, [](int x, int y) -> Color {
    float dx = x - 3.5f, dy = y - 3.5f;
    // The limit of 13 rounds off the small square: pixel (1, 1) has 12.5 and stays, while (0, 2)
    // has 14.5 and is cleared.
    return dx * dx + dy * dy > 13 ? Color::clear() : Painter::Shade({0.45f, 0.4f, 0.2f}, 0.8f + 0.05f * y);
  });
}

std::shared_ptr<Sprite> MineSprite() {
  return PaintItemSprite(24, 8, [](int x, int y) -> Color {
    // Rows 0 to 3 are full width; above them each row loses 1.5 on either side, so the top row 7
    // has 6 and covers the 12 columns 6 to 17.
    float half = 12 - std::max(0, y - 3) * 1.5f;
    if (std::fabs(x - 11.5f) > half) return Color::clear();
    bool button = y >= 5 && std::fabs(x - 11.5f) < 2;
    return button ? Color{0.7f, 0.15f, 0.1f} : Painter::Shade({0.3f, 0.33f, 0.25f}, 0.8f + 0.04f * y);
  });
}

std::shared_ptr<Sprite> FireworkSprite() {
  return PaintItemSprite(6, 24, [](int x, int y) -> Color {
    // The tip narrows upward: row 18 allows 2.7 and fills all 6 columns, row 22 allows 0.9 and
    // keeps columns 2 and 3, and row 23 allows 0.45, which no pixel centre meets.
    if (y >= 18) return std::fabs(x - 2.5f) <= (24 - y) * 0.45f ? Color{0.9f, 0.8f, 0.2f} : Color::clear();
    bool stripe = (y / 3) % 2 == 0;
    return stripe ? Color{0.85f, 0.15f, 0.4f} : Color{0.95f, 0.95f, 0.9f};
  });
}

std::shared_ptr<Sprite> FireworkBoxSprite() {
  return PaintItemSprite(32, 20, [](int x, int y) -> Color {
    // Four openings in the top rows, two pixels wide, centred at 4, 12, 20 and 28 of the 32
    // columns. Measured from the middle as a share of the width these are -0.375, -0.125, 0.125
    // and 0.375, the same offsets as the fire points in BuildFireworkBox.
    bool hole = y > 15 && x % 8 >= 3 && x % 8 <= 4;
    if (hole) return {0.1f, 0.08f, 0.06f};
    return Painter::Shade({0.75f, 0.2f, 0.15f}, (x / 4 + y / 4) % 2 ? 0.9f : 1.05f);
  });
}

// Coloured sparks that burst out and fade, the firework's flower.
void BuildSparkle(GameObject& root) {
  // Starts from the finished blast and changes its speed, life, size, colours and count. The
  // single burst and the self-removal are inherited, and the burst at index 0 exists because
  // BuildBlast has added it.
  BuildBlast(root);
  auto* sparks = root.GetComponent<ParticleSystem>();
  sparks->main.startSpeed = 4.0f;
  sparks->main.startLifetime = 1.0f;
  sparks->main.startSize = 0.15f;
  sparks->main.startColor = MinMaxGradient(Color{0.4f, 0.8f, 1.0f}, Color{1.0f, 0.4f, 0.9f});
  sparks->emission.bursts[0].count = 120.0f;
}

void BuildBomblet(GameObject& root) {
  BuildItemBody(root, BombletSprite(), game::MaterialType::Metal, 0.3f);
  BombBehaviour* bomb = AddExplosive(root, 2.5f, 800, 40);
  bomb->detonateByCollision = true;
  bomb->collisionDetonateThreshold = 0.5f;
  bomb->collisionArmTime = {0.2f, 0.2f};
  // AddExplosive switches chain reactions on, so this has to come after it to take effect.
  bomb->chainReaction = false;
  auto* cluster = root.AddComponent<game::ClusterBombBehaviour>();
  cluster->bomb = bomb;
  cluster->submunitionPrefab = &root;  // a split bomblet throws more bomblets
  // The bomblet names itself as its submunition, so scattering on every explosion would breed
  // bomblets without end.
  cluster->scatterOnExplode = false;
}

void BuildClusterBomb(GameObject& root) {
  BuildItemBody(root, BombSprite(), game::MaterialType::Metal, 4);
  BombBehaviour* bomb = AddExplosive(root, 4, 1500, 60);
  bomb->explosionTime = 2;
  auto* cluster = root.AddComponent<game::ClusterBombBehaviour>();
  cluster->bomb = bomb;
  // Relies on the bomblet being registered under this name, which RegisterExplosives does before
  // it registers the cluster bomb.
  cluster->submunitionPrefab = Templates::Get(kBomblet);
  BindActivation(root, bomb);
  MakeHoldable(root);
}

// The pressure plate on top is the mine's trigger.
void BuildLandmine(GameObject& root) {
  BuildItemBody(root, MineSprite(), game::MaterialType::Metal, 2);
  BombBehaviour* bomb = AddExplosive(root, 4, 3000, 140);
  bomb->explosionTime = 0.05f;
  // The plate is a child with its own trigger collider, apart from the solid body, and
  // LandmineBehaviour sits beside that trigger and holds the bomb to set off. No activation is
  // bound, so the plate is the way this builder provides to fire the mine.
  GameObject* plate = GameObject::Create("Pressure plate", root.transform());
  plate->transform()->SetLocalPosition({0, 0.2f, 0});
  auto* trigger = plate->AddComponent<BoxCollider2D>();
  trigger->SetSize({0.6f, 0.15f});
  trigger->SetIsTrigger(true);
  plate->AddComponent<game::LandmineBehaviour>()->bombBehaviour = bomb;
}

void BuildFirework(GameObject& root) {
  BuildItemBody(root, FireworkSprite(), game::MaterialType::Other, 0.4f);
  auto* rocket = root.AddComponent<game::FireworkBehaviour>();
  rocket->_rigidbody = root.GetComponent<Rigidbody2D>();
  rocket->force = 14;
  rocket->explosionTime = 1.6f;
  // The burst is the coloured sparkle and not the blast that AddExplosive uses; the sound is the
  // shared explosion clip.
  rocket->explosionParticle = Templates::Get(kSparkle);
  rocket->explosionClip = BlastSound();
  ParticleSystem* trail = root.AddComponent<ParticleSystem>();
  trail->main.playOnAwake = false;
  trail->main.startLifetime = 0.3f;
  trail->main.startSpeed = 2.0f;
  trail->main.startSize = 0.08f;
  trail->main.startColor = MinMaxGradient(Color{1.0f, 0.9f, 0.5f});
  // In world space the sparks stay where they were born and form a trail behind the climbing
  // rocket; in local space they would move along with it.
  trail->main.simulationSpace = ParticleSimulationSpace::World;
  trail->emission.rateOverTime = 60.0f;
  trail->shape.rotation = 180;
  AsSparks(trail);
  rocket->launchParticle = trail;
  BindActivation(root, rocket);
}

void BuildFireworkBox(GameObject& root) {
  BuildItemBody(root, FireworkBoxSprite(), game::MaterialType::Wood, 3);
  // The box is a bomb as well as a launcher. Activation is bound to the launcher at the end, so
  // using the box starts the salvo instead of calling the bomb directly.
  BombBehaviour* bomb = AddExplosive(root, 3, 1200, 50);
  bomb->explosionTime = 0;
  bomb->chainReaction = true;
  auto* box = root.AddComponent<game::FireworkBoxBehaviour>();
  box->fireworkAmount = 8;
  box->fireRate = 0.4f;
  box->fireworkPrefab = Templates::Get(kFirework);
  box->bombBehaviour = bomb;
  for (float x : {-0.375f, -0.125f, 0.125f, 0.375f}) {
    GameObject* point = GameObject::Create("Fire point", root.transform());
    point->transform()->SetLocalPosition({x, 0.55f, 0});
    box->firePoints.push_back(point->transform());
  }
  BindActivation(root, box);
}

}  // namespace

// A low thump with a long rumble of dark noise.
AudioClip::Ptr BlastSound() {
  // Rendered once, on the first call, and then shared by all callers. The fixed seed makes the
  // noise the same on every run.
  static AudioClip::Ptr clip = [] {
    ImpactSynth::Recipe r;
    r.partials = {{48, 1.0f, 0.35f}, {71, 0.6f, 0.25f}, {113, 0.3f, 0.12f}};
    r.noiseAmplitude = 1.0f;
    r.noiseDecay = 0.4f;
    r.noiseDarkness = 0.93f;
    r.length = 1.4f;
    return ImpactSynth::Render("blast", r, 608);
  }();
  return clip;
}

// Adds a bomb with the settings common to all explosives and returns it for the caller to adjust;
// anything set here can be overridden afterwards. The root gets no body or picture from this, and
// the fuse time is left to the caller.
BombBehaviour* AddExplosive(GameObject& root, float radius, float force, int damage) {
  auto* bomb = root.AddComponent<BombBehaviour>();
  bomb->explosionRadius = radius;
  bomb->explosionForce = force;
  // The lower end is half the damage in whole numbers: 120 gives 60 to 120, and an odd 81 would
  // give 40 to 81.
  bomb->damage = {damage / 2, damage};
  bomb->woundRadius = {{3, 3}, {4, 5}};
  bomb->shakeIntensity = 0.4f;
  bomb->shakeDuration = 0.4f;
  bomb->explosionSound = BlastSound();
  bomb->soundMinDistance = 4;
  // The blast and scorch mark are looked up by name, so both must be registered by the time an
  // explosive is built.
  bomb->particle = Templates::Get(kBlast);
  bomb->chainReaction = true;
  bomb->chanceToTearPart = 10;
  bomb->decal = Templates::Get(kScorchMark);
  bomb->decalRadius = radius / 2;
  return bomb;
}


// Effects and submunitions are registered ahead of the items that fetch them: the blast before the
// bombs, the bomblet before the cluster bomb, the sparkle before the firework and the firework
// before its box. The blast, the nitroglycerine blast, the sparkle and the bomblet get a template
// but no catalogue entry here, since they appear as effects or parts of something else.
void RegisterExplosives() {
  RegisterBodyEffects();  // the scorch mark
  Templates::Register(kBlast, BuildBlast);
  Templates::Register(kBomb, BuildBomb);
  Templates::Register(kNitroglycerineBlast, BuildNitroglycerineBlast);
  Templates::Register(kTimedCharge, BuildTimedCharge);
  Templates::Register(kImpactGrenade, BuildImpactGrenade);
  Templates::Register(kSparkle, BuildSparkle);
  Templates::Register(kBomblet, BuildBomblet);
  Templates::Register(kClusterBomb, BuildClusterBomb);
  Templates::Register(kLandmine, BuildLandmine);
  Templates::Register(kFirework, BuildFirework);
  Templates::Register(kFireworkBox, BuildFireworkBox);
  using game::ItemCategory;
  AddCatalogueItem(kBombId, kBomb, "A round bomb. Activate it and it goes off two seconds later.", BombSprite(),
                   ItemCategory::Pyrotechnic);
  AddCatalogueItem(kTimedChargeId, kTimedCharge, "A charge with a countdown; set the timer in its menu.",
                   ChargeSprite(), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kImpactGrenadeId, kImpactGrenade, "Bursts on a hard hit once thrown, or three seconds after activation.",
                   GrenadeSprite(), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kClusterBombId, kClusterBomb, "Bursts into bomblets that burst again on what they hit.",
                   BombSprite(), ItemCategory::Pyrotechnic);
  AddCatalogueItem(kLandmineId, kLandmine, "Goes off when anything solid steps on its plate.", MineSprite(),
                   ItemCategory::Pyrotechnic);
  AddCatalogueItem(kFireworkId, kFirework, "Activate it to send it up; it bursts into sparks.", FireworkSprite(),
                   ItemCategory::Pyrotechnic);
  AddCatalogueItem(kFireworkBoxId, kFireworkBox, "Launches a salvo of eight fireworks, one at a time.",
                   FireworkBoxSprite(), ItemCategory::Pyrotechnic);
}

}  // namespace content
