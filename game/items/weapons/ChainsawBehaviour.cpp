/*
 * Interact switches the motor by swapping the blade's sharpThreshold between its working and
 * resting values, with sounds to match. Update then ramps the chain speed, scrolls the chain and,
 * while the motor runs, wears down the joints of parts listed in the blade's connectedBodies.
 * Separately, the collision callbacks keep collidingObjects and start or stop the particle effect
 * for the touched material. Awake has to save the resting threshold before the first Interact
 * overwrites it.
 */
#include "game/items/weapons/ChainsawBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Material.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/core/PlayerDrag.h"

namespace game {

void ChainsawBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ChainsawBehaviour::Interact);
  t.Op("DisableJointsIfGrabbed", &ChainsawBehaviour::DisableJointsIfGrabbed);
}

void ChainsawBehaviour::Awake() {
  if (sharpBehaviour) startThreshold = sharpBehaviour->sharpThreshold;
  // The first entry for a material wins; later duplicates are ignored.
  for (const ColidingParticle& entry : colidingParticles)
    if (!particleMap.count(entry.material)) particleMap[entry.material] = entry.particle;
}

// Looked up on first use and kept, so an audio source assigned beforehand is not replaced.
void ChainsawBehaviour::TryGetAudioSource() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void ChainsawBehaviour::Interact() {
  isEnabled = !isEnabled;
  TryGetAudioSource();
  if (isEnabled) {
    if (sharpBehaviour) sharpBehaviour->sharpThreshold = workingThreshold;
    if (audioSource && startSound) audioSource->PlayOneShot(startSound);
    // The handle is kept so that a quick switch-off can cancel the wait; otherwise the loop would
    // start on a saw that is already off.
    loopRoutine_ = StartCoroutine(LoopSound());
    return;
  }
  if (sharpBehaviour) sharpBehaviour->sharpThreshold = startThreshold;
  StopCoroutine(loopRoutine_);
  if (audioSource) {
    audioSource->clip = nullptr;
    audioSource->loop = false;
    audioSource->Stop();
    if (stopSound) audioSource->PlayOneShot(stopSound);
  }
  DisableParticles();
}

// Holds the loop back until the start clip has played out, or starts it without delay when there
// is no start clip.
engine::Routine ChainsawBehaviour::LoopSound() {
  co_await engine::wait::Seconds(startSound ? startSound->length() : 0.0f);
  if (!audioSource || !loopSound) co_return;
  audioSource->clip = loopSound;
  audioSource->loop = true;
  audioSource->Play();
}

void ChainsawBehaviour::Update() {
  float dt = engine::Time::deltaTime();
  if (isEnabled) {
    // Each frame closes part of the gap: at rate 2 and 0.02 s that is 4 percent, so from rest
    // towards 1 the speed goes 0.04, then 0.0784. Approximately ends the approach, which has no
    // fixed end time.
    if (!engine::Mathf::Approximately(currentChainSpeed, chainSpeed))
      currentChainSpeed = engine::Mathf::Lerp(currentChainSpeed, chainSpeed, acceleration * dt);
    DamageConnections();
  } else if (!engine::Mathf::Approximately(currentChainSpeed, 0)) {
    currentChainSpeed = engine::Mathf::Lerp(currentChainSpeed, 0, deceleration * dt);
  }
  // A chain at rest skips the material write; one that is running down keeps scrolling after
  // switch-off.
  if (engine::Mathf::Approximately(currentChainSpeed, 0)) return;
  chainOffset.x -= currentChainSpeed * dt;
  if (chainRenderer)
    if (engine::Material* chain = chainRenderer->material()) chain->SetVector(chainParameter, {chainOffset.x, chainOffset.y, 0, 0});
}

// Every part the blade is stuck in bleeds and its joint weakens until it tears.
void ChainsawBehaviour::DamageConnections() {
  // Runs each frame the motor is on. The flesh effect starts with the first living part found and
  // stops once the blade is free of everything.
  if (!sharpBehaviour) return;
  if (sharpBehaviour->connectedBodies.empty()) {
    if (fleshParticle && fleshParticle->isPlaying()) fleshParticle->Stop();
    return;
  }
  for (auto& body : sharpBehaviour->connectedBodies) {
    LivingBehaviour* living = body ? body->living.get() : nullptr;
    if (!living) continue;
    if (fleshParticle && !fleshParticle->isPlaying()) {
      WoundBehaviour* wounds = living->woundBehaviour.get();
      // The colour is picked only when the effect starts: a random blend of the first two wound
      // shades, with alpha between 0.35 and 0.6. With fewer shades the effect keeps its present
      // colour.
      if (wounds && wounds->woundColorShades.size() >= 2) {
        engine::Color a = wounds->woundColorShades[0], b = wounds->woundColorShades[1];
        a.a = 0.35f;
        b.a = 0.6f;
        fleshParticle->main.startColor = engine::MinMaxGradient(engine::Color::Lerp(a, b, engine::Random::value()));
      }
      fleshParticle->Play();
    }
    // Scaled by frame time, so 200 means 200 per second, or 4 in a 0.02 s frame, for each living
    // part the blade is in.
    if (LivingPart* part = living->livingPart.get()) part->DamageJoint(jointsDamage * engine::Time::deltaTime());
  }
}

void ChainsawBehaviour::DisableParticles() {
  for (auto& [material, particle] : particleMap)
    if (particle) particle->Stop();
  if (fleshParticle) fleshParticle->Stop();
}

// A material without an entry in the map simply makes no effect.
void ChainsawBehaviour::HandleParticles(MaterialType materialType, bool isEntering) {
  auto found = particleMap.find(materialType);
  if (found == particleMap.end() || !found->second) return;
  if (isEntering) found->second->Play();
  else found->second->Stop();
}

// Switches the blade's joints without removing them, so they can be enabled again later.
void ChainsawBehaviour::SetSharpJoints(bool value) {
  if (!sharpBehaviour) return;
  for (auto& joint : sharpBehaviour->jointsList)
    if (joint) joint->SetEnabled(value);
}

void ChainsawBehaviour::DisableJointsIfGrabbed() {
  if (PlayerDrag::Holds(gameObject())) SetSharpJoints(false);
}

// Contacts count only while the motor runs and only when the blade's own collider is the one
// touching, so the saw's body makes no sparks.
bool ChainsawBehaviour::IsBladeContact(const engine::Collision2D& collision) const {
  return isEnabled && sharpBehaviour && collision.otherCollider == sharpBehaviour->bladeCollider.get();
}

// Sparks fly only where the edge touches; the blade's flat makes none.
void ChainsawBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!IsBladeContact(collision)) return;
  MaterialType material = MaterialType::Other;
  // An object without a PhysicalBehaviour counts as Other and skips both the list and the edge
  // test.
  if (auto* body = collision.gameObject ? collision.gameObject->GetComponent<PhysicalBehaviour>() : nullptr) {
    // An object already listed is still in contact, so its effect isn't started again.
    if (std::find(collidingObjects.begin(), collidingObjects.end(), engine::Ref<PhysicalBehaviour>(body)) !=
        collidingObjects.end())
      return;
    // Listed before the edge test, so even a touch on the flat is remembered and OnCollisionExit2D
    // can find it.
    collidingObjects.push_back(body);
    // With no contact points reported, the object's own position stands in for the touch point.
    engine::Vec2 point = collision.contacts.empty() ? engine::Vec2(body->transform()->position()) : collision.contacts[0].point;
    if ((point - sharpBehaviour->GetBladeEdgePosition()).magnitude() > particleEdgeRadius) return;
    material = body->materialType;
  }
  HandleParticles(material, true);
}

void ChainsawBehaviour::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (!IsBladeContact(collision)) return;
  MaterialType material = MaterialType::Other;
  if (auto* body = collision.gameObject ? collision.gameObject->GetComponent<PhysicalBehaviour>() : nullptr) {
    auto found = std::find(collidingObjects.begin(), collidingObjects.end(), engine::Ref<PhysicalBehaviour>(body));
    // Only objects recorded on entry may stop an effect.
    if (found == collidingObjects.end()) return;
    collidingObjects.erase(found);
    material = body->materialType;
  }
  HandleParticles(material, false);
}

}  // namespace game
