#pragma once

namespace engine {
class Transform;
}

namespace content {

// The note picker popup on `canvas`, hidden until a note block opens it: a scrolling
// piano keyboard from C2 to B4, a loading label while it builds, and Cancel (back to the
// block's earlier note) and Done. It becomes the scene's note picker in GlobalVars.
void BuildNotePicker(engine::Transform* canvas);

}  // namespace content
