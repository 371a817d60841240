#pragma once

namespace engine {
class Transform;
}

namespace content {

// The persistent advertisement service with this deployment's spawn targets; a copy made
// by a later scene removes itself.
void AddAdvertisements();
// The game scene's announcement of the next advertisement, in the top-right corner of
// the canvas.
void AddAdWarning(engine::Transform* canvas);

}  // namespace content
