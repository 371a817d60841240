#include "content/catalogue/Firearms.h"

#include <cmath>

#include "content/catalogue/Attachments.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/RopeWeapons.h"
#include "content/catalogue/WeaponEffects.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/WeaponBehaviour.h"

using namespace engine;
using game::WeaponBehaviour;

namespace content {

namespace {

constexpr const char* kPistol = "Pistol";
constexpr const char* kShotgun = "Shotgun";
constexpr const char* kRifle = "Rifle";
constexpr const char* kAirsoftGun = "Airsoft Gun";

// A sharp crack: bright noise that dies fast over a low body.
AudioClip::Ptr ShotSound(float pitch, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{180 * pitch, 0.5f, 0.05f}, {95 * pitch, 0.6f, 0.09f}};
  r.noiseAmplitude = 1.0f;
  r.noiseDecay = 0.06f;
  r.noiseDarkness = 0.35f;
  r.length = 0.5f;
  return ImpactSynth::Render("shot", r, seed);
}

// A gun seen from the side, muzzle to the right: a barrel over a grip.
std::shared_ptr<Sprite> GunSprite(int length, int barrelTop, int gripAt, Color metal) {
  return PaintItemSprite(length, 10, [=](int x, int y) -> Color {
    bool barrel = y >= barrelTop - 3 && y < barrelTop;
    bool body = y >= barrelTop - 5 && y < barrelTop && x < length * 0.55f;
    bool grip = y < barrelTop - 3 && x >= gripAt && x < gripAt + 4;
    if (grip) return Painter::Shade({0.35f, 0.24f, 0.16f}, 0.9f + 0.03f * y);
    if (barrel || body) return Painter::Shade(metal, 0.8f + 0.06f * (y - barrelTop + 5));
    return Color::clear();
  });
}

// The middle of the grip that GunSprite paints, in local units.
Vec2 GripOf(int length, int gripAt) { return {(gripAt + 2 - length / 2.0f) / 32.0f, -2 / 32.0f}; }

ParticleSystem* MuzzleFlash(GameObject& barrel) {
  auto* flash = barrel.AddComponent<ParticleSystem>();
  flash->main.playOnAwake = false;
  flash->main.loop = false;
  flash->main.duration = 0.05f;
  flash->main.startLifetime = 0.08f;
  flash->main.startSpeed = 4.0f;
  flash->main.startSize = 0.12f;
  flash->main.startColor = MinMaxGradient(Color{1.0f, 0.9f, 0.5f}, Color{1.0f, 0.6f, 0.2f});
  flash->emission.rateOverTime = 0.0f;
  flash->emission.bursts.push_back({0, 12});
  flash->shape.angle = 15;
  flash->shape.rotation = -90;  // along the barrel
  flash->sortingOrder = 5;
  return AsSparks(flash);
}

constexpr float kMuzzleInset = 2 / 32.0f;

WeaponBehaviour* Firearm(GameObject& root, float muzzleX, float muzzleY) {
  GameObject* barrel = GameObject::Create("Barrel", root.transform());
  // Just inside the muzzle: a shot into the open still meets the gun's own collider first,
  // which is how the gun knows to draw its tracer out to the full range.
  barrel->transform()->SetLocalPosition({muzzleX - kMuzzleInset, muzzleY, 0});
  auto* gun = root.AddComponent<WeaponBehaviour>();
  gun->barrel = barrel->transform();
  gun->shootParticle = MuzzleFlash(*barrel);
  gun->radius = {{2, 2}, {2, 3}};
  gun->criticalShotRadius = {{3, 3}};
  gun->criticalAlphaLost = {0.2f, 0.3f};
  gun->destructionDamage = {20, 40};
  gun->shakeIntensity = 0.05f;
  gun->shockPrefab = Templates::Get(kElectricSpark);
  auto* trigger = root.AddComponent<game::Interactable>();
  trigger->onInteract.AddPersistent(gun, "Interact");
  trigger->canBeToggle = true;  // repeat mode keeps it firing
  // Cases leave from the top of the body, a little behind the muzzle.
  DressFirearm(root, *gun, {muzzleX * 0.3f, muzzleY + 2 / 32.0f});
  AddAttachmentSlots(root, *gun, muzzleX, muzzleY);
  return gun;
}

void BuildPistol(GameObject& root) {
  BuildItemBody(root, GunSprite(20, 9, 3, {0.25f, 0.26f, 0.28f}), game::MaterialType::Metal, 1);
  WeaponBehaviour* gun = Firearm(root, 0.32f, 0.1f);
  MakeHoldable(root, GripOf(20, 3));
  gun->damage = {15, 25};
  gun->cooldown = 0.15f;
  gun->recoilForce = 3;
  gun->pushForce = 60;
  gun->lumbagoForce = 3;
  gun->audioClips = {ShotSound(1.2f, 615)};
}

void BuildShotgun(GameObject& root) {
  BuildItemBody(root, GunSprite(40, 9, 12, {0.3f, 0.27f, 0.24f}), game::MaterialType::Metal, 3);
  WeaponBehaviour* gun = Firearm(root, 0.63f, 0.1f);
  MakeHoldable(root, GripOf(40, 12));
  gun->damage = {6, 10};
  gun->bulletsCount = 8;
  gun->maxSpreadAngle = 8;
  gun->distance = 25;
  gun->cooldown = 0.7f;
  gun->recoilForce = 12;
  gun->pushForce = 50;
  gun->lumbagoChance = 0;
  gun->audioClips = {ShotSound(0.7f, 616)};
}

void BuildRifle(GameObject& root) {
  BuildItemBody(root, GunSprite(48, 9, 16, {0.22f, 0.25f, 0.2f}), game::MaterialType::Metal, 4);
  WeaponBehaviour* gun = Firearm(root, 0.76f, 0.1f);
  MakeHoldable(root, GripOf(48, 16));
  gun->damage = {35, 50};
  gun->distance = 80;
  gun->cooldown = 0.35f;
  gun->recoilForce = 10;
  gun->pushForce = 150;
  gun->lumbagoForce = 10;
  gun->criticalShot = true;
  gun->criticalChance = {5, 15};
  gun->audioClips = {ShotSound(0.9f, 617)};
}

// A pistol-sized toy that throws soft pellets: no bang, no ray, no recoil.
void BuildAirsoftGun(GameObject& root) {
  BuildItemBody(root, GunSprite(20, 9, 3, {0.15f, 0.15f, 0.15f}), game::MaterialType::Other, 0.6f);
  WeaponBehaviour* gun = Firearm(root, 0.32f, 0.1f);
  MakeHoldable(root, GripOf(20, 3));
  // Pellets leave from just past the muzzle, clear of the gun's own body.
  gun->barrel->SetLocalPosition({0.36f, 0.1f, 0});
  gun->ammoType = game::AmmoType::Airsoft;
  gun->airsoftBullet = Templates::Get(kAirsoftPellet);
  gun->cooldown = 0.12f;
}

}  // namespace

void RegisterFirearms() {
  RegisterWeaponEffects();
  Templates::Register(kPistol, BuildPistol);
  Templates::Register(kAirsoftGun, BuildAirsoftGun);
  Templates::Register(kShotgun, BuildShotgun);
  Templates::Register(kRifle, BuildRifle);
  using game::ItemCategory;
  AddCatalogueItem(kPistolId, kPistol, "A pistol. Each activation fires one round.", GunSprite(20, 9, 3, {0.25f, 0.26f, 0.28f}),
                   ItemCategory::Firearm);
  AddCatalogueItem(kShotgunId, kShotgun, "A shotgun: eight pellets in a spread.", GunSprite(40, 9, 12, {0.3f, 0.27f, 0.24f}),
                   ItemCategory::Firearm);
  AddCatalogueItem(kRifleId, kRifle, "A rifle whose rounds go through soft things.", GunSprite(48, 9, 16, {0.22f, 0.25f, 0.2f}),
                   ItemCategory::Firearm);
  AddCatalogueItem(kAirsoftGunId, kAirsoftGun, "A toy gun that throws plastic pellets; they sting a little.",
                   GunSprite(20, 9, 3, {0.15f, 0.15f, 0.15f}), ItemCategory::Firearm);
}

}  // namespace content
