#pragma once

namespace content {

// The tools half of the sandbox: the camera controller with its zoom speeds, the pointer
// ray, the move, slice, cable and pin tools, the object context menu, the tool switchboard, the selection with its
// rectangle and the pause service, and the tool bar on a canvas of its own. Call it
// after the camera exists.
void AddSandboxTools();

}  // namespace content
