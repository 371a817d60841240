#include "game/items/weapons/ProjectileBehaviour.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "game/core/ActionManager.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/LaunchSteps.h"

namespace game {

namespace {
// Clearing the world takes every projectile, flying or stuck.
[[maybe_unused]] const bool kWorldSweepAdded = [] {
  ActionManager::WorldSweeps().push_back([] {
    for (auto* projectile : engine::FindObjectsOfType<ProjectileBehaviour>(true))
      engine::Object::Destroy(projectile->gameObject());
  });
  return true;
}();
}  // namespace

void ProjectileBehaviour::Start() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  if (deletingByTime) StartCoroutine(DeleteByTime());
}

// A projectile held by a slider joint is stuck in something and stays.
engine::Routine ProjectileBehaviour::DeleteByTime() {
  co_await engine::wait::Seconds(4);
  if (GetComponent<engine::SliderJoint2D>()) co_return;
  launch::Unregister(gameObject());
  engine::Object::Destroy(gameObject());
}

void ProjectileBehaviour::FixedUpdate() {
  if (isCollided || !_rigidbody) return;
  engine::Vec2 v = _rigidbody->velocity();
  if (v.sqrMagnitude() < 1e-8f) return;
  v = v.normalized();
  // The angle that puts the chosen axis along the flight.
  float degrees = std::atan2(v.y, v.x) * 57.29578f - (upSide ? 90.0f : 0.0f);
  transform()->SetEulerAngles({0, 0, degrees});
}

void ProjectileBehaviour::OnCollisionEnter2D(const engine::Collision2D&) {
  if (isExplodeOnCollision && !isCollided) {
    if (bombBehaviour) bombBehaviour->Interact();
    for (auto& p : particlesList) launch::LeaveBehind(p.get());
    particlesList.clear();
  }
  isCollided = true;
}

}  // namespace game
