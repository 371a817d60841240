#pragma once
#include "game/editors/MapElementsDataBase.h"

namespace game {
class ItemEditorCollidersManager;
class MapEditor;
class MoveToolManager;
}

namespace content {

// The editor's objects in the world: the editable templates of every element kind and of
// props, the three hand-made collider templates, the move gizmo, the camera frame, the
// bounds border and the thumbnail camera. Fills the editor's world fields.
void BuildMapEditorWorld(game::MapEditor& editor, game::MapElementsDataBase& kinds);

// Shared with the item editor: the box, circle and polygon collider templates with their
// handles, given to `colliders`, and the move gizmo with its three handles.
void RegisterColliderTemplates(game::ItemEditorCollidersManager& colliders);
// The item editor's older box and polygon templates, which records from before per-part
// colliders reopen in.
void RegisterLegacyColliderTemplates(game::ItemEditorCollidersManager& colliders);
game::MoveToolManager* AddMoveGizmo();

}  // namespace content
