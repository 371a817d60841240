#pragma once
#include "engine/base/Vec2.h"

namespace content {

// The spawning half of the sandbox beside the spawner: the contraption saver, the spawn
// menu filled from the whole catalogue, the camera's movement and zoom limits, and the
// tiled backdrop. Call it after the camera exists.
void AddSandboxSpawning();

// The same without the sandbox's own camera limits and backdrop, for scenes that set
// their own: the contraption saver, the autosave and the spawn menu.
void AddSpawningServices();
// Pan limits (lower left, upper right) and zoom limits of the scene's camera controller.
void LimitSandboxCamera(engine::Vec2 movementMin, engine::Vec2 movementMax, float zoomMin, float zoomMax);

}  // namespace content
