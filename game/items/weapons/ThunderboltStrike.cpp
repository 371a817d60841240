/*
 * Drives a called strike as a chain of delayed steps. Interact starts it once and schedules the
 * smoke, the light and either the radio call or, for a flare, the burning out. CallStrike then
 * times the sound and Strike, which picks the kind of strike and schedules Finish to clean up
 * after fireTime. The strikes share SpawnOutsideCamera for their starting point and read the
 * signal's position when they need it, so a signal that has moved is hit where it is now.
 */
#include "game/items/weapons/ThunderboltStrike.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/BlastEffects.h"

namespace game {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kDegrees = 57.29578f;

// The result is in degrees, counted from the positive x axis: from (0, 0) to (1, 1) it is 45.
float AngleTo(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x) * kDegrees; }

// A lifetime curve keeps its value in different fields depending on its mode. With two constants
// both ends move, so the random spread between them stays as wide as it was.
void AddToLifetime(engine::MinMaxCurve& curve, float amount) {
  switch (curve.mode) {
    case engine::CurveMode::Constant: curve.constantMax += amount; break;
    case engine::CurveMode::TwoConstants:
      curve.constantMin += amount;
      curve.constantMax += amount;
      break;
    default: curve.curveMultiplier += amount; break;
  }
}

}  // namespace

// The last four names are also the strings that Interact passes to Invoke, so a rename has to
// cover both places.
void ThunderboltStrike::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ThunderboltStrike::Interact);
  t.Op("CallStrike", &ThunderboltStrike::CallStrike);
  t.Op("StartSmoke", &ThunderboltStrike::StartSmoke);
  t.Op("StartLight", &ThunderboltStrike::StartLight);
  t.Op("StopFlaring", &ThunderboltStrike::StopFlaring);
}

void ThunderboltStrike::Interact() {
  // The flag is not cleared again in this class, so a second use cannot schedule a second strike.
  if (isActivated) return;
  isActivated = true;
  float t = Random::Range(activationTime[0], activationTime[1]);
  if (airstrikeType == AirstrikeType::SignalFlare) Invoke("StopFlaring", fireTime);
  else Invoke("CallStrike", t);
  Invoke("StartSmoke", startSmokeAfter);
  // With the default of 0.25 seconds for the smoke, the light comes on at 0.375.
  Invoke("StartLight", 1.5f * startSmokeAfter);
}

void ThunderboltStrike::StartSmoke() {
  blast::PlaySound(popSound, transform()->position());
  if (!smokeParticles) return;
  smokeParticles->gameObject()->SetActive(true);
  smokeParticles->Play();
}

void ThunderboltStrike::StartLight() {
  if (fireLight) fireLight->SetActive(true);
}

void ThunderboltStrike::StopFlaring() {
  if (fireLight) fireLight->SetActive(false);
  if (smokeParticles) smokeParticles->Stop();
}

void ThunderboltStrike::CallStrike() {
  if (walkieTalkieSound) AudioManager::PlayOnManager(walkieTalkieSound);
  engine::Ref<ThunderboltStrike> self = this;
  // Both delays count from the radio call: by default the sound comes at 3 seconds and the strike
  // at 4, one second apart.
  engine::Tweens::DelayedCall(startSoundAfter, [self] {
    if (!self) return;
    Vec2 at = self->Target();
    blast::PlaySound(self->strikeSound, {at.x, at.y, -20});
  });
  engine::Tweens::DelayedCall(startFireAfter, [self] {
    if (self) self->Strike();
  });
}

void ThunderboltStrike::Strike() {
  // These stay null for a bomb, a bolt or a flare, and Finish then skips the plane's part of the
  // clean-up.
  Interactable* plane = nullptr;
  engine::GameObject* strike = nullptr;
  switch (airstrikeType) {
    case AirstrikeType::Lightning: LightningStrike(); break;
    case AirstrikeType::Bomb: BombStrike(); break;
    case AirstrikeType::Warthog: strike = WarthogStrike(plane); break;
    case AirstrikeType::SignalFlare: break;
  }
  if (smokeParticles) smokeParticles->Stop();
  engine::Ref<ThunderboltStrike> self = this;
  engine::Ref<engine::GameObject> strikeRef = strike;
  engine::Ref<Interactable> planeRef = plane;
  engine::Tweens::DelayedCall(fireTime, [self, strikeRef, planeRef] {
    if (self) self->Finish(strikeRef, planeRef);
  });
}

// The plane is activated a second time (its gun falls silent) and flies off for a second.
void ThunderboltStrike::Finish(engine::Ref<engine::GameObject> strike, engine::Ref<Interactable> interactable) {
  if (interactable) interactable->Interact();
  if (strike) engine::Object::Destroy(strike.get(), 1.0f);
  if (smokeParticles) {
    smokeParticles->Stop();
    // Taken off its parent with its world position kept, the smoke is not destroyed along with the
    // signal, and the puffs already in the air can fade out.
    smokeParticles->transform()->SetParent(nullptr, true);
  }
  engine::Object::Destroy(gameObject());
}

engine::GameObject* ThunderboltStrike::SpawnOutsideCamera(const engine::GameObject* prefab, Vec2 lookAt, float margin,
                                                          int& sign, engine::Transform* parent, float z,
                                                          bool checkObstacles) {
  engine::Camera* camera = engine::Camera::main();
  float top = camera ? camera->ViewportToWorldPoint({0.5f, 1, 0}).y : lookAt.y;
  sign = Random::Range(0, 2) == 0 ? -1 : 1;
  // The object starts as far to the side as it is above the target, so it comes in at 45 degrees.
  // With the target at (0, 0), the view's top at 10 and a margin of 50, it appears at (60, 60) or
  // (-60, 60).
  float h = top + margin - lookAt.y, y = top + margin;
  // A target higher than the usual starting height would give a negative h, so the height is then
  // measured from the target: for a target at 100 and a margin of 50, the start is at 150.
  if (h < 0.01f) {
    y = lookAt.y + std::max(margin, 0.5f);
    h = y - lookAt.y;
  }
  float x = lookAt.x + static_cast<float>(sign) * h;
  if (checkObstacles && IsInObstacles({x, y})) {
    // The caller gets the changed sign too, as the side is needed for the later angle and
    // direction.
    sign = -sign;
    x = lookAt.x + static_cast<float>(sign) * h;
  }
  if (!prefab) return nullptr;
  return engine::Instantiate(prefab, {x, y, z}, engine::Quaternion::identity(), parent);
}

// Fixed scenery: a solid collider without a physical object.
bool ThunderboltStrike::IsInObstacles(Vec2 position) {
  engine::Collider2D* c = engine::Physics2D::OverlapCircle(position, 0.5f, engine::Physics2D::AllLayers);
  return c && !c->isTrigger() && !c->GetComponent<PhysicalBehaviour>();
}

engine::GameObject* ThunderboltStrike::WarthogStrike(Interactable*& interactable) {
  int sign = 1;
  Vec2 target = Target();
  engine::GameObject* plane = SpawnOutsideCamera(strikePrefab.get(), target, kMargin, sign, nullptr, 0, false);
  if (!plane) return nullptr;
  Vec2 from(plane->transform()->position());
  float r1 = Random::Range(10.0f, 18.0f), r2 = Random::Range(-4.0f, 4.0f);
  // The sign makes the random 10 to 18 degrees steepen the dive from either side. From the upper
  // right the line to the target is at -135 degrees and becomes about -125 to -117; from the upper
  // left, -45 becomes about -55 to -63. The other term then adds up to 4 degrees either way.
  plane->transform()->SetEulerAngles({0, 0, AngleTo(from, target) + r2 + r1 * static_cast<float>(sign)});
  Vec3 end = plane->transform()->position();
  // The plane glides level toward the target's side while its nose points down: by default 15
  // units in 2 seconds.
  end.x -= static_cast<float>(sign) * fireDistance;
  engine::Tweens::Move(plane->transform(), end, fireTime);
  interactable = plane->GetComponent<Interactable>();
  if (interactable) interactable->Interact();
  return plane;
}

void ThunderboltStrike::BombStrike() {
  int sign = 1;
  Vec2 target = Target();
  engine::GameObject* bomb = SpawnOutsideCamera(strikePrefab.get(), target, kMargin, sign, nullptr, 0, true);
  if (!bomb) return;
  Vec2 from(bomb->transform()->position());
  bomb->transform()->SetEulerAngles({0, 0, AngleTo(from, target) * static_cast<float>(sign)});
  auto* rb = bomb->GetComponent<engine::Rigidbody2D>();
  if (!rb) return;
  // The bomb's aim strays up to 20 units sideways but at most half a unit in height.
  float dx = Random::Range(-20.0f, 20.0f), dy = Random::Range(-0.5f, 0.5f);
  Vec2 aim = target + Vec2{dx, dy} - from;
  rb->SetVelocity(aim.normalized() * 5 * rb->mass());
}

void ThunderboltStrike::LightningStrike() {
  int sign = 1;
  Vec2 target = Target();
  engine::GameObject* bolt = SpawnOutsideCamera(strikePrefab.get(), target, kMargin, sign, nullptr, 0, true);
  if (!bolt) return;
  Vec3 spawn = bolt->transform()->position();
  // Of the spawn point only the height is kept; the bolt is moved to stand straight above the
  // target.
  bolt->transform()->SetPosition({target.x, spawn.y, 0});
  bolt->transform()->SetRotation(strikePrefab->transform()->rotation());
  if (auto* particle = bolt->GetComponent<engine::ParticleSystem>())
    AddToLifetime(particle->main.startLifetime, (Vec2(bolt->transform()->position()) - target).magnitude() / 12);
}

}  // namespace game
