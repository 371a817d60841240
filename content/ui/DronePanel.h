#pragma once

namespace content {

// The drone remote control with its panel: a joystick at the bottom left, the claw, use,
// follow and exit buttons at the bottom right; hidden until a drone is taken.
void AddDroneControl();

}  // namespace content
