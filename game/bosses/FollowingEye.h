#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// Moves the pupil of an eye toward a target inside an ellipse around its centre.
class FollowingEye : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> socket_;
  engine::Ref<engine::Transform> pupil;
  engine::Ref<engine::Transform> target;
  float radiusX = 0.12f, radiusY = 0.12f;
  float strength = 1;
  float followSpeed = 14;
  float returnSpeed = 10;
  float deadZone = 0.002f;
  engine::Vec3 centerLocal;
  engine::Vec3 vel;
  bool inited = false;

  void SetTarget(engine::Transform* t) { target = t; }
  // Puts the pupil at once where it looks at `point`.
  void LookAtPoint(engine::Vec3 point);

  void Awake() override;
  void LateUpdate() override;

 private:
  void DefaultParts();
};

}  // namespace game
