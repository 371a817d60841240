#pragma once
#include "game/editors/MapElementsDataBase.h"

namespace game {
class MapEditor;
}

namespace content {

// The editor's objects in the world: the editable templates of every element kind and of
// props, the three hand-made collider templates, the move gizmo, the camera frame, the
// bounds border and the thumbnail camera. Fills the editor's world fields.
void BuildMapEditorWorld(game::MapEditor& editor, game::MapElementsDataBase& kinds);

}  // namespace content
