#pragma once

namespace game {
class MenuManager;
}

namespace content {

// The menu's interface on a new canvas: title and version, the built-in maps, the
// player's custom maps and autosaves as cell lists, the import and workshop buttons, the
// modal dialogue and the scene fade. Fills the menu controller's scene fields; the
// controller itself starts once the caller activates its object.
void BuildMenuScreen(game::MenuManager& menu);

}  // namespace content
