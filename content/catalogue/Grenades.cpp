#include "content/catalogue/Grenades.h"

#include <cmath>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/catalogue/ScreenDistortion.h"
#include "content/sounds/ImpactSynth.h"
#include "content/sprites/PropSprites.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/ScreenCopyUser.h"
#include "game/core/StunTrigger.h"
#include "game/items/weapons/FlashbangGrenadeBehaviour.h"
#include "game/items/weapons/GasCloudBehaviour.h"
#include "game/items/weapons/ImpulseGrenadeBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/NailGrenadeBehaviour.h"
#include "game/items/weapons/NuclearBombBehaviour.h"
#include "game/items/weapons/NuclearShockwaveBehaviour.h"
#include "game/items/weapons/ParticleGrenadeBehaviour.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/ShockWaveDistancePlayableAsset.h"
#include "game/masking/ShockWaveDistanceTrack.h"
#include "game/masking/ShockWaveShaderDriver.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kFlashbang = "Flashbang";
constexpr const char* kImpulseGrenade = "Impulse Grenade";
constexpr const char* kNailGrenade = "Nail Grenade";
constexpr const char* kSmokeGrenade = "Smoke Grenade";
constexpr const char* kNuclearBomb = "Nuclear Bomb";
constexpr const char* kNail = "Nail";
constexpr const char* kFlash = "Flash";
// The flashbang's own flash: the same light, and it stuns the player's view.
constexpr const char* kBlindingFlash = "Blinding Flash";
constexpr const char* kImpulseBurst = "Impulse Burst";
constexpr const char* kMushroom = "Mushroom Cloud";
constexpr const char* kShockwave = "Shockwave";

AudioClip::Ptr Bang(float low, float length, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{low, 1.0f, length * 0.3f}, {low * 1.6f, 0.5f, length * 0.2f}};
  r.noiseAmplitude = 1.0f;
  r.noiseDecay = length * 0.3f;
  r.noiseDarkness = 0.85f;
  r.length = length;
  return ImpactSynth::Render("bang", r, seed);
}

AudioClip::Ptr Tick() {
  ImpactSynth::Recipe r;
  r.partials = {{2400, 0.5f, 0.02f}};
  r.noiseAmplitude = 0.3f;
  r.noiseDecay = 0.01f;
  r.length = 0.1f;
  return ImpactSynth::Render("tick", r, 702);
}

// A can-shaped grenade with a lever on top in `body`, banded in `band`.
std::shared_ptr<Sprite> CanSprite(Color body, Color band) {
  return PaintItemSprite(12, 20, [=](int x, int y) -> Color {
    if (y >= 17) return x >= 3 && x <= 8 ? Color{0.6f, 0.6f, 0.58f} : Color::clear();
    if (y >= 15) return x >= 1 && x <= 10 ? Color{0.4f, 0.4f, 0.42f} : Color::clear();
    bool stripe = y == 4 || y == 11;
    return Painter::Shade(stripe ? band : body, 0.8f + 0.04f * (x < 6 ? x : 11 - x));
  });
}

std::shared_ptr<Sprite> NailGrenadeSprite() {
  return PaintItemSprite(14, 16, [](int x, int y) -> Color {
    float dx = x - 6.5f, dy = y - 6.5f;
    if (y >= 13) return x >= 5 && x <= 8 ? Color{0.55f, 0.55f, 0.5f} : Color::clear();
    if (dx * dx + dy * dy > 42) return Color::clear();
    bool stud = (x + y) % 3 == 0;
    return Painter::Shade(stud ? Color{0.7f, 0.7f, 0.72f} : Color{0.3f, 0.3f, 0.33f}, 0.9f);
  });
}

std::shared_ptr<Sprite> NuclearBombSprite() {
  return PaintItemSprite(56, 22, [](int x, int y) -> Color {
    float dx = (x - 24) / 24.0f, dy = (y - 10.5f) / 10.0f;
    bool fins = x >= 46 && std::fabs(y - 10.5f) <= (x - 44) * 0.9f;
    if (!fins && dx * dx + dy * dy > 1) return Color::clear();
    bool stripe = x >= 34 && x <= 36;
    return Painter::Shade(stripe ? Color{0.9f, 0.75f, 0.1f} : Color{0.32f, 0.36f, 0.3f}, 0.75f + 0.025f * y);
  });
}

std::shared_ptr<Sprite> NailSprite() {
  return PaintItemSprite(10, 2, [](int x, int) -> Color {
    return Painter::Shade({0.65f, 0.65f, 0.68f}, x == 0 ? 0.7f : 1.0f);
  });
}

// A picture drawn hundreds of times its size: sampled smoothly, so its soft falloff is not
// cut into blocks of texels.
std::shared_ptr<Sprite> Smooth(std::shared_ptr<Sprite> sprite) {
  if (sprite && sprite->texture()) sprite->texture()->SetFilterMode(FilterMode::Bilinear);
  return sprite;
}

// A soft ring, bright at its rim, for the shockwave to scale up.
std::shared_ptr<Sprite> RingSprite() {
  return Smooth(PaintItemSprite(64, 64, [](int x, int y) -> Color {
    float r = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
    if (r > 1) return Color::clear();
    float rim = std::exp(-std::pow((r - 0.93f) / 0.05f, 2.0f));
    return {1.0f, 0.95f, 0.85f, rim};
  }));
}

// A burst of soft discs that fade as they die: a blast glows out from its point and goes
// without a square of light or a hard line where it stops.
ParticleSystem* Burst(GameObject& root, int count, float speed, float size, float lifetime, Color from, Color to) {
  auto* p = root.AddComponent<ParticleSystem>();
  p->main.loop = false;
  p->main.duration = 0.1f;
  p->main.startLifetime = lifetime;
  p->main.startSpeed = speed;
  p->main.startSize = size;
  p->main.startColor = MinMaxGradient(from, to);
  p->main.stopAction = ParticleStopAction::Destroy;
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts.push_back({0, static_cast<float>(count)});
  p->shape.shapeType = ParticleShapeType::Circle;
  p->shape.radius = 0.1f;
  p->sortingOrder = 20;
  p->SetSharedMaterial(GlowParticleMaterial());
  p->textureSheetAnimation.enabled = true;
  p->textureSheetAnimation.mode = TextureSheetMode::Sprites;
  p->textureSheetAnimation.AddSprite(LampGlowSprite());
  Gradient fade;
  fade.SetKeys({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 1.0f}});
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color = MinMaxGradient(fade);
  return p;
}

void BuildFlash(GameObject& root) { Burst(root, 50, 9, 0.6f, 0.25f, Color::white(), Color{1.0f, 1.0f, 0.8f}); }

void BuildImpulseBurst(GameObject& root) {
  Burst(root, 40, 10, 0.3f, 0.3f, Color{0.5f, 0.8f, 1.0f}, Color{0.2f, 0.4f, 1.0f});
}

// A fireball that fills out from the blast point as it rises, lit for its first second by a
// white flash over the view, brightest at the blast, that dies away.
void BuildMushroom(GameObject& root) {
  ParticleSystem* fire = Burst(root, 300, 6, 2.5f, 3.0f, Color{1.0f, 0.7f, 0.3f}, Color{0.6f, 0.2f, 0.05f});
  fire->main.startSpeed = MinMaxCurve(1.0f, 6.0f);
  fire->main.gravityModifier = -0.3f;
  fire->shape.radius = 2;
  ParticleSystem* flash = Burst(*GameObject::Create("Flash", root.transform()), 1, 0, 40, 1.0f, Color{1.0f, 0.97f, 0.9f},
                                Color{1.0f, 0.97f, 0.9f});
  flash->textureSheetAnimation.sprites.clear();
  flash->textureSheetAnimation.AddSprite(SoftDiscSprite());
  flash->shape.radius = 0;
  flash->sortingOrder = 21;
}

// Seconds the screen ring takes to sweep out past the edges of the view.
constexpr double kScreenRingSeconds = 1.6;
// Local size of the quad the ring is drawn on: wider than any view of the blast, as the
// ring shader draws in screen space wherever the quad covers.
constexpr float kScreenRingCover = 80.0f;

// The screen ring's timeline, shared by every blast: one clip growing the ring from the
// blast point to twice the view's height.
std::shared_ptr<engine::TimelineAsset> ScreenRingTimeline(std::shared_ptr<game::ShockWaveDistanceTrack>* track) {
  static std::shared_ptr<game::ShockWaveDistanceTrack> wave;
  static const std::shared_ptr<engine::TimelineAsset> timeline = [] {
    auto made = std::make_shared<engine::TimelineAsset>();
    made->name = "Shockwave Ring";
    wave = made->AddTrack<game::ShockWaveDistanceTrack>("Wave");
    game::ShockWaveDistancePlayableAsset grow;
    grow.startValue = 0.0f;
    engine::TimelineClip clip;
    clip.duration = kScreenRingSeconds;
    clip.behaviour = grow.CreatePlayable();
    wave->AddClip(clip);
    return made;
  }();
  *track = wave;
  return timeline;
}

std::shared_ptr<engine::Material> ScreenRingMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    game::MaskMaterialHandler::RegisterShaders();
    return engine::Material::Create(game::ShockWaveShaderDriver::kShaderName);
  }();
  return material;
}

// A bright ring that sweeps across the screen from the blast, played by its own timeline
// as the blast appears.
void AddScreenRing(GameObject& root) {
  InstallScreenDistortion();
  GameObject* ring = GameObject::Create("Screen Ring", root.transform());
  ring->transform()->SetLocalScale({kScreenRingCover, kScreenRingCover, 1});
  auto* look = ring->AddComponent<SpriteRenderer>();
  look->sprite = PaintItemSprite(4, 4, [](int, int) { return Color{1.0f, 0.97f, 0.9f, 0.7f}; });
  look->SetSharedMaterial(ScreenRingMaterial());
  look->sortingOrder = 31;
  auto* driver = ring->AddComponent<game::ShockWaveShaderDriver>();
  driver->SetTargetRenderer(look);
  driver->SetRingSpawnTarget(root.transform());
  driver->SetWaveDistanceFromCenter(-1.0f);
  auto* director = ring->AddComponent<engine::PlayableDirector>();
  std::shared_ptr<game::ShockWaveDistanceTrack> track;
  director->playableAsset = ScreenRingTimeline(&track);
  director->SetGenericBinding(track.get(), driver);
  // While the ring is out the camera draws through the screen copy that bends the
  // picture under it.
  ring->AddComponent<game::ScreenCopyUser>();
}

void BuildShockwave(GameObject& root) {
  auto* look = root.AddComponent<SpriteRenderer>();
  look->sprite = RingSprite();
  look->color = {1, 1, 1, 0.5f};
  look->sortingOrder = 30;
  // The sprite is two units across; the trigger follows its rim as the ring scales.
  auto* trigger = root.AddComponent<CircleCollider2D>();
  trigger->SetRadius(1);
  trigger->SetIsTrigger(true);
  root.AddComponent<game::NuclearShockwaveBehaviour>()->spriteRenderer = look;
  AddScreenRing(root);
}

// A slow green puff that lingers and then removes itself.
void BuildGasCloud(GameObject& root) {
  ParticleSystem* gas = Burst(root, 30, 0.4f, 1.2f, 4.0f, Color{0.55f, 0.75f, 0.2f, 0.5f}, Color{0.4f, 0.6f, 0.15f, 0.4f});
  // A cloud that hides what is behind it rather than lighting it: blended, not glowing. A
  // system without a material is not drawn at all.
  gas->SetSharedMaterial(LineRenderer::defaultMaterial());
  gas->shape.radius = 0.8f;
  root.AddComponent<game::GasCloudBehaviour>()->knockoutTime = {6, 12};
}

void BuildFlashbang(GameObject& root) {
  BuildItemBody(root, CanSprite({0.3f, 0.33f, 0.36f}, {0.85f, 0.85f, 0.8f}), game::MaterialType::Metal, 0.5f);
  auto* flash = root.AddComponent<game::FlashbangGrenadeBehaviour>();
  flash->particle = Templates::Get(kBlindingFlash);
  flash->explosionSound = Bang(160, 0.8f, 701);
  flash->knockoutTime = {4, 8};
  for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) flash->colliders.push_back(c);
  BindActivation(root, flash);
  MakeHoldable(root);
}

void BuildImpulseGrenade(GameObject& root) {
  BuildItemBody(root, CanSprite({0.15f, 0.25f, 0.45f}, {0.4f, 0.8f, 1.0f}), game::MaterialType::Metal, 0.5f);
  auto* impulse = root.AddComponent<game::ImpulseGrenadeBehaviour>();
  impulse->force = 30;
  impulse->explosionPrefab = Templates::Get(kImpulseBurst);
  impulse->explosionSound = Bang(90, 0.7f, 702);
  impulse->tickSound = Tick();
  impulse->audioSource = root.GetComponent<AudioSource>();
  GameObject* light = GameObject::Create("Indicator", root.transform());
  light->transform()->SetLocalPosition({0, 0.2f, 0});
  auto* dot = light->AddComponent<SpriteRenderer>();
  dot->sprite = PaintItemSprite(3, 3, [](int, int) { return Color{0.4f, 0.9f, 1.0f}; });
  dot->sortingOrder = 1;
  light->SetActive(false);
  impulse->indicator = light;
  BindActivation(root, impulse);
  MakeHoldable(root);
}

// The nail carries its catalogue id, so a sprayed copy is saved and rebuilt like one
// spawned from the menu.
void BuildNail(GameObject& root) {
  BuildItemBody(root, NailSprite(), game::MaterialType::Metal, 0.03f);
  if (auto* body = root.GetComponent<game::PhysicalBehaviour>()) body->itemID = kNailId;
}

void BuildNailGrenade(GameObject& root) {
  BuildItemBody(root, NailGrenadeSprite(), game::MaterialType::Metal, 0.6f);
  auto* grenade = root.AddComponent<game::NailGrenadeBehaviour>();
  grenade->nail = Templates::Get(kNail);
  grenade->nailsCount = 16;
  grenade->force = {0.4f, 0.9f};
  grenade->timeToExplosion = 3;
  grenade->particlePrefab = Templates::Get(kFlash);
  grenade->explosionSound = Bang(120, 0.6f, 703);
  grenade->activationSound = Tick();
  GameObject* pin = GameObject::Create("Indicator", root.transform());
  pin->transform()->SetLocalPosition({0.1f, 0.22f, 0});
  pin->AddComponent<SpriteRenderer>()->sprite = PaintItemSprite(2, 2, [](int, int) { return Color{0.9f, 0.2f, 0.1f}; });
  pin->SetActive(false);
  grenade->indicator = pin->transform();
  BindActivation(root, grenade, "Activate");
  MakeHoldable(root);
}

// A grenade that emits `colour` for a while and then dissolves.
void BuildEmitter(GameObject& root, Color body, Color colour, float time) {
  BuildItemBody(root, CanSprite(body, colour), game::MaterialType::Metal, 0.5f);
  auto* grenade = root.AddComponent<game::ParticleGrenadeBehaviour>();
  GameObject* outlet = GameObject::Create("Smoke", root.transform());
  auto* smoke = outlet->AddComponent<ParticleSystem>();
  smoke->main.playOnAwake = false;
  smoke->main.startLifetime = 3.0f;
  smoke->main.startSpeed = 1.2f;
  smoke->main.startSize = 1.4f;
  smoke->main.startColor = MinMaxGradient(colour, Color{colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, colour.a});
  smoke->main.gravityModifier = -0.05f;
  smoke->main.simulationSpace = ParticleSimulationSpace::World;
  smoke->main.stopAction = ParticleStopAction::Destroy;
  smoke->emission.rateOverTime = 25.0f;
  smoke->shape.angle = 30;
  smoke->sortingOrder = 15;
  grenade->particle = AsDust(smoke);
  grenade->particleTime = time;
  grenade->spriteRenderer = root.GetComponent<SpriteRenderer>();
  grenade->dissolveMaterial = BurnMaterial();
  grenade->dissolveForce = 0.5f;
  BindActivation(root, grenade);
  MakeHoldable(root);
}

void BuildSmokeGrenade(GameObject& root) { BuildEmitter(root, {0.35f, 0.4f, 0.3f}, {0.75f, 0.75f, 0.75f, 0.6f}, 8); }

void BuildNuclearBomb(GameObject& root) {
  BuildItemBody(root, NuclearBombSprite(), game::MaterialType::Metal, 40);
  auto* nuke = root.AddComponent<game::NuclearBombBehaviour>();
  nuke->timeToExplosion = 5;
  nuke->shockwavePrefab = Templates::Get(kShockwave);
  nuke->particle = Templates::Get(kMushroom);
  nuke->explosionSound = Bang(40, 3.0f, 706);
  for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) nuke->colliders.push_back(c);
  BindActivation(root, nuke);
}

}  // namespace

void RegisterGrenades() {
  RegisterPropEffects();
  Templates::Register(kFlash, BuildFlash);
  Templates::Register(kBlindingFlash, [](GameObject& root) {
    BuildFlash(root);
    auto* stun = root.AddComponent<game::StunTrigger>();
    stun->duration = 3.0f;
    stun->vignetteIntensity = 0.6f;
  });
  Templates::Register(kImpulseBurst, BuildImpulseBurst);
  Templates::Register(kMushroom, BuildMushroom);
  Templates::Register(kShockwave, BuildShockwave);
  Templates::Register(kGasCloud, BuildGasCloud);
  Templates::Register(kNail, BuildNail);
  Templates::Register(kFlashbang, BuildFlashbang);
  Templates::Register(kImpulseGrenade, BuildImpulseGrenade);
  Templates::Register(kNailGrenade, BuildNailGrenade);
  Templates::Register(kSmokeGrenade, BuildSmokeGrenade);
  Templates::Register(kNuclearBomb, BuildNuclearBomb);
  auto add = [](int32_t id, const char* name, const std::string& text, std::shared_ptr<Sprite> icon) {
    AddCatalogueItem(id, name, text, std::move(icon), game::ItemCategory::Pyrotechnic);
  };
  add(kFlashbangId, kFlashbang, "Stuns and throws back everyone who sees it go off, two and a half seconds after activation.",
      CanSprite({0.3f, 0.33f, 0.36f}, {0.85f, 0.85f, 0.8f}));
  add(kImpulseGrenadeId, kImpulseGrenade, "Pushes everything around it away, hardest up close; its light blinks faster as it counts down.",
      CanSprite({0.15f, 0.25f, 0.45f}, {0.4f, 0.8f, 1.0f}));
  add(kNailGrenadeId, kNailGrenade, "Sprays a handful of nails three seconds after activation.", NailGrenadeSprite());
  add(kNailId, kNail, "A long steel nail, the kind the nail grenade sprays.", NailSprite());
  add(kSmokeGrenadeId, kSmokeGrenade, "Pours out grey smoke for a while, then dissolves.",
      CanSprite({0.35f, 0.4f, 0.3f}, {0.75f, 0.75f, 0.75f, 0.6f}));
  add(kNuclearBombId, kNuclearBomb, "The biggest bang: a shockwave that sweeps the whole map clear, five seconds after activation.",
      NuclearBombSprite());
}

}  // namespace content
