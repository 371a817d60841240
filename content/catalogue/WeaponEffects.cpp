#include "content/catalogue/WeaponEffects.h"

#include <memory>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AirsoftBullet.h"
#include "game/core/GlobalVars.h"
#include "game/core/ParticleParentDestroy.h"
#include "game/items/devices/FireTrigger.h"
#include "game/items/weapons/WeaponBehaviour.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kTracer = "Tracer";
constexpr const char* kBulletShell = "Bullet Shell";
constexpr const char* kRicochetSpark = "Ricochet Spark";
constexpr const char* kIncendiaryBurst = "Incendiary Burst";
constexpr float kPixelsPerUnit = 32.0f;
// Drawn over the guns and the bodies that hold them.
constexpr int kEffectOrder = 30;

const Color kBrass{0.85f, 0.68f, 0.25f, 1};

void BuildTracer(GameObject& root) {
  auto* streak = root.AddComponent<SpriteRenderer>();
  streak->sprite = FlatSprite(4, 4, {1.0f, 0.9f, 0.45f, 1});
  streak->color = {3, 2.6f, 1.2f, 1};  // bright enough to bloom
  streak->sortingOrder = kEffectOrder;
}

// A spent case: a light body that tumbles off the gun, falls and fades away.
void BuildBulletShell(GameObject& root) {
  auto* look = root.AddComponent<SpriteRenderer>();
  look->sprite = PaintItemSprite(4, 2, [](int x, int) -> Color { return Painter::Shade(kBrass, x == 3 ? 0.7f : 1.0f); });
  look->sortingOrder = 2;
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(0.01f);
  root.AddComponent<BoxCollider2D>()->SetSize({4 / kPixelsPerUnit, 2 / kPixelsPerUnit});
}

void BuildRicochetSpark(GameObject& root) {
  ParticleSystem* sparks = AsSparks(OneShotBurst(root, 10, {1.0f, 0.85f, 0.4f, 1}));
  sparks->main.startLifetime = MinMaxCurve(0.1f, 0.25f);
  sparks->main.startSpeed = MinMaxCurve(2.0f, 5.0f);
  sparks->main.startSize = MinMaxCurve(0.02f, 0.05f);
  sparks->shape.angle = 40;  // a cone about the surface normal
  sparks->sortingOrder = kEffectOrder;
}

// A spray of burning fragments where an incendiary round lands; whatever flammable thing
// they touch, inside their small reach, catches. The reach is the burst's root and the
// fragments a child of it: when they have burnt out their system removes itself and takes
// the root with it, so nothing catches fire there once the embers are gone.
void BuildIncendiaryBurst(GameObject& root) {
  GameObject* spray = GameObject::Create("Embers", root.transform());
  spray->AddComponent<game::ParticleParentDestroy>();
  ParticleSystem* embers = AsSparks(OneShotBurst(*spray, 16, {1.0f, 0.55f, 0.15f, 1}));
  embers->main.startLifetime = MinMaxCurve(0.2f, 0.45f);
  embers->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
  embers->main.startSize = MinMaxCurve(0.04f, 0.09f);
  embers->shape.shapeType = ParticleShapeType::Circle;
  embers->shape.radius = 0.05f;
  embers->sortingOrder = kEffectOrder;
  auto* reach = root.AddComponent<CircleCollider2D>();
  reach->SetRadius(0.3f);
  reach->SetIsTrigger(true);
  root.AddComponent<game::FireTrigger>();
}

void BuildAirsoftPellet(GameObject& root) {
  auto* look = root.AddComponent<SpriteRenderer>();
  look->sprite = PaintItemSprite(3, 3, [](int x, int y) -> Color {
    return x == 1 || y == 1 ? Color{1.0f, 0.95f, 0.3f, 1} : Color{0.9f, 0.85f, 0.25f, 0.6f};
  });
  look->sortingOrder = kEffectOrder;
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(0.01f);
  body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  root.AddComponent<CircleCollider2D>()->SetRadius(1.5f / kPixelsPerUnit);
  auto* pellet = root.AddComponent<game::AirsoftBullet>();
  // One step's push of this force gives the 0.01 kg pellet about 40 m/s.
  pellet->speed = 20;
  pellet->woundRadius = {{0.6f, 0.6f}};
  pellet->damage = 0.5f;
}

// The case leaves a moment after the shot, as the slide comes back.
std::shared_ptr<AnimatorController> ShotController() {
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  auto shoot = std::make_shared<AnimationClip>();
  shoot->name = "Shoot";
  shoot->length = 0.08f;
  shoot->AddEvent({0.03f, "PlaySleeveParticle", {}});
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Shoot", AnimatorParameterType::Trigger);
  int rest = c->AddState("Idle", idle), fire = c->AddState("Shoot", shoot);
  c->AddTransition(rest, fire).When(AnimatorConditionMode::If, "Shoot");
  c->AddTransition(fire, rest).ExitTime(1.0f);
  return c;
}

AudioClip::Ptr SilencedShot(float pitch, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{140 * pitch, 0.35f, 0.04f}};
  r.noiseAmplitude = 0.5f;
  r.noiseDecay = 0.05f;
  r.noiseDarkness = 0.85f;
  r.length = 0.3f;
  return ImpactSynth::Render("silenced shot", r, seed);
}

AudioClip::Ptr EmptyClick() {
  ImpactSynth::Recipe r;
  r.partials = {{2400, 0.5f, 0.006f}, {1300, 0.3f, 0.01f}};
  r.noiseAmplitude = 0.3f;
  r.noiseDecay = 0.004f;
  r.length = 0.08f;
  return ImpactSynth::Render("empty shot", r, 1713);
}

}  // namespace

void RegisterWeaponEffects() {
  Templates::Register(kTracer, BuildTracer);
  Templates::Register(kBulletShell, BuildBulletShell);
  Templates::Register(kRicochetSpark, BuildRicochetSpark);
  Templates::Register(kAirsoftPellet, BuildAirsoftPellet);
  Templates::Register(kIncendiaryBurst, BuildIncendiaryBurst);
}

void DressFirearm(GameObject& root, game::WeaponBehaviour& gun, Vec2 ejectAt) {
  gun.tracerPrefab = Templates::Get(kTracer);
  gun.incendiaryPrefab = Templates::Get(kIncendiaryBurst);
  gun.ricochetSparkPrefab = Templates::Get(kRicochetSpark);
  gun.shellPrefab = Templates::Get(kBulletShell);
  gun.usePhysicalShells = true;
  ParticleSystem* brass = AsChips(BurstParticles(root, "Sleeve", 1, kBrass));
  brass->transform()->SetLocalPosition({ejectAt.x, ejectAt.y, 0});
  brass->main.startSize = MinMaxCurve(0.06f, 0.08f);
  gun.sleeveParticle = brass;
  gun.shellEjectPoint = brass->transform();
  auto* animator = root.AddComponent<Animator>();
  animator->controller = ShotController();
  gun.animator = animator;
}

void FillWeaponSounds(game::GlobalVars& vars) {
  vars.silencedGunSounds = {SilencedShot(1.0f, 1711), SilencedShot(1.1f, 1712)};
  vars.weaponEmptyShotSound = EmptyClick();
}

}  // namespace content
