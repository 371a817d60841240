/*
 * Joins two bodies with a hinge and keeps the pin's life tied to it. Start calls MakeJoint unless
 * a joint exists already; Update destroys the pin once the hinge is gone, and OnDestroy removes
 * the hinge and the pin's entries in the body and the registry.
 */
#include "game/tools/Pin.h"

#include <limits>

#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/RaycastController.h"
#include "game/tools/ToolsManager.h"

namespace game {

void Pin::Start() {
  if (!joint) MakeJoint();
  if (!isJointCreated) return;  // nothing to join: already on its way out
  if (deleter) {
    deleter->connectedRope = gameObject();
    if (ToolsManager* tools = ToolsManager::Instance) tools->wireDeleters.push_back(deleter->gameObject());
  }
  ActionManager::AddObject(gameObject());
}

// The first two distinct bodies under the pin, in the order the query reports them;
// triggers and colliders of objects that are not bodies do not count.
void Pin::FindBodies() {
  engine::Vec3 at = transform()->position();
  for (const engine::RaycastHit2D& hit : RaycastController::HitFromPointArray(at.x, at.y)) {
    if (!hit.collider || hit.collider->isTrigger()) continue;
    auto* body = hit.collider->GetComponent<PhysicalBehaviour>();
    if (!body) continue;
    if (!firstBody) {
      firstBody = body;
    } else if (body != firstBody.get()) {
      secondBody = body;
      return;
    }
  }
}

void Pin::MakeJoint() {
  // The point is searched only when neither body was set beforehand; a pair assigned by the caller
  // is kept. With just one body known, the pin destroys itself.
  if (!firstBody && !secondBody) FindBodies();
  if (!secondBody || !firstBody) {
    Destroy(gameObject());
    return;
  }
  // Keeps the world position, so the pin stays at its point and from then on moves with the second
  // body.
  transform()->SetParent(secondBody->transform(), true);
  firstBody->connectedPins.push_back(this);
  auto* hinge = firstBody->gameObject()->AddComponent<engine::HingeJoint2D>();
  hinge->SetConnectedBody(secondBody->rb.get());
  // A force of 0 becomes infinity, since passed on as it is it would mean a hinge that breaks
  // under any load.
  hinge->SetBreakForce(jointForce != 0 ? static_cast<float>(jointForce) : std::numeric_limits<float>::infinity());
  hinge->SetAutoConfigureConnectedAnchor(true);
  // The anchor is in the first body's own space: with an unrotated, unscaled body at (3, 1) and
  // the pin at (4, 1) it is (1, 0).
  engine::Vec3 local = firstBody->transform()->InverseTransformPoint(transform()->position());
  hinge->SetAnchor({local.x, local.y});
  joint = hinge;
  isJointCreated = true;
  if (firstBody->isWiresDisabled) gameObject()->SetActive(false);
  if (ActionManager* registry = ActionManager::Instance()) registry->createdPins.push_back(this);
}

void Pin::Update() {
  // The flag tells a hinge that broke or was removed from one that has not been made yet.
  if (isJointCreated && !joint) Destroy(gameObject());
}

void Pin::OnDestroy() {
  if (joint) Destroy(joint.get());
  if (PhysicalBehaviour* body = firstBody.get())
    std::erase_if(body->connectedPins, [&](const engine::Ref<Pin>& p) { return p.get() == this; });
  if (ActionManager* registry = ActionManager::Instance()) {
    registry->RemoveFromHash(gameObject());
    std::erase_if(registry->createdPins, [&](const engine::Ref<Pin>& p) { return p.get() == this; });
  }
}

}  // namespace game
