#pragma once
#include <memory>

namespace game {
class PhotoModeConfigSO;
}

namespace content {

// Photo mode over the sandbox: the controller with the game's configuration, its input
// router and interface, and a "Photo" button in the top-right corner that opens it (the
// P key does too). Call it after the camera and the tools exist.
void AddSandboxPhotoMode();

// The configuration the game's scenes use: a profile per device tier, a few filters and
// pixel-art palettes.
std::shared_ptr<game::PhotoModeConfigSO> SandboxPhotoModeConfig();

}  // namespace content
