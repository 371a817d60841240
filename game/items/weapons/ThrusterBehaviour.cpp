#include "game/items/weapons/ThrusterBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

void ThrusterBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &ThrusterBehaviour::Interact); }

void ThrusterBehaviour::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  tr = transform();
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
}

void ThrusterBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (pushTrigger) pushTrigger->SetActive(!pushTrigger->activeSelf());
  if (isEnabled) {
    if (particle) particle->Play();
    PlayLoop(audioSource.get(), workSound);
  } else {
    if (particle) particle->Stop();
    StopLoop(audioSource.get());
  }
}

void ThrusterBehaviour::Update() {
  if (!isEnabled || !rb || IsHeldByPlayer(gameObject())) return;
  rb->AddForce(tr->up() * (ThrustOf(parameters.get()) * engine::Time::deltaTime()), engine::ForceMode2D::Impulse);
}

void FlyingRocketBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &FlyingRocketBehaviour::Interact); }

void FlyingRocketBehaviour::Awake() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
}

void FlyingRocketBehaviour::Interact() {
  if (isEnabled) return;
  isEnabled = true;
  if (physicalBehaviour && physicalBehaviour->rb) physicalBehaviour->rb->SetVelocity({0, 0});
  for (auto& p : particles)
    if (p) p->SetActive(true);
  PlayLoop(GetComponent<engine::AudioSource>(), flySound);
}

void FlyingRocketBehaviour::Update() {
  if (!isEnabled || !physicalBehaviour || !physicalBehaviour->rb) return;
  engine::Rigidbody2D* body = physicalBehaviour->rb.get();
  if (body->velocity().magnitude() >= maxSpeed) return;
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  body->AddForce(transform()->right() * (side * ThrustOf(parameterBehaviour.get()) * engine::Time::deltaTime()));
}

}  // namespace game
