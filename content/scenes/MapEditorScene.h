#pragma once

namespace content {

// The map editor's scene, reached from the menu ("Map Editor"): the sandbox's camera,
// services, spawning and tools for test and build mode, the custom-map builder, and the
// editor with its element and collider templates, gizmo, camera frame and interface.
void RegisterMapEditorScene();

}  // namespace content
