/*
 * Lights, burns down and puts out an object. StartBurning, called directly or by a fire-tagged
 * particle hit, raises the burning state, shows the fire effect and starts BurnRoutine, which
 * takes health tick by tick until BurnOut. StopBurning undoes that state and starts a cooldown,
 * during which StartBurning refuses. The routines and both entry points share isBurning, isBurned,
 * isBurnCooldown and the burnCoroutine handle.
 */
#include "game/core/FireDamage.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "game/core/BurnableBehaviour.h"
#include "game/core/IHumanoid.h"
#include "game/core/ILiving.h"
#include "game/core/RefAs.h"

namespace game {

namespace {
// Degrees above the flame temperature at which a fire burns at its fastest.
constexpr float kFastestBurnAbove = 300.0f;
constexpr float kFastestBurnGain = 3.0f;
}  // namespace

void FireDamage::Reflect(engine::ComponentType& t) {
  t.Op("StartBurning", &FireDamage::StartBurning);
  t.Op("StopBurning", &FireDamage::StopBurning);
}

// A copy (a fracture piece) must not hold the original's routine: stopping it by the
// handle would stop the original's.
void FireDamage::Awake() {
  _transform = transform();
  burnCoroutine = {};
}

// Routines end with the object's deactivation, the cooldown's among them; it must not
// outlive its timer.
void FireDamage::OnDisable() { isBurnCooldown = false; }

float FireDamage::BurnSpeed() const {
  const PhysicalBehaviour* physical = physicalBehaviour.get();
  if (!physical) return 1.0f;
  float above = (physical->temperature - FlameTemperature()) / kFastestBurnAbove;
  return 1.0f + kFastestBurnGain * std::clamp(above, 0.0f, 1.0f);
}

void FireDamage::StartBurning() {
  PhysicalBehaviour* physical = physicalBehaviour.get();
  if (isBurned || !isCanBurning || isBurning || isBurnCooldown) return;
  if (physical && physical->isSumberged) return;
  // The fireproof test comes before any state changes, so a refused ignition leaves nothing to
  // undo.
  if (ILiving* living = RefAs<ILiving>(livingBehaviour)) {
    if (living->IsFireproof()) return;
    living->StartBurning();
  }
  onBurned.Invoke();
  isBurning = true;
  // Passes only the shortfall: 80 for an object at 20 with ignition at 100, and 0 for one already
  // hotter.
  if (physical) physical->AddHeat(std::max(0.0f, ignitionTemperature - physical->temperature));
  if (!isFireSpawned) SpawnFire();
  // Without the routine the object still burns and shows fire, but loses no health here.
  if (hasBurnCoroutine && gameObject()->activeInHierarchy()) burnCoroutine = StartCoroutine(BurnRoutine());
  if (BurnableBehaviour* burnable = burnableBehaviour.get()) burnable->PrepareToBurn();
  if (isHumanoid)
    if (IHumanoid* body = RefAs<IHumanoid>(humanoidBehaviour); body && body->CurrentAnimationID() != animationID)
      body->SetAnimation(animationID);
}

void FireDamage::SpawnFire() {
  if (engine::Transform* prefab = firePrefab.get()) {
    engine::Transform* self = transform();
    engine::GameObject* fire = engine::Instantiate(prefab->gameObject(), self->position(), engine::Quaternion::identity());
    if (fire) {
      fire->transform()->SetParent(self, true);
      fire->transform()->SetLocalRotation(engine::Quaternion::identity());
      fire->SetActive(true);
      engine::Vec3 scale = fire->transform()->localScale();
      // Under a mirrored parent the kept world scale gives a negative local x; flipping it mirrors
      // the effect along with its parent.
      if (scale.x < 0) fire->transform()->SetLocalScale({-scale.x, scale.y, 0});
      spawnedFire = fire;
    }
  }
  // Set even without a prefab: the flag means the spawn was dealt with, not that spawnedFire holds
  // an object.
  isFireSpawned = true;
}

engine::Routine FireDamage::BurnRoutine() {
  // The wait comes first, so a fire put out within the first tick costs no health.
  co_await engine::wait::Seconds(burnTickWait);
  while (isBurning) {
    // At speed 1.75 the default 15 becomes 26.25, rounded to 26. At speed 1, 100 health falls to
    // -5 on the seventh tick.
    int32_t damage = engine::Mathf::RoundToInt(static_cast<float>(damagePerBurn) * BurnSpeed());
    health -= damage;
    if (ILiving* living = RefAs<ILiving>(livingBehaviour); living && living->CanBurn())
      living->Damage(static_cast<float>(damage), false, true, false, 1.0f);
    if (health < 1) {
      BurnOut();
      co_return;
    }
    co_await engine::wait::Seconds(burnTickWait);
  }
}

void FireDamage::BurnOut() {
  // This routine is ending by itself; stopping the fire must not stop it underneath.
  burnCoroutine = {};
  isBurned = true;
  // Otherwise isBurning and the effect stay on after burning out, while isBurned keeps
  // StartBurning from running again.
  if (stopFireOnBurned) StopBurning();
  onBurnedDown.Invoke();
  if (BurnableBehaviour* burnable = burnableBehaviour.get()) burnable->isBurning = false;
}

void FireDamage::StopBurning() {
  // Cleared before the loop below, so two fires that list each other do not call back and forth
  // forever.
  isBurning = false;
  // Drops the object 10 degrees below ignition; a cooler one keeps its temperature.
  if (PhysicalBehaviour* physical = physicalBehaviour.get(); physical && physical->temperature >= ignitionTemperature)
    physical->temperature = ignitionTemperature - 10.0f;
  isFireSpawned = false;
  if (engine::GameObject* fire = spawnedFire.get()) engine::Object::Destroy(fire);
  spawnedFire = nullptr;
  // An inactive object gets no cooldown.
  if (gameObject()->activeInHierarchy()) StartCoroutine(BurnCooldown());
  StopCoroutine(burnCoroutine);
  burnCoroutine = {};
  if (ILiving* living = RefAs<ILiving>(livingBehaviour)) living->StopBurnPainting();
  if (isHumanoid)
    if (IHumanoid* body = RefAs<IHumanoid>(humanoidBehaviour); body && body->CurrentAnimationID() == animationID)
      body->StopAnimation();
  for (const engine::Ref<FireDamage>& other : additionalExtinguishing)
    if (FireDamage* fire = other.get(); fire && fire != this && fire->isBurning) fire->StopBurning();
  if (BurnableBehaviour* burnable = burnableBehaviour.get()) burnable->StopBurning();
}

engine::Routine FireDamage::BurnCooldown() {
  isBurnCooldown = true;
  co_await engine::wait::Seconds(kBurnCooldown);
  isBurnCooldown = false;
}

void FireDamage::OnParticleCollision(engine::GameObject* other) {
  if (!isCanBurning || !other) return;
  if (isBurning) {
    if (other->tag == extinguisherTag) StopBurning();
  } else if (other->tag == fireTag && !isBurned) {
    StartBurning();
  }
}

}  // namespace game
