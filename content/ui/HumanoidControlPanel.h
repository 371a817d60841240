#pragma once

namespace content {

// The panel for a body under player control: a walk stick at the bottom left, an arm
// stick for each arm at the bottom right, jump, grab and use buttons, follow and stop;
// hidden until a body is taken.
void AddHumanoidControl();

}  // namespace content
