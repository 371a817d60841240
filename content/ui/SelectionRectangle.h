#pragma once

namespace game {
class SelectingManager;
}

namespace content {

// The selection rectangle: a see-through green frame on a screen canvas of its own,
// pixel for pixel, that lets every press through to the world.
void BuildSelectionRectangle(game::SelectingManager& selecting);

}  // namespace content
