/*
 * Tracks the bodies inside a water area and applies what water does to them: damping, lift,
 * drowning, putting out fire, bubbles and splashes. Trigger callbacks and exclusion zones decide
 * membership, and EnterWater and ExitWater are the paired places where a body's state changes.
 * FixedUpdate lifts the listed bodies and drops those that are destroyed or excluded. Lift and
 * splashes both measure from waterLevel, which must be recalculated when the water grows.
 */
#include "game/items/devices/WaterBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioManager.h"
#include "game/core/FireDamage.h"
#include "game/core/MaterialType.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/WaterExclusionZone.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kMinDistance = 1.0f;
constexpr float kVolume = 1.0f;
constexpr float kSoundCooldownSeconds = 0.1f;

// Trigger colliders are ignored, so a body's sensing areas do not count as being in the water.
PhysicalBehaviour* BodyOf(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return nullptr;
  return other->GetComponent<PhysicalBehaviour>();
}

// The body whose main part this is, when it is one.
HumanoidBehaviour* MainPartBody(PhysicalBehaviour* pb) {
  LivingBehaviour* living = pb->living.get();
  LivingPart* part = living ? living->livingPart.get() : nullptr;
  HumanoidBehaviour* body = part ? part->humanBeh.get() : nullptr;
  return body && body->mainLivingBehaviour.get() == living ? body : nullptr;
}

void SetDamping(PhysicalBehaviour* pb, float linear, float angular) {
  if (engine::Rigidbody2D* rb = pb->rb.get()) {
    rb->SetDrag(linear);
    rb->SetAngularDrag(angular);
  }
}
}  // namespace

void WaterBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("TurnScaling", &WaterBehaviour::TurnScaling);
  t.Op("StartScaling", &WaterBehaviour::StartScaling);
  t.Op("StopScaling", &WaterBehaviour::StopScaling);
}

void WaterBehaviour::Start() {
  if (calculateWaterLevel) CalculateWaterLevel();
}

void WaterBehaviour::CalculateWaterLevel() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
    engine::Bounds box = renderer->bounds();
    // The surface is the top edge of the sprite in world space. Without a sprite renderer the
    // level keeps its present value.
    waterLevel = box.center.y + box.extents.y;
  }
}

bool WaterBehaviour::Contains(const PhysicalBehaviour* pb) const {
  return std::any_of(sumbergedObjects.begin(), sumbergedObjects.end(),
                     [pb](const engine::Ref<PhysicalBehaviour>& entry) { return entry.get() == pb; });
}

void WaterBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  PhysicalBehaviour* pb = BodyOf(other);
  if (pb && !WaterExclusionZone::IsExcluded(pb)) EnterWater(pb, true);
}

void WaterBehaviour::OnTriggerStay2D(engine::Collider2D* other) {
  PhysicalBehaviour* pb = BodyOf(other);
  if (!pb) return;
  // An exclusion zone can begin or stop covering a body that never leaves the trigger, so
  // membership is checked again here. Such an entry passes false and makes no splash or sound.
  bool excluded = WaterExclusionZone::IsExcluded(pb);
  bool inside = Contains(pb);
  if (excluded && inside) ExitWater(pb);
  else if (!excluded && !inside) EnterWater(pb, false);
}

void WaterBehaviour::OnTriggerExit2D(engine::Collider2D* other) {
  PhysicalBehaviour* pb = BodyOf(other);
  if (pb && Contains(pb)) ExitWater(pb);
}

void WaterBehaviour::EnterWater(PhysicalBehaviour* pb, bool playFx) {
  // Being listed already means the effects are in place, so a second entry does nothing.
  if (!pb || Contains(pb)) return;
  sumbergedObjects.emplace_back(pb);
  pb->isSumberged = true;
  SetDamping(pb, drag, angularDrag);
  // Only a humanoid's main part affects breathing and animation; other limbs entering the water
  // get just the physical effects.
  if (HumanoidBehaviour* body = MainPartBody(pb)) {
    LivingBehaviour* living = pb->living.get();
    living->WasteOxygen(true);
    living->RecoverOxygen(false);
    if (living->isUnderwaterBreathing) {
      if (body->currentAnimationID != -1) body->StopAnimation();
    } else if (!living->isImmortal && body->sinkingAnimationID >= 0) {
      body->SetAnimation(body->sinkingAnimationID);
    }
    // A living metal body takes its whole health, rounded to a whole number, as electric damage.
    if (pb->materialType == MaterialType::Metal && !living->isDead)
      body->ElectricDamage(static_cast<int>(std::nearbyint(living->health)), kMetalShockTime);
  }
  if (pb->fireDamage && pb->fireDamage->isBurning) pb->fireDamage->StopBurning();
  // One bubble effect per body: the reference kept on the body stops a second one, and ExitWater
  // clears it.
  if (waterBubbles && !pb->waterBubbles) {
    engine::GameObject* bubbles =
        engine::Instantiate(waterBubbles.get(), pb->transform()->position(), engine::Quaternion::identity());
    bubbles->transform()->SetParent(pb->transform(), true);
    pb->waterBubbles = bubbles;
  }
  if (!playFx || !pb->rb) return;
  // A splash needs a body falling faster than the threshold and not yet far below the surface, so
  // slow or already sunken bodies enter quietly.
  if (pb->rb->velocity().y >= velocityToEffect || pb->transform()->position().y <= waterLevel - heightDifferenceToEffect)
    return;
  Splash(pb);
  // The cooldown is shared by the whole water area, so bodies landing within 0.1 seconds of each
  // other make one sound, though each may still splash.
  if (!soundCooldown) {
    StartCoroutine(SoundCooldown());
    MakeSound(pb->transform()->position());
  }
}

void WaterBehaviour::Splash(PhysicalBehaviour* pb) {
  // An infinite maxParticles means no limit, and then splashes are not counted at all.
  bool budgeted = !std::isinf(maxParticles);
  if (!waterSplash || (budgeted && static_cast<float>(activeWaterParticles) >= maxParticles)) return;
  engine::Vec3 at{pb->transform()->position().x, waterLevel, 0};
  engine::GameObject* splash = engine::Instantiate(waterSplash->gameObject(), at, waterSplash->rotation());
  auto* particles = splash->GetComponent<engine::ParticleSystem>();
  if (!particles) return;
  if (budgeted) {
    ++activeWaterParticles;
    // The slot is given back after half the effect's duration, so a new splash may start while an
    // old one is fading.
    StartCoroutine(ReleaseWaterParticle(particles->main.duration * 0.5f));
  }
  float halfWidth = 0.0f;
  if (auto* renderer = pb->GetComponent<engine::SpriteRenderer>()) halfWidth = renderer->bounds().extents.x;
  float divider = waterSplashRadiusDivider == 0.0f ? 1.0f : waterSplashRadiusDivider;
  // The splash is as wide as the body up to a cap: a half width of 1, a cap of 1.5 and a divider
  // of 2 give 0.75. A divider of 0 is taken as 1.
  particles->shape.radius = std::min(2 * halfWidth, maxSplashRadius) / divider;
}

void WaterBehaviour::ExitWater(PhysicalBehaviour* pb) {
  auto it = std::find_if(sumbergedObjects.begin(), sumbergedObjects.end(),
                         [pb](const engine::Ref<PhysicalBehaviour>& entry) { return entry.get() == pb; });
  if (it != sumbergedObjects.end()) RemoveAt(static_cast<size_t>(it - sumbergedObjects.begin()));
  if (pb->waterBubbles) Destroy(pb->waterBubbles.get());
  pb->waterBubbles = nullptr;
  pb->isSumberged = false;
  SetDamping(pb, 0, 0);
  if (HumanoidBehaviour* body = MainPartBody(pb)) {
    // Stops only the sinking animation, leaving any other that has replaced it.
    if (body->sinkingAnimationID >= 0 && body->currentAnimationID == body->sinkingAnimationID) body->StopAnimation();
    pb->living->WasteOxygen(false);
    pb->living->RecoverOxygen(true);
  }
}

void WaterBehaviour::RemoveAt(size_t index) {
  // Fills the gap with the last entry instead of shifting the rest, so order is not kept: removing
  // index 0 from A, B, C leaves C, B.
  sumbergedObjects[index] = sumbergedObjects.back();
  sumbergedObjects.pop_back();
}

void WaterBehaviour::FixedUpdate() {
  // The index advances only past entries that stay. After a removal the former last entry sits at
  // i and still has to be handled in this step.
  for (size_t i = 0; i < sumbergedObjects.size();) {
    PhysicalBehaviour* pb = sumbergedObjects[i].get();
    if (!pb) {
      RemoveAt(i);
      continue;
    }
    if (WaterExclusionZone::IsExcluded(pb)) {
      ExitWater(pb);
      continue;
    }
    engine::Rigidbody2D* rb = pb->rb.get();
    // Lift stops once the body rises at maxWaterForce, which keeps the repeated impulses from
    // speeding it up without end.
    if (rb && rb->velocity().y < maxWaterForce) {
      // Lift grows with depth: with the surface at 10, a body at 9 and a depthBeforeSubmerged of 4
      // it is 0.25 of full strength. Above the surface it is 0.
      float depth = std::clamp((waterLevel - pb->transform()->position().y) / depthBeforeSubmerged, 0.0f, 1.0f);
      rb->AddForce({0, pb->floatage * displacementAmount * depth * kGravity}, engine::ForceMode2D::Impulse);
    }
    ++i;
  }
}

void WaterBehaviour::MakeSound(engine::Vec3 position) {
  if (audioClips.empty()) return;
  const auto& clip = audioClips[engine::Random::Range(0, static_cast<int>(audioClips.size()))];
  // Pitch 0 leaves the sound template's pitch as it is.
  AudioManager::SpawnSource(position, clip, 0.0f, kMinDistance, kVolume);
}

void WaterBehaviour::TurnScaling() {
  if (scaleCoroutine) StopScaling();
  else StartScaling();
}

void WaterBehaviour::StartScaling() {
  // The handle doubles as the running flag, so a second start cannot make the water rise twice as
  // fast.
  if (!scaleCoroutine) scaleCoroutine = StartCoroutine(ScaleUp());
}

void WaterBehaviour::StopScaling() {
  if (scaleCoroutine) StopCoroutine(scaleCoroutine);
  scaleCoroutine = {};
}

engine::Routine WaterBehaviour::ScaleUp() {
  engine::Transform* tr = transform();
  while (tr->localScale().y < maxHeight) {
    engine::Vec3 scale = tr->localScale();
    tr->SetLocalScale({scale.x, scale.y + scaleSpeed * engine::Time::deltaTime(), scale.z});
    // The sprite's top edge moves with the scale, so the level must follow or lift and splashes
    // would use the old surface.
    CalculateWaterLevel();
    if (tr->localScale().y < maxHeight) co_await engine::wait::NextFrame();
  }
  // The last step can overshoot: from 9.9 with a step of 0.2 and a maxHeight of 10 the scale
  // reaches 10.1 and is set back to 10.
  engine::Vec3 scale = tr->localScale();
  tr->SetLocalScale({scale.x, maxHeight, scale.z});
  scaleCoroutine = {};
}

engine::Routine WaterBehaviour::SoundCooldown() {
  soundCooldown = true;
  co_await engine::wait::Seconds(kSoundCooldownSeconds);
  soundCooldown = false;
}

engine::Routine WaterBehaviour::ReleaseWaterParticle(float waitTime) {
  co_await engine::wait::Seconds(waitTime);
  activeWaterParticles = std::max(0, activeWaterParticles - 1);
}

}  // namespace game
