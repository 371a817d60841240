#pragma once

namespace content {

inline constexpr const char* kItemEditorScene = "Item Editor";

// The item editor's scene, reached from the menu ("Item editor"): the sandbox's camera,
// services, spawning and tools for test mode, and the editor with its templates taken
// from the catalogue, its sub-editors and its interface.
void RegisterItemEditorScene();

}  // namespace content
