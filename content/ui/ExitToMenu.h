#pragma once

namespace engine {
class Transform;
}

namespace content {

// The way back from a game scene to the menu: a "Menu" button in the tool bar's second
// row, also pressed by Escape (a phone's Back). It writes the exit autosave, then the
// scene fade covers the screen and the menu loads.
void BuildExitToMenu(engine::Transform* toolBarCanvas);

}  // namespace content
