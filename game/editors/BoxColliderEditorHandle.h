#pragma once
#include <array>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/editors/EditorPointer.h"

namespace game {

// One corner handle of a hand-made box collider: dragging it resizes the box, the
// opposite corner staying put, and keeps the outline and the other handles on it.
class BoxColliderEditorHandle : public engine::Behaviour, public EditorPointerTarget {
 public:
  static constexpr float kHandleDepth = -4.0f;
  static constexpr float kSmallestSize = 0.1f;

  engine::Ref<engine::BoxCollider2D> colliderElement;
  engine::Ref<engine::LineRenderer> lineRenderer;
  // 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
  std::array<engine::Ref<engine::Transform>, 4> handles;
  int handleIndex = 0;
  bool isDragging = false;
  engine::Vec3 initialMousePosition;
  engine::Vec3 initialColliderSize;
  engine::Vec3 initialColliderOffset;
  float minScale = 0.8f;
  float maxScale = 5.0f;

  void Awake() override;
  void Update() override;

  void UpdateLineRendererPositions();
  void UpdateHandlePositions();
  void AdjustHandleSizes();
  void UpdateOperators();
  void FitToCollider(const engine::BoxCollider2D* otherCollider);

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return 1; }
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;

 private:
  std::array<engine::Vec3, 4> LocalCorners() const;
};

}  // namespace game
