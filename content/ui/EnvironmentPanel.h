#pragma once

namespace engine {
class Transform;
}

namespace content {

// The environment window of a play scene, opened from the tool bar: the cable and pin
// display switch, the weather and the world light's strength.
// The window on `windows`, its opening button in the tool bar on `canvas`.
void BuildEnvironmentPanel(engine::Transform* canvas, engine::Transform* windows);

}  // namespace content
