#pragma once

namespace engine {
class Transform;
}

namespace game {
class TutorialManager;
}

namespace content {

// Tutorial ids of the game: the start tutorial, and those the game opens when the player
// first meets a feature.
inline constexpr int kStartTutorial = 0;
inline constexpr int kLiquidTutorial = 1;
inline constexpr int kControlTutorial = 2;
inline constexpr int kSliceTutorial = 3;

// The tutorial pop-up centred on `canvas` (hidden): its picture, previous and next page
// buttons and a close button, with the scene's tutorial service and the game's tutorials.
game::TutorialManager* BuildTutorialWindow(engine::Transform* canvas);

}  // namespace content
