/*
 * Interact starts a coroutine that runs once: it waits, plays the particle for particleTime
 * seconds and then raises isDissolving. From then on Update lowers the material's dissolve value
 * frame by frame and destroys the grenade when it reaches zero. Nothing here clears isEnabled, so
 * a second Interact has no effect.
 */
#include "game/items/weapons/ParticleGrenadeBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"

namespace game {

void ParticleGrenadeBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ParticleGrenadeBehaviour::Interact);
}

void ParticleGrenadeBehaviour::Interact() {
  if (isEnabled) return;
  isEnabled = true;
  StartCoroutine(Emit());
}

engine::Routine ParticleGrenadeBehaviour::Emit() {
  co_await engine::wait::Seconds(1);
  if (particle) particle->Play();
  co_await engine::wait::Seconds(particleTime);
  if (particle) {
    particle->Stop();
    // A child is destroyed along with its parent, so the particle has to leave the grenade before
    // the dissolve ends.
    particle->transform()->SetParent(nullptr, true);
  }
  isDissolving = true;
  if (dissolveMaterial && spriteRenderer) spriteRenderer->SetSharedMaterial(dissolveMaterial);
}

// A material without the dissolve value has nothing to fade: the grenade goes at once.
void ParticleGrenadeBehaviour::Update() {
  if (!isDissolving) return;
  engine::Material* material = spriteRenderer ? spriteRenderer->material() : nullptr;
  if (!material || !material->HasProperty(dissolveValueName)) {
    isDissolving = false;
    engine::Object::Destroy(gameObject());
    return;
  }
  // With a dissolveForce of 0.1, a value that starts at 1 takes about ten seconds to reach zero.
  float value = material->GetFloat(dissolveValueName) - dissolveForce * engine::Time::deltaTime();
  material->SetFloat(dissolveValueName, value);
  if (value > 0) return;
  isDissolving = false;
  engine::Object::Destroy(gameObject());
}

}  // namespace game
