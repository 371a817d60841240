#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/editors/EditorPointer.h"

namespace game {

class PolygonColliderEditor;

// The handle of one point of a polygon collider; dragging it moves the point.
class PolygonHandle : public engine::Behaviour, public EditorPointerTarget {
 public:
  engine::Ref<PolygonColliderEditor> polygonEditor;
  engine::Ref<engine::PolygonCollider2D> polygonCollider;
  int pointIndex = 0;
  float minScale = 0.8f;
  float mxScale = 3.0f;
  bool isDragging = false;

  void Update() override;

  void StartDragging();
  void StopDragging();
  void AdjustSize();

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return 1; }
  void OnPointerRelease() override { StopDragging(); }
};

}  // namespace game
