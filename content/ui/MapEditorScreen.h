#pragma once

namespace engine {
class GameObject;
}

namespace game {
class MapEditor;
}

namespace content {

// The map editor's interface, on two canvases: the editing one (top bar with exit, save,
// test and build, the map's name and the page tabs; the element, prop and map pages on
// the left; the settings of the selected element, prop or its colliders on the right)
// and the one test and build mode keep (stop, apply, drop). Fills the editor's fields,
// those of its collider list and props, and binds the controls. Returns the editing
// canvas.
engine::GameObject* BuildMapEditorScreen(game::MapEditor& editor);

}  // namespace content
