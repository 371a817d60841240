#pragma once

namespace content {

// The water camera under the main camera's rig: it draws the liquid layer into a texture
// that a quad in front of the main camera shows, and the main camera leaves that layer
// out. Call after the camera controller is placed.
void AddWaterCamera();

}  // namespace content
