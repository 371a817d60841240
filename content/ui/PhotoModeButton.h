#pragma once

namespace engine {
class Transform;
}

namespace game {
class PhotoModeController;
}

namespace content {

// The sandbox's way into photo mode: a "Photo" button in the tool bar's second row,
// bound to the controller's Enter.
void BuildPhotoModeButton(engine::Transform* toolBarCanvas, game::PhotoModeController& photo);

}  // namespace content
