#pragma once
#include "engine/object/Scene.h"

namespace engine::detail {

// The scene new objects are created in: the active scene, or the template store while a
// template is being built.
int CreationSceneHandle();
void PushCreationScene(int handle);
void PopCreationScene();
// Roots in the template store are never active in the hierarchy.
bool SceneHandleActive(int handle);
Scene SceneOfHandle(int handle);

}  // namespace engine::detail
