#pragma once
#include "../support/SandboxFixture.h"
#include "engine/base/Vec2.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/RaycastController.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireTool.h"

namespace game::testing {

// The sandbox with the scene's pointer ray, tool switchboard, move and cable tools and
// context menu, and helpers that press, move and release through injected input: the
// mouse (which on a desktop also makes the first finger) or direct fingers.
class ToolsFixture : public SandboxFixture {
 protected:
  void AddServices() override {
    tools = engine::GameObject::Create("Tools");
    raycast = tools->AddComponent<RaycastController>();
    dragTool = tools->AddComponent<DragTool>();
    wireTool = tools->AddComponent<WireTool>();
    toolsManager = tools->AddComponent<ToolsManager>();
    contextMenu = tools->AddComponent<ContextMenu>();
    StepFrames(1);
  }

  engine::Camera* Camera() const { return CameraMovement::mainCamera.get(); }
  engine::Vec2 ToScreen(engine::Vec2 world) const {
    engine::Vec3 s = Camera()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  engine::Vec2 ToWorld(engine::Vec2 screen) const {
    engine::Vec3 w = Camera()->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }

  void MouseTo(engine::Vec2 world) { engine::Input::InjectMouseMove(ToScreen(world)); }
  void Press(engine::Vec2 world) {
    MouseTo(world);
    engine::Input::InjectMouseButton(0, true);
    StepFrames(1);
  }
  void Release() {
    engine::Input::InjectMouseButton(0, false);
    StepFrames(1);
  }
  // Moves the mouse in `steps` frames to where `world` is on the screen now (the view
  // may move on the way).
  void DragTo(engine::Vec2 world, int steps = 1) {
    engine::Vec2 from = engine::Input::mousePosition();
    engine::Vec2 to = ToScreen(world);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      StepFrames(1);
    }
  }
  void Finger(int id, engine::TouchPhase phase, engine::Vec2 world) {
    engine::Input::InjectTouch(id, phase, ToScreen(world));
  }

  engine::GameObject* tools = nullptr;
  RaycastController* raycast = nullptr;
  DragTool* dragTool = nullptr;
  WireTool* wireTool = nullptr;
  ToolsManager* toolsManager = nullptr;
  ContextMenu* contextMenu = nullptr;
};

}  // namespace game::testing
