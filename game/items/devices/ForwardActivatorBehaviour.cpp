/*
 * Aims a ray each frame, draws it as a line and remembers the body it meets; Interact then passes
 * the activation on to that body. Interact casts nothing itself, so it acts on what the latest
 * Update found.
 */
#include "game/items/devices/ForwardActivatorBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Interactable.h"

namespace game {

void ForwardActivatorBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ForwardActivatorBehaviour::Interact);
  t.Op("DisableIndicator", &ForwardActivatorBehaviour::DisableIndicator);
}

void ForwardActivatorBehaviour::Start() {
  if (!lineRenderer) return;
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetEnabled(true);
}

void ForwardActivatorBehaviour::Update() {
  float range = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  engine::Vec3 own = transform()->position();
  if (lineRenderer) lineRenderer->SetPosition(0, own);
  if (!rayPoint) return;
  engine::Vec2 right = transform()->right();
  float side = transform()->localScale().x;
  // The x scale carries the facing: at -1, a right vector of (1, 0) becomes (-1, 0), so a mirrored
  // object aims the other way, and a miss draws the line to origin.x - range.
  engine::Vec2 dir{right.x * side, right.y * side};
  engine::Vec3 origin = rayPoint->position();
  hit = engine::Physics2D::Raycast({origin.x, origin.y}, dir, range);
  hitBody = hit.transform;
  engine::Vec3 end = hit ? engine::Vec3{hit.point.x, hit.point.y, 0}
                         : engine::Vec3{origin.x + dir.x * range, origin.y + dir.y * range, origin.z};
  if (lineRenderer) lineRenderer->SetPosition(1, end);
}

void ForwardActivatorBehaviour::Interact() {
  if (engine::Transform* body = hitBody.get()) {
    auto* target = body->GetComponent<Interactable>();
    // A body that is itself a forward activator is skipped, so two of them facing each other can't
    // keep activating one another.
    if (target && !body->GetComponent<ForwardActivatorBehaviour>()) target->Interact();
  }
  if (indicator) indicator->SetActive(true);
  Invoke("DisableIndicator", kIndicatorSeconds);
}

void ForwardActivatorBehaviour::DisableIndicator() {
  if (indicator) indicator->SetActive(false);
}

}  // namespace game
