/*
 * Builds four weapons and the projectiles three of them fire, and enters the weapons in the
 * catalogue. RegisterLaunchers ties each name to a builder; a weapon's builder then fetches its
 * projectile's template by name, while the syringe gun finds its ammunition through the catalogue.
 * Each weapon builder starts with BuildItemBody, since the colliders, rigidbodies and
 * PhysicalBehaviour handed to the weapon behaviours come from it. The builders then place a
 * muzzle, add a picture of the loaded projectile where there is one, and bind activation. The
 * sprite painters serve both the bodies and the catalogue icons.
 */
#include "content/catalogue/Launchers.h"

#include <cmath>

#include "content/catalogue/Explosives.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/Medicine.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/RotateByVelocity.h"
#include "game/items/weapons/BallisticWeaponBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/FallingMineBehaviour.h"
#include "game/items/weapons/MortarBehaviour.h"
#include "game/items/weapons/PhysicalBulletBehaviour.h"
#include "game/items/weapons/ProjectileBehaviour.h"
#include "game/items/weapons/RocketBehaviour.h"
#include "game/items/weapons/RocketLauncherBehaviour.h"
#include "game/items/weapons/SyringeGunBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kCrossbow = "Crossbow";
constexpr const char* kRocketLauncher = "Rocket Launcher";
constexpr const char* kMortar = "Mortar";
constexpr const char* kBolt = "Bolt";
constexpr const char* kRocket = "Rocket";
constexpr const char* kMortarShell = "Mortar Shell";
constexpr const char* kSyringeGun = "Syringe Gun";

// Pitch scales only the two partials, so the noise burst stays the same from weapon to weapon. At
// 1.4 the partials become 196 and 434; at 0.5 they drop to 70 and 155.
AudioClip::Ptr Thunk(float pitch, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{140 * pitch, 0.8f, 0.08f}, {310 * pitch, 0.3f, 0.05f}};
  r.noiseAmplitude = 0.6f;
  r.noiseDecay = 0.08f;
  r.noiseDarkness = 0.6f;
  r.length = 0.4f;
  return ImpactSynth::Render("thunk", r, seed);
}

std::shared_ptr<Sprite> CrossbowSprite() {
  return PaintItemSprite(30, 20, [](int x, int y) -> Color {
    bool stock = y >= 8 && y <= 10 && x < 26;
    // The bow narrows towards the front: at x = 22 it spans y 0 to 18, at x = 24 only 2 to 16. It
    // is tested before the stock, so it covers the stock where they cross.
    bool bow = x >= 22 && x <= 24 && std::abs(y - 9) <= 9 - (x - 22);
    bool grip = x >= 6 && x <= 9 && y < 8 && y > 2;
    if (bow) return Painter::Shade({0.35f, 0.35f, 0.38f}, 0.9f);
    if (stock || grip) return Painter::Shade({0.45f, 0.3f, 0.18f}, 0.85f + 0.04f * (y % 3));
    return Color::clear();
  });
}

std::shared_ptr<Sprite> TubeSprite() {
  return PaintItemSprite(48, 10, [](int x, int y) -> Color {
    bool grip = x >= 14 && x <= 17 && y < 4;
    bool tube = y >= 3;
    // The grip is tested first, so on row 3, where both shapes apply, it shows in front of the
    // tube.
    if (grip) return {0.15f, 0.15f, 0.15f};
    if (!tube) return Color::clear();
    return Painter::Shade({0.3f, 0.38f, 0.25f}, 0.75f + 0.05f * (y - 3));
  });
}

std::shared_ptr<Sprite> MortarSprite() {
  return PaintItemSprite(16, 30, [](int x, int y) -> Color {
    // Integer division moves each leg one pixel inward every two rows: the left leg covers x 1 to
    // 3 at the ground and 3 to 5 at y = 5, while the right mirrors it from 12 to 14 to 10 to 12.
    bool legs = y < 6 && (std::abs(x - 2 - y / 2) <= 1 || std::abs(x - 13 + y / 2) <= 1);
    bool tube = y >= 4 && x >= 4 && x <= 11;
    if (legs) return {0.2f, 0.2f, 0.2f};
    if (!tube) return Color::clear();
    return Painter::Shade({0.28f, 0.33f, 0.25f}, 0.8f + 0.04f * (x - 4));
  });
}

std::shared_ptr<Sprite> RocketSprite() {
  return PaintItemSprite(20, 6, [](int x, int y) -> Color {
    // The nose tapers from the full six rows at x = 16, where the limit is 2.8, to rows 2 and 3 at
    // x = 19, where it is 0.7.
    if (x >= 16) return std::abs(y - 2.5f) <= (20 - x) * 0.7f ? Color{0.7f, 0.15f, 0.1f} : Color::clear();
    return Painter::Shade({0.55f, 0.58f, 0.5f}, 0.8f + 0.06f * y);
  });
}

std::shared_ptr<Sprite> BoltSprite() {
  return PaintItemSprite(16, 4, [](int x, int y) -> Color {
    // The head fills all four rows at x = 13 (limit 2.1) and only the middle two from x = 14 on
    // (limit 1.4, then 0.7).
    if (x >= 13) return std::abs(y - 1.5f) <= (16 - x) * 0.7f ? Color{0.8f, 0.8f, 0.85f} : Color::clear();
    if (x < 3) return y != 1 && y != 2 ? Color{0.75f, 0.2f, 0.15f} : Color{0.5f, 0.35f, 0.2f};  // fletching
    return y == 1 || y == 2 ? Color{0.5f, 0.35f, 0.2f} : Color::clear();
  });
}

std::shared_ptr<Sprite> ShellSprite() {
  return PaintItemSprite(8, 16, [](int x, int y) -> Color {
    if (y < 3) return x % 3 == 0 ? Color{0.3f, 0.3f, 0.3f} : Color::clear();  // the fins
    // Above row 11 the shell closes to a nose: half is 3.3 at y = 12 and 1.2 at y = 15, which
    // leaves just x = 3 and 4.
    float half = y > 11 ? 4 - (y - 11) * 0.7f : 4;
    return std::abs(x - 3.5f) <= half ? Painter::Shade({0.35f, 0.4f, 0.3f}, 0.9f) : Color::clear();
  });
}

ParticleSystem* Exhaust(GameObject& root, Vec3 at) {
  GameObject* nozzle = GameObject::Create("Exhaust", root.transform());
  nozzle->transform()->SetLocalPosition(at);
  auto* smoke = nozzle->AddComponent<ParticleSystem>();
  smoke->main.startLifetime = 0.6f;
  smoke->main.startSpeed = 1.5f;
  smoke->main.startSize = 0.25f;
  smoke->main.startColor = MinMaxGradient(Color{0.8f, 0.8f, 0.8f, 0.7f}, Color{1.0f, 0.7f, 0.3f, 0.8f});
  // World space leaves the smoke where it was emitted, as a trail; in local space the puffs would
  // travel along with the rocket.
  smoke->main.simulationSpace = ParticleSimulationSpace::World;
  smoke->main.stopAction = ParticleStopAction::Destroy;
  smoke->emission.rateOverTime = 80.0f;
  smoke->shape.angle = 10;
  smoke->shape.rotation = 90;  // backwards out of the nozzle
  smoke->sortingOrder = -1;
  return AsDust(smoke);
}

void BuildBolt(GameObject& root) {
  BuildItemBody(root, BoltSprite(), game::MaterialType::Wood, 0.05f);
  // A small, fast bolt could pass through a thin collider between two physics steps; continuous
  // detection sweeps its path instead.
  root.GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* bolt = root.AddComponent<game::PhysicalBulletBehaviour>();
  bolt->damage = {20, 35};
  bolt->radius = {{2, 2}, {2, 3}};
  bolt->criticalShot = true;
  bolt->criticalChance = {5, 10};
  bolt->criticalShotRadius = {{3, 3}};
  // The point (its right) leads the flight; the bolt is light, so a gentle turn.
  root.AddComponent<game::RotateByVelocity>()->intensity = 0.0004f;
}

void BuildRocket(GameObject& root) {
  BuildItemBody(root, RocketSprite(), game::MaterialType::Metal, 0.4f);
  auto* rocket = root.AddComponent<game::RocketBehaviour>();
  rocket->speed = 30;
  rocket->wobbleStrength = 0.4f;
  rocket->_collider = root.GetComponent<Collider2D>();
  // At the 32 pixels per unit used by the grips below, the 20 pixel rocket's tail lies at -10/32 =
  // -0.3125, so the exhaust starts just behind it.
  rocket->particles = {Exhaust(root, {-0.32f, 0, 0})};
  game::BombBehaviour* bomb = AddExplosive(root, 4, 2000, 90);
  rocket->bombBehaviour = bomb;
}

void BuildMortarShell(GameObject& root) {
  BuildItemBody(root, ShellSprite(), game::MaterialType::Metal, 1.5f);
  game::BombBehaviour* bomb = AddExplosive(root, 4, 2200, 90);
  // This overrides the bomb's own setting, so it has to follow AddExplosive, which supplies the
  // bomb.
  bomb->explosionTime = 0;
  auto* shell = root.AddComponent<game::ProjectileBehaviour>();
  shell->bombBehaviour = bomb;
  shell->_rigidbody = root.GetComponent<Rigidbody2D>();
  auto* nose = root.AddComponent<game::FallingMineBehaviour>();
  // Both behaviours steer the same rigidbody, the one BuildItemBody added.
  nose->_rigidbody = shell->_rigidbody;
}

// Marks where a projectile leaves the weapon. As a child it follows the weapon's aim, and the
// callers place it beyond the picture's edge: the crossbow's 0.55 is 17.6 pixels at 32 per unit,
// against a half width of 15.
GameObject* Muzzle(GameObject& root, Vec3 at) {
  GameObject* barrel = GameObject::Create("Barrel", root.transform());
  barrel->transform()->SetLocalPosition(at);
  return barrel;
}

void BuildCrossbow(GameObject& root) {
  BuildItemBody(root, CrossbowSprite(), game::MaterialType::Wood, 2);
  auto* bow = root.AddComponent<game::BallisticWeaponBehaviour>();
  // The bolt's template must be registered before this builder runs.
  bow->bullet = Templates::Get(kBolt);
  bow->barrel = Muzzle(root, {0.55f, 0.0f, 0})->transform();
  bow->force = 2.5f;
  bow->cooldownTime = 0.8f;
  bow->_collider = root.GetComponent<Collider2D>();
  bow->shootClips = {Thunk(1.4f, 706)};
  // The loaded bolt is only a picture: it has a renderer but no body or collider, so it adds no
  // mass and strikes nothing. Sorting order 1 draws it over the stock.
  GameObject* loaded = GameObject::Create("Loaded bolt", root.transform());
  loaded->transform()->SetLocalPosition({0.1f, 0.0f, 0});
  auto* look = loaded->AddComponent<SpriteRenderer>();
  look->sprite = BoltSprite();
  look->sortingOrder = 1;
  bow->visualProjectile = look;
  // The method is bound by its name as text, so renaming Shoot means changing this string too.
  BindActivation(root, bow, "Shoot");
  // Grips are measured from the picture's middle. The grip's pixels, x 6 to 9 and y 3 to 7, centre
  // on (8, 5.5); less the middle (15, 10) of the 30 by 20 picture, that is (-7, -4.5). Move this
  // along with the painted grip.
  MakeHoldable(root, {-7 / 32.0f, -4.5f / 32.0f});
}

void BuildRocketLauncher(GameObject& root) {
  BuildItemBody(root, TubeSprite(), game::MaterialType::Metal, 5);
  auto* launcher = root.AddComponent<game::RocketLauncherBehaviour>();
  launcher->rocketPrefab = Templates::Get(kRocket);
  launcher->barrel = Muzzle(root, {0.9f, 0.06f, 0})->transform();
  launcher->_collider = root.GetComponent<Collider2D>();
  launcher->_rigidbody = root.GetComponent<Rigidbody2D>();
  launcher->recoilForce = 6;
  launcher->cooldownTime = 1.2f;
  launcher->hasDissapearingProjectile = true;
  launcher->audioClips = {Thunk(0.6f, 707)};
  GameObject* loaded = GameObject::Create("Loaded rocket", root.transform());
  loaded->transform()->SetLocalPosition({0.5f, 0.06f, 0});
  auto* look = loaded->AddComponent<SpriteRenderer>();
  look->sprite = RocketSprite();
  look->sortingOrder = 1;
  launcher->loadedProjectile = look;
  BindActivation(root, launcher, "Interact");
  // The grip's centre (16, 2) less the middle (24, 5) of the 48 by 10 picture gives (-8, -3).
  MakeHoldable(root, {-8 / 32.0f, -3 / 32.0f});
}

void BuildMortar(GameObject& root) {
  BuildItemBody(root, MortarSprite(), game::MaterialType::Metal, 8);
  auto* mortar = root.AddComponent<game::MortarBehaviour>();
  mortar->minePrefab = Templates::Get(kMortarShell);
  mortar->minePosition = Muzzle(root, {0, 0.55f, 0})->transform();
  mortar->mortarRigidbody = root.GetComponent<Rigidbody2D>();
  mortar->spread = 60;
  mortar->recoilForce = 150;
  mortar->cooldownTime = 1.0f;
  mortar->interactSound = Thunk(0.5f, 708);
  // An upright 16 pixel shell centred 17.6 pixels up reaches down to 9.6, inside the tube that
  // ends at 15, so the mortar's own collider is listed as one to ignore.
  mortar->collidersToIgnore = {root.GetComponent<Collider2D>()};
  auto* power = root.AddComponent<game::ParameterBehaviour>();
  power->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  power->hasFloatParameter = true;
  power->floatChangingText = "Force";
  power->_float = 900;
  power->minValue = 100;
  power->maxValue = 3000;
  // The mortar reads its force from this parameter, so the player's setting between 100 and 3000
  // takes the place of a fixed number; 900 is just the start.
  mortar->parameterBehaviour = power;
  // There is no MakeHoldable here: unlike the other three weapons, the mortar gets no grip.
  BindActivation(root, mortar, "Interact");
}

std::shared_ptr<Sprite> SyringeGunSprite() {
  return PaintItemSprite(30, 12, [](int x, int y) -> Color {
    bool barrel = y >= 6 && y < 9;
    bool tank = x >= 4 && x < 12 && y >= 5 && y < 11;
    bool grip = x >= 8 && x < 12 && y < 6;
    // The tank is tested first and so hides the barrel behind it and the top row of the grip. Its
    // alpha of 0.8 makes it slightly see-through.
    if (tank) return {0.6f, 0.8f, 0.9f, 0.8f};
    if (barrel || grip) return Painter::Shade({0.85f, 0.85f, 0.88f}, 0.85f + 0.04f * y);
    return Color::clear();
  });
}

// It starts loaded with one of the catalogue's syringes and takes in any other that touches it.
void BuildSyringeGun(GameObject& root) {
  BuildItemBody(root, SyringeGunSprite(), game::MaterialType::Metal, 1.5f);
  auto* gun = root.AddComponent<game::SyringeGunBehaviour>();
  gun->syringePoint = Muzzle(root, {0.55f, 0.06f, 0})->transform();
  gun->throwForce = 400;
  // The catalogue's syringes stand needle down: a quarter turn up points the needle forward.
  gun->syringeAngleAddition = 90;
  gun->thisCollider = root.GetComponent<Collider2D>();
  gun->shootSound = Thunk(2.0f, 731);
  GameObject* preview = GameObject::Create("Loaded syringe", root.transform());
  preview->transform()->SetLocalPosition({0.1f, 0.18f, 0});
  // The same quarter turn as syringeAngleAddition, so the preview lies the way the syringe will
  // fly; change the two together.
  preview->transform()->SetLocalEulerAngles({0, 0, 90});
  auto* look = preview->AddComponent<SpriteRenderer>();
  look->sortingOrder = 1;
  // No sprite is set on the preview here, since the picture depends on which syringe is loaded;
  // the gun receives the renderer to fill.
  gun->syringePreview = look;
  // Each id leads to a catalogue entry, whose prefab name leads to the template. An id with no
  // entry, no template or no SharpBehaviour is skipped, so the list may end up shorter or empty.
  // The syringes must therefore be in the catalogue before this builder runs.
  for (int32_t id : {kHealingSyringeId, kAdrenalineSyringeId, kKnockoutSyringeId}) {
    game::ItemData::Ptr item = game::ItemCatalogue::Find(id);
    GameObject* syringe = item ? Templates::Get(item->prefab) : nullptr;
    if (auto* sharp = syringe ? syringe->GetComponent<game::SharpBehaviour>() : nullptr) gun->startSyringes.push_back(sharp);
  }
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(gun, "Interact");
  MakeHoldable(root, {-5 / 32.0f, -3 / 32.0f});
}

}  // namespace

void RegisterLaunchers() {
  // Projectiles are registered ahead of the weapons whose builders look them up; keep that order.
  // They get no catalogue entry below, so they appear only as ammunition.
  Templates::Register(kBolt, BuildBolt);
  Templates::Register(kRocket, BuildRocket);
  Templates::Register(kMortarShell, BuildMortarShell);
  Templates::Register(kCrossbow, BuildCrossbow);
  Templates::Register(kRocketLauncher, BuildRocketLauncher);
  Templates::Register(kMortar, BuildMortar);
  Templates::Register(kSyringeGun, BuildSyringeGun);
  using game::ItemCategory;
  // Each icon is painted afresh, separate from the sprite its builder paints for the body.
  AddCatalogueItem(kCrossbowId, kCrossbow, "Shoots a bolt that wounds what it strikes; the next bolt loads in under a second.",
                   CrossbowSprite(), ItemCategory::Firearm);
  AddCatalogueItem(kRocketLauncherId, kRocketLauncher, "Fires a rocket that flies straight and bursts on the first thing it meets.",
                   TubeSprite(), ItemCategory::Firearm);
  AddCatalogueItem(kMortarId, kMortar, "Lobs a shell upward that bursts where it lands; set its force in its menu.",
                   MortarSprite(), ItemCategory::Firearm);
  AddCatalogueItem(kSyringeGunId, kSyringeGun, "Fires the syringe it is loaded with; touch it with another syringe to load that one.",
                   SyringeGunSprite(), ItemCategory::Firearm);
}

}  // namespace content
