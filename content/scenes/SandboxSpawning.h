#pragma once

namespace content {

// The spawning half of the sandbox beside the spawner: the contraption saver, the spawn
// menu filled from the whole catalogue, the camera's movement and zoom limits, and the
// tiled backdrop. Call it after the camera exists.
void AddSandboxSpawning();

}  // namespace content
