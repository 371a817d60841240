#include "game/core/CarElement.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/AnchoredJoint2D.h"
#include "game/core/ActionManager.h"

namespace game {

void CarElement::Reflect(engine::ComponentType& t) {
  t.Op("Detach", &CarElement::Detach);
  t.Op("Remount", &CarElement::Remount);
}

void CarElement::Start() {
  if (checkJointOnStart) StartCoroutine(CheckJoint());
}

engine::Routine CarElement::CheckJoint() {
  co_await engine::wait::SecondsRealtime(kStartCheckSeconds);
  if (!joint) Detach();
}

void CarElement::OnJointBreak2D(engine::Joint2D* broken) {
  if (!broken || broken != joint.get()) return;
  Detach();
  if (particle) particle->Play();
}

// From here on the part is cleared, undone and saved like any other world object.
void CarElement::Detach() {
  PhysicalBehaviour* physical = physicalBehaviour.get();
  if (!physical) return;
  physical->transform()->SetParent(nullptr);
  physical->parent = nullptr;
  onDetach.Invoke();
  ActionManager::AddObject(physical->gameObject());
}

// Measured again from where the part is, the joint would keep whatever the last steps moved
// the part by while the body grew under it; the points it was made with are where it belongs.
void CarElement::Remount() {
  if (auto* anchored = dynamic_cast<engine::AnchoredJoint2D*>(joint.get()))
    anchored->SetConnectedAnchor(anchored->connectedAnchor());
}

}  // namespace game
