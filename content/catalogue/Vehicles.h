#pragma once
#include <cstdint>

#include "engine/base/Vec2.h"

namespace engine {
class GameObject;
class WheelJoint2D;
}  // namespace engine

namespace game {
class CarBehaviour;
}

namespace content {

inline constexpr int32_t kCarId = 709;
inline constexpr int32_t kTankId = 710;

// Motor vehicles on the transport page: a car whose engine is switched by activation, and
// a tank with a track, a turret and a gun that burns out when its hull breaks.
void RegisterVehicles();

// Steps every motor vehicle shares.
// A wheel object under `hull` held by a suspended motor joint on the hull, torn off (and
// then a world object of its own) by a force far beyond the vehicle's weight.
engine::WheelJoint2D* AddVehicleWheel(engine::GameObject& hull, engine::Vec2 at, int size, float mass, float torque);
// The engine with its sounds around `base` Hz, switched by the item's activation.
game::CarBehaviour* AddVehicleEngine(engine::GameObject& root, float base, uint32_t seed);

}  // namespace content
