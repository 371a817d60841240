#pragma once

namespace game {
class PhotoModeController;
}

namespace content {

// The sandbox's way into photo mode: a "Photo" button on a canvas of its own in the
// top-right corner, left of the tool bar, bound to the controller's Enter.
void BuildPhotoModeButton(game::PhotoModeController& photo);

}  // namespace content
