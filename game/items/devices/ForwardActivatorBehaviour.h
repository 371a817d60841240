#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A beam that activates whatever item it points at when it is itself activated; an
// activator never activates another activator.
class ForwardActivatorBehaviour : public engine::Behaviour {
 public:
  static constexpr float kIndicatorSeconds = 0.2f;

  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Transform> rayPoint;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::GameObject> indicator;
  // The last beam hit; its body is kept by handle, since it may be gone by the next use.
  engine::RaycastHit2D hit;
  engine::Ref<engine::Transform> hitBody;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void Update() override;

  void Interact();
  void DisableIndicator();
};

}  // namespace game
