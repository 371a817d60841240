#pragma once

#include <string>

#include "engine/base/Color.h"

namespace engine {
class Button;
class Transform;
}

namespace game {
class DragTool;
class TimeManager;
class ToolsManager;
}  // namespace game

namespace content {

// The tool bar of a game scene, in the top-right corner of `canvas`: the move, interact
// and slice tools (each with its selection marker), wire-removal mode and the pause
// switch; under the time controls undo and clear world, the pins and cable kinds in three
// rows and the cable switches; and, at the bottom right, the held-item buttons the move
// tool shows while an interactive item is held. Every button reaches its service through
// an operation by name.
void BuildToolBar(engine::Transform* canvas, game::ToolsManager& tools, game::DragTool& drag,
                  game::TimeManager& time);

inline constexpr const char* kToolBarCanvasName = "Tool Bar Canvas";

// The canvas the tool bar is built on, or none in a scene without one.
engine::Transform* FindToolBarCanvas();

// A button in the row of undo and clear world, under the time controls; `slot` counts
// leftwards from the right edge (undo and clear world take slots 0 and 1).
engine::Button* WorldRowButton(engine::Transform* canvas, const std::string& label, int slot);

// A button in the tool bar's second row, left of the time controls and the options;
// `slot` counts leftwards from there.
engine::Button* SecondRowButton(engine::Transform* canvas, const std::string& label, int slot);

// A button over the second row's first two slots, where the photo and menu buttons stand
// in the sandbox: the editors' test modes, which show neither, put their way back there.
engine::Button* SecondRowWideButton(engine::Transform* canvas, const std::string& label, engine::Color color);

}  // namespace content
