#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/EditorPointer.h"

namespace game {

// A handle of a hand-made circle collider: the move handle drags the circle, a radius
// handle sets its radius from how far along x it is pulled.
class PointMoving : public engine::Behaviour, public EditorPointerTarget {
 public:
  engine::Ref<engine::Transform> tr;
  // True: the handle moves the circle; false: it sets the radius.
  bool move = true;
  engine::Ref<engine::CircleCollider2D> circle;
  engine::Ref<DrawCollider> drawCircle;
  // The radius handles.
  std::vector<engine::Ref<engine::Transform>> xPoints;
  bool movePoints = false;
  float distance = 0.0f;
  engine::Vec3 startPos;
  engine::Vec2 standartPos;

  void Awake() override;

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return 1; }
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;

 private:
  void SetRadiusHandlesActive(bool value);
};

}  // namespace game
