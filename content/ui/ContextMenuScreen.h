#pragma once

namespace game {
class ContextActions;
class ContextButton;
class ContextMenu;
}  // namespace game

namespace content {

// The object context menu on a screen canvas of its own: a column of entries that opens
// at the tapped point, a second column beside it for the sub-lists, the entry and
// separator templates, and the on-screen buttons that stop a camera follow and a resize.
void BuildContextMenuScreen(game::ContextMenu& menu, game::ContextButton& entries, game::ContextActions& actions);

}  // namespace content
