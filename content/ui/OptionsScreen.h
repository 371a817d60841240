#pragma once

namespace engine {
class Transform;
}

namespace game {
class Settings;
class TimeManager;
}  // namespace game

namespace content {

// The slow-motion switch and the speed label, under the pause switch in the top-right
// corner of `canvas`.
void BuildTimeControls(engine::Transform* canvas, game::TimeManager& time);

// The options: a button under the tool bar that opens a window over `canvas` with every
// on/off option in the left column and the volumes, zoom, slow motion, autosave,
// rotation and graphics mode in the right one. The panel loads the stored options as
// the scene is created, whether the window is ever opened or not.
// The window goes on `windows`, a canvas drawn over the tool bar's; its opening button on
// the tool bar's `canvas`.
game::Settings* BuildOptionsScreen(engine::Transform* canvas, engine::Transform* windows);

}  // namespace content
