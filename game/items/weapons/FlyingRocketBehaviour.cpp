/*
 * Drives a body along its facing direction once lit. Interact latches isEnabled, clears the body's
 * velocity, shows the particles and loops the flight sound. From then on Update adds thrust each
 * frame while the body is slower than maxSpeed.
 */
#include "game/items/weapons/FlyingRocketBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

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
  // Speed is measured in whatever direction the body moves, so a rocket falling at 75 or more gets
  // no thrust until it slows.
  if (body->velocity().magnitude() >= maxSpeed) return;
  // A mirrored rocket has a negative x scale, so its thrust is turned to the opposite side.
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  body->AddForce(transform()->right() * (side * ThrustOf(parameterBehaviour.get()) * engine::Time::deltaTime()));
}

}  // namespace game
