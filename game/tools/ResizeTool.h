#pragma once
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// One handle of the resize gizmo. Dragged with the pointer it stretches the target along
// its own horizontal axis (axis 0), its vertical axis (axis 1), or both (any other axis);
// each scale stays within 0.1 and 12. Let go, it slides back to its place.
class ResizeTool : public engine::Behaviour {
 public:
  // Before the selection, the camera and the move tool read the same press.
  static constexpr int kExecutionOrder = -550;
  static constexpr float kMinScale = 0.1f;
  static constexpr float kMaxScale = 12.0f;

  int axis = 0;
  engine::Ref<engine::Transform> resizable;
  engine::Ref<PhysicalBehaviour> resizableBeh;
  bool isResizingGroup = false;
  engine::Ref<engine::Transform> resizingGroup;
  engine::Vec2 savedGroupScale;
  engine::Color holdColor = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // Drawn in the gizmo's space from its centre to the handle.
  engine::Ref<engine::LineRenderer> lineRenderer;
  int returnSpeed = 15;
  engine::Ref<engine::Transform> tr;
  engine::Vec3 clickPos;
  engine::Vec3 startPos;
  engine::Color startColor;
  bool isReturningPosition = false;
  int side = 1;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void OnHandleDown();
  void OnHandleDrag();
  void OnHandleUp();
  bool isHeld() const { return held_; }

 private:
  bool PointerOnHandle() const;
  void ResizeGroup(float d);
  void ResizeSingle(engine::Vec3 delta, engine::Vec3 pointer);
  void FollowPointer(engine::Vec3 pointer, bool horizontal);
  void ReturnStep();
  void SetLineEnd();

  bool held_ = false;
  engine::Vec3 lastPointer_;
};

}  // namespace game
