/*
 * Delivers the primary button's press, drag and release to one editor object at a time. On a press
 * outside the interface, Update asks TargetAt for the best-ranked target, keeps its component in
 * held_ and goes on sending to it until the button is up, even when the pointer has left its
 * collider. Candidates come from enabled colliders and from the enabled behaviours on the same
 * game object.
 */
#include "game/editors/EditorPointer.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "game/core/Utility.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { EditorPointerRouter::Instance = nullptr; }, true);

// The first enabled behaviour that is also a target wins, in component order; `owner` receives the
// same object as a component, which can be kept in a Ref.
EditorPointerTarget* TargetOn(engine::GameObject* go, engine::Component** owner) {
  for (const auto& component : go->components()) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    if (auto* target = dynamic_cast<EditorPointerTarget*>(component.get())) {
      if (owner) *owner = component.get();
      return target;
    }
  }
  return nullptr;
}
}  // namespace

void EditorPointerRouter::Reflect(engine::ComponentType& t) { t.executionOrder = kExecutionOrder; }

void EditorPointerRouter::Awake() { Instance = this; }

void EditorPointerRouter::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

EditorPointerTarget* EditorPointerRouter::TargetAt(engine::Vec3 point, engine::Component** owner) {
  EditorPointerTarget* best = nullptr;
  int highest = std::numeric_limits<int>::min();
  float nearest = std::numeric_limits<float>::infinity();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll({point.x, point.y})) {
    if (!collider || !collider->isActiveAndEnabled()) continue;
    engine::Component* found = nullptr;
    EditorPointerTarget* target = TargetOn(collider->gameObject(), &found);
    if (!target) continue;
    float z = collider->transform()->position().z;
    int priority = target->PointerPriority();
    // Priority 1 at z 5 beats priority 0 at z -3; with equal priorities z -3 wins.
    if (priority > highest || (priority == highest && z < nearest)) {
      highest = priority;
      nearest = z;
      best = target;
      if (owner) *owner = found;
    }
  }
  return best;
}

void EditorPointerRouter::Update() {
  engine::Vec3 pointer = Utility::mousePosition();
  if (engine::Input::GetMouseButtonDown(0) && !Utility::IsPointerOverUIObject()) {
    engine::Component* owner = nullptr;
    if (EditorPointerTarget* target = TargetAt(pointer, &owner)) {
      held_ = owner;
      target->OnPointerPress(pointer);
    }
  }
  // A press falls through to here, so its first drag call comes in the same frame.
  if (!held_) return;
  auto* target = dynamic_cast<EditorPointerTarget*>(held_.get());
  if (engine::Input::GetMouseButton(0)) {
    target->OnPointerDrag(pointer);
    return;
  }
  // Cleared before the call, so isHolding() is already false inside OnPointerRelease.
  held_ = nullptr;
  target->OnPointerRelease();
}

}  // namespace game
