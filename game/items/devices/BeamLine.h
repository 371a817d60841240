#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Transform.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LineRenderer.h"

namespace game::beamline {

// A point not yet drawn, so that the next write always happens.
engine::Vec3 Unset();

// Writes the point to the line only when it moved from the one written before.
void WritePoint(engine::LineRenderer* line, int index, engine::Vec3 point, engine::Vec3& previous);

// The beam of a device: from `rayPoint` along its right axis, turned round for a
// mirrored device, `length` long. Returns the hit; `end` is where the beam stops.
engine::RaycastHit2D Cast(const engine::Transform* rayPoint, float side, float length, int32_t layerMask,
                          engine::Vec3& end);

}  // namespace game::beamline
