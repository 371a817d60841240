/*
 * Removes the handle from the tool manager's list as it dies, and turns a tap into the destruction
 * of the linked object.
 */
#include "game/tools/WireDeleter.h"

#include "game/tools/ToolsManager.h"

namespace game {

void WireDeleter::OnDestroy() {
  if (ToolsManager* tools = ToolsManager::Instance)
    std::erase_if(tools->wireDeleters, [&](const engine::Ref<engine::GameObject>& h) { return h.get() == gameObject(); });
}

void WireDeleter::Interact() {
  if (connectedRope) Destroy(connectedRope.get());
  if (!transform()->parent()) Destroy(gameObject());
}

void WireDeleter::Move(engine::Vec3 position) {
  engine::Transform* t = _transform ? _transform.get() : transform();
  // The incoming z is ignored.
  t->SetPosition({position.x, position.y, kDepth});
}

}  // namespace game
