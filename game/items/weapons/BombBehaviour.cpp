/*
 * Takes a bomb from its activation to the end of its blast. A countdown, a fixed fuse, a hard
 * impact or an instant start all lead to Explosive, which gathers the colliders in range and sends
 * a ray towards each physical body. HandleHit deals push, damage and wounds, and calls
 * PassThrough, which may call it again for a body behind a soft obstacle. Triggers switched off to
 * clear the way for rays are listed in disabledTriggers until CloseBlast restores them.
 */
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/BlastEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/AudioManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/HitParticle.h"
#include "game/core/IDamageable.h"
#include "game/core/LumbagableObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ShakeManager.h"
#include "game/core/Utility.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/masking/Mask.h"

namespace game {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

// How far behind an obstacle a passed blast looks for the next body.
constexpr float kPassReach = 900;

// A percent roll: a whole number from 0 to 100 that succeeds when at most the chance.
bool PercentRoll(int chance) { return Random::RangeInclusive(0, 100) <= chance; }

// A physical object finds its bomb through core's hook.
[[maybe_unused]] const bool kBombFinderFilled = [] {
  PhysicalBehaviour::BombFinder() = [](PhysicalBehaviour& pb) -> engine::Ref<BombBehaviour> {
    return pb.GetComponent<BombBehaviour>();
  };
  return true;
}();

}  // namespace

void BombBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &BombBehaviour::Interact);
  t.Op("Explosive", &BombBehaviour::Explosive);
  t.Op("UpdateTimerValue", &BombBehaviour::UpdateTimerValue);
}

// Works before Start has cached tr, as Interact or a collision may come first.
Vec3 BombBehaviour::position() const { return tr ? tr->position() : transform()->position(); }

void BombBehaviour::Start() {
  tr = transform();
  armedAt = engine::Time::time() + Random::Range(collisionArmTime.x, collisionArmTime.y);
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (isTimer) UpdateTimerValue();
  if (instantExplosion) {
    Explosive();
    // The blast may have removed or switched off this object; only a bomb that survives goes on
    // with its setup.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  }
  GetCollider();
}

void BombBehaviour::GetCollider() {
  if (!hasCollider) return;
  if (auto* own = GetComponent<engine::Collider2D>()) thisCollider = own;
}

void BombBehaviour::UpdateTimerValue() {
  // A parameter of 89.6 becomes 90 seconds and shows as 1:30. Without a parameter the stored
  // timerValue stands.
  if (parameterBehaviour) timerValue = engine::Mathf::RoundToInt(parameterBehaviour->_float);
  UpdateTimerDisplay();
}

// Whole minutes, a colon and two-digit seconds.
void BombBehaviour::UpdateTimerDisplay() {
  if (!timerText) return;
  // The remainder takes the sign of timerValue, so abs keeps a second minus out of the text: -65
  // shows as -1:05.
  int minutes = timerValue / 60, seconds = std::abs(timerValue % 60);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
  timerText->text = text;
}

void BombBehaviour::Interact() {
  // One activation is enough: a second press or a chain reaction must not start another fuse.
  if (isInteracted) return;
  isInteracted = true;
  // A charge restored already counting down is set off before its Start has read the timer.
  if (isTimer) UpdateTimerValue();
  StartCoroutine(isTimer ? StartTimer() : ExplosionTimer());
}

engine::Routine BombBehaviour::StartTimer() {
  // Waits one second per unit; a value of 0 or less explodes without any wait.
  while (timerValue > 0) {
    co_await engine::wait::Seconds(1);
    --timerValue;
    UpdateTimerDisplay();
  }
  Explosive();
}

engine::Routine BombBehaviour::ExplosionTimer() {
  co_await engine::wait::Seconds(explosionTime);
  Explosive();
}

engine::Routine BombBehaviour::DelayedExplosion(float delay) {
  co_await engine::wait::Seconds(delay);
  Explosive();
}

// An early impact explodes the bomb exactly when it becomes armed, and blocks a later
// activation.
void BombBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!detonateByCollision) return;
  if (Utility::Impulse(collision.contacts) <= collisionDetonateThreshold) return;
  float now = engine::Time::time();
  if (now >= armedAt) {
    Explosive();
  } else if (!isInteracted) {
    isInteracted = true;
    // A bomb that arms at 12 and is struck at 11.5 goes off 0.5 seconds later.
    StartCoroutine(DelayedExplosion(armedAt - now));
  }
}

void BombBehaviour::Explosive() {
  if (!tr) tr = transform();
  Vec3 at = position();
  if (ShakeManager::Instance) ShakeManager::Instance->Shake(shakeIntensity, shakeDuration, true, Vec2(at));
  bool submerged = physicalBehaviour && physicalBehaviour->isSumberged;
  if (hasCollider && !thisCollider) GetCollider();
  std::vector<engine::Collider2D*> colliders =
      engine::Physics2D::OverlapCircleAll(at, explosionRadius, engine::Physics2D::AllLayers);
  Scorch(at);
  if ((!randomSound || Random::Range(0, 2) == 0) && explosionSound)
    AudioManager::SpawnSource(at, explosionSound, 0, soundMinDistance, 1);
  // The bomb's own colliders go off before any ray is cast, since rays start at its centre and
  // could hit the bomb itself.
  if (dragTrigger) dragTrigger->SetEnabled(false);
  if (thisCollider) thisCollider->SetEnabled(false);
  try {
    ApplyExplosion(colliders, submerged);
  } catch (...) {
    // A hit or an onExplode listener may throw. The blast is closed first, so that the disabled
    // triggers come back, and then the exception goes on to the caller.
    CloseBlast();
    throw;
  }
  CloseBlast();
}

void BombBehaviour::Scorch(Vec2 at) { blast::Scorch(decal.get(), at, decalRadius); }

// Must run after the last ray: triggers restored earlier would block the hits still to come. The
// entries are Refs, because the blast may have destroyed some of them.
void BombBehaviour::CloseBlast() {
  for (auto& c : disabledTriggers)
    if (c) c->SetEnabled(true);
  disabledTriggers.clear();
  if (!destroyOnExplosion) return;
  if (physicalBehaviour) physicalBehaviour->Destroy();
  else engine::Object::Destroy(gameObject());
}

void BombBehaviour::SpawnBlastParticle(bool submerged) {
  if (!particle) return;
  // Under water the ordinary effect serves when no underwater one is set.
  engine::GameObject* effect = submerged && underwaterParticle ? underwaterParticle.get() : particle.get();
  blast::SpawnActive(effect, position(), effect->transform()->rotation());
}

void BombBehaviour::ApplyExplosion(const std::vector<engine::Collider2D*>& colliders, bool submerged) {
  SpawnBlastParticle(submerged);
  // A body with several colliders in range appears once for each of them, and so is hit that many
  // times.
  std::vector<engine::Ref<engine::Collider2D>> hits(colliders.begin(), colliders.end());
  for (auto& c : hits) {
    if (!c) continue;  // an earlier hit of this blast may have removed it
    engine::GameObject* object = c->gameObject();
    if (auto* body = object->GetComponent<PhysicalBehaviour>()) HitPhysical(body);
    else HitOther(object);
  }
  onExplode.Invoke();
}

void BombBehaviour::HitPhysical(PhysicalBehaviour* body) {
  Vec3 direction = body->transform()->position() - position();
  float distance = direction.magnitude();
  // The first collider on the way to the body decides. If it belongs to the body, the body takes
  // the hit; if not, it shields the body unless PassThrough lets the blast on.
  engine::RaycastHit2D hit = RayHit(position(), direction, distance);
  HandleHit(hit, hit ? hit.collider->transform() : nullptr, body, direction, distance);
}

// Handles objects without a PhysicalBehaviour. A damageable one is given the centre and radius
// instead of an amount; otherwise a HitParticle may react, with a damage roll that distance does
// not reduce.
void BombBehaviour::HitOther(engine::GameObject* object) {
  if (auto* target = object->GetComponent<IDamageable>()) {
    target->TakeDamage(position(), explosionRadius);
    return;
  }
  auto* reaction = object->GetComponent<HitParticle>();
  if (!reaction || !reaction->reactOnExplosion) return;
  Vec3 at = object->transform()->position();
  if (reaction->particle)
    engine::Instantiate(reaction->particle.get(), at, engine::Quaternion::LookRotation(at, {0, 1, 0}));
  reaction->onHit.Invoke(Random::Range(damage[0], damage[1]));
}

// One ray, `distance` + 2 long, against the default ray layers with triggers included.
engine::RaycastHit2D BombBehaviour::RayHit(Vec2 origin, Vec2 direction, float distance) const {
  engine::ContactFilter2D filter;
  filter.SetLayerMask(engine::Physics2D::DefaultRaycastLayers);
  filter.useTriggers = true;
  // The extra 2 units reach colliders lying a little beyond the body's position, and give the ray
  // some length even at distance 0.
  return engine::Physics2D::Raycast(origin, direction.normalized(), filter, distance + 2);
}

// When the ray met a trigger or a collider on kOutOfCollisionLayer, switches it off for the rest
// of the blast and casts once more, so that push and wounds land on what lies behind. It replaces
// the caller's hit, which may be empty afterwards.
void BombBehaviour::CheckHitTriggers(engine::RaycastHit2D& hit, Vec3 direction, float distance) {
  engine::Collider2D* c = hit.collider;
  if (!c->isTrigger() && c->gameObject()->layer() != kOutOfCollisionLayer) return;
  c->SetEnabled(false);
  disabledTriggers.push_back(c);
  // The body stays the one being hit; an empty ray leaves the origin and a zero normal.
  hit = RayHit(position(), direction, distance);
}

void BombBehaviour::HandleHit(engine::RaycastHit2D hit, engine::Transform* hitTransform, PhysicalBehaviour* body,
                              Vec3 direction, float distance) {
  if (!hit) return;
  // Only a body the ray reached is hurt; for an obstacle in the way, just the PassThrough step
  // below applies.
  if (hitTransform == body->transform()) {
    CheckHitTriggers(hit, direction, distance);
    float force = explosionForce;
    // With a force of 10 and a multiplier of 3, a body within criticalDistance is pushed with 30.
    // A multiplier of 1 or less changes nothing.
    if (body->nearExplosiveMultiplier > 1 && distance <= criticalDistance) force *= body->nearExplosiveMultiplier;
    PushBody(body, direction, hit.point, force);
    // Damage falls with distance: a roll of 20 gives 15 at distance 4 and 120 at distance 0.5.
    int roll = Random::RangeInclusive(damage[0], damage[1]);
    // A body at the very centre takes the most any distance gives, not an infinite hit.
    float amount = static_cast<float>(roll) * 3.0f / std::max(distance, 1e-3f);
    // The coroutine is started on the target, because this bomb may be destroyed before the 0.05
    // seconds are over.
    if (body->destruction)
      body->destruction->StartCoroutine(
          body->destruction->DamageByTimer(amount * body->destruction->explosionDamageMultiplier, 0.05f));
    HurtLivingPart(body, hit, amount);
    // The other bomb gets a short fuse instead of exploding inside this call, so chained blasts do
    // not nest. With isTimer cleared, Interact picks that fuse; a bomb already activated ignores
    // the call.
    if (auto* other = body->GetComponent<BombBehaviour>(); other && other != this && other->chainReaction) {
      other->isTimer = false;
      other->explosionTime = 0.1f;
      other->Interact();
    }
    // The test for a positive chance is needed, since a roll of 0 would succeed even at chance 0.
    if (chanceToTearPart > 0 && PercentRoll(chanceToTearPart)) {
      auto* part = body->GetComponent<LivingPart>();
      if (part && part->connectedJoint && !(body->living && body->living->isImmortal))
        part->connectedJoint->SetBreakForce(0);
    }
  }
  // This also runs for the body just hit, so a soft body can let the blast through to the next
  // one. The collider is checked again because the second ray may have found nothing.
  engine::Ref<engine::Collider2D> hitCollider = hit.collider;
  if (hitCollider) PassThrough(hit, body, direction, distance);
}

void BombBehaviour::PushBody(PhysicalBehaviour* body, Vec3 direction, Vec2 position, float force) {
  blast::PushBody(body, Vec2(direction), position, force);
}

// Needs both a LivingBehaviour and a WoundBehaviour, the latter taken from the living object first
// and then from the body. Without them it returns before any wound, damage or shock.
void BombBehaviour::HurtLivingPart(PhysicalBehaviour* body, const engine::RaycastHit2D& hit, float amount) {
  LivingBehaviour* living = body->living.get();
  if (!living) return;
  WoundBehaviour* wounds = living->woundBehaviour.get();
  if (!wounds) wounds = body->GetComponent<WoundBehaviour>();
  if (!wounds) return;
  if (!woundRadius.empty())
    wounds->CreateWound(hit.point, Random::Pick(woundRadius), WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1.0f);
  wounds->CreateParticle({hit.point.x, hit.point.y, 0}, hit.normal, 0);
  // k is -1, 0 or 1, so the clothes decal falls one unit behind, at or in front of the hit point
  // along the normal.
  float k = static_cast<float>(Random::Range(-1, 2));
  Utility::SetDecalOnClothes(body, hit.point + hit.normal * k, {}, false, true);
  living->Damage(amount, true, true, true, 0.6f);
  if (criticalChance[1] > 0 && !criticalWoundRadius.empty()) {
    int r = Random::RangeInclusive(0, 100);
    // The chance is itself drawn from a range: with 10 to 30 it may come out as 20, and then a
    // roll of 20 or less adds the critical wound.
    int c = Random::RangeInclusive(criticalChance[0], criticalChance[1]);
    if (r <= c)
      wounds->CreateWound(hit.point, Random::Pick(criticalWoundRadius), WoundType::Critical, true, nullptr, 0.2f,
                          Random::Range(criticalAlphaLost[0], criticalAlphaLost[1]), 1.0f);
  }
  // An electric blast shocks the body from every part it reaches.
  if (isElectric)
    if (auto* node = body->GetComponent<EntityConnection>()) node->ElectricShock(node, 20, 10);
}

// A soft obstacle may let the blast through to the body behind it, at the damage of the
// first distance, while the pass-through budget lasts.
void BombBehaviour::PassThrough(const engine::RaycastHit2D& hit, PhysicalBehaviour* body, Vec3 direction,
                                float distance) {
  if (lumbagoChance <= 0 || !PercentRoll(lumbagoChance)) return;
  engine::GameObject* obstacle = hit.collider->gameObject();
  auto* obstacleBody = obstacle->GetComponent<PhysicalBehaviour>();
  LumbagableObject* soft = obstacleBody ? obstacleBody->lumbagableBehaviour.get() : nullptr;
  if (!soft) soft = obstacle->GetComponent<LumbagableObject>();
  if (!soft) return;
  // The limit is measured from the bomb to the target body, not to the obstacle.
  if ((body->transform()->position() - position()).magnitude() > static_cast<float>(lumbagoDistance)) return;
  if (lumbagoPower < soft->strength) return;
  // The budget belongs to the bomb and is shared by all bodies of the blast. With a power of 10
  // and obstacles of strength 4, two let it through and the third stops it with 2 left.
  lumbagoPower -= soft->strength;
  engine::Ref<engine::Collider2D> wall = soft->_collider;
  // The ray below starts at the obstacle's own position and would meet this collider first. It
  // stays off through the nested HandleHit as well.
  if (wall) wall->SetEnabled(false);
  engine::RaycastHit2D behind = RayHit(obstacle->transform()->position(), direction, kPassReach);
  if (behind) {
    // Passing the found body's own transform makes HandleHit treat it as reached directly.
    if (auto* next = behind.collider->gameObject()->GetComponent<PhysicalBehaviour>())
      HandleHit(behind, next->transform(), next, direction, distance);
  }
  if (wall) wall->SetEnabled(true);
}

}  // namespace game
