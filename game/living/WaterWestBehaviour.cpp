#include "game/living/WaterWestBehaviour.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/ClothBehaviour.h"

namespace game {

namespace {
// Degrees of tilt the vest lets be.
constexpr float kUprightTolerance = 0.05f;
}

// The torque goes once a frame, unscaled by the frame's length; a stopped game gets none.
// The tilt is read in degrees, but the physics takes torque against radians: taken
// against degrees, the pull on a tilt of a few degrees spins the vest round and throws its
// wearer about.
void WaterWestBehaviour::Update() {
  if (!physicalBehaviour || !physicalBehaviour->isSumberged || !physicalBehaviour->rb) return;
  engine::Rigidbody2D& body = *physicalBehaviour->rb;
  float rotation = body.rotation();
  if (std::fabs(rotation) <= kUprightTolerance) return;
  if (!isWeared && clothBehaviour && clothBehaviour->isWeared) {
    force *= static_cast<float>(multiplierWhenWeared);
    isWeared = true;
  }
  body.AddTorque(-(rotation * engine::Mathf::Deg2Rad * force * engine::Time::timeScale()));
}

}  // namespace game
