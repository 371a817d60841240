/*
 * Waits a random time, throws a drop from the lava's surface and draws the next wait.
 */
#include "game/items/devices/LavaSpitter.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The first drop waits a drawn interval too.
void LavaSpitter::Start() { nextTime_ = engine::Time::time() + engine::Random::Range(interval.x, interval.y); }

void LavaSpitter::Update() {
  if (engine::Time::time() < nextTime_) return;
  nextTime_ = engine::Time::time() + engine::Random::Range(interval.x, interval.y);
  Spit();
}

engine::GameObject* LavaSpitter::Spit() {
  // Without a prefab or a lava body nothing is thrown and the result is null.
  if (!dropPrefab || !lava) return nullptr;
  engine::Vec3 at = transform()->position();
  at.x += engine::Random::Range(-halfWidth, halfWidth);
  at.y = lava->waterLevel;
  at.z = 0;
  engine::GameObject* drop = engine::Instantiate(dropPrefab.get(), at, engine::Quaternion::identity());
  if (auto* body = drop ? drop->GetComponent<engine::Rigidbody2D>() : nullptr) {
    // The angle is measured from straight up, so sine gives the sideways part: 30 degrees at speed
    // 4 is about (2, 3.46).
    float angle = engine::Random::Range(-spread, spread) * engine::Mathf::Deg2Rad;
    float v = engine::Random::Range(speed.x, speed.y);
    body->SetVelocity({std::sin(angle) * v, std::cos(angle) * v});
  }
  return drop;
}

}  // namespace game
