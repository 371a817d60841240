#pragma once

namespace engine {
class GameObject;
}

namespace game {
class ItemEditor;
}

namespace content {

// The item editor's interface on its own canvas: the template list and the player's mods
// on the left, the item's settings on the right behind a picture locker, and the bar of
// save, test, import, new and exit. Binds every control to `editor`; returns the canvas.
engine::GameObject* BuildItemEditorScreen(game::ItemEditor& editor);

}  // namespace content
