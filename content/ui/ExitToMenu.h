#pragma once

namespace engine {
class Transform;
}

namespace game {
class TransitionLoader;
}

namespace content {

// The way back from a game scene to the menu: a "Menu" button in the tool bar's second
// row, also pressed by Escape (a phone's Back). It writes the exit autosave, then the
// scene fade covers the screen and the menu loads.
void BuildExitToMenu(engine::Transform* toolBarCanvas);

// A black cover over every canvas of the scene, through which the scene hands over to the
// next: scene changes go through its `LoadScene`.
game::TransitionLoader* BuildSceneFade();

}  // namespace content
