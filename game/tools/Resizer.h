#pragma once
#include <vector>

#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

class ResizeTool;

// The resize gizmo. It sits on the object being resized, turns with it and keeps its size
// on the screen; its handles change the object's scale. With two or more objects
// selected it resizes them as one: they are gathered under a pivot at the centre of their
// pictures and the pivot is scaled.
class Resizer : public engine::Behaviour {
 public:
  static constexpr float kGizmoDepth = -5.0f;
  // Orthographic size per unit of gizmo scale.
  static constexpr float kZoomPerScale = 6.0f;
  static constexpr float kSmallestScale = 0.1f;
  static constexpr float kLineWidthPerScale = 0.2f;

  std::vector<engine::Ref<ResizeTool>> resizeTools;
  engine::Ref<PhysicalBehaviour> resizable;
  engine::Ref<engine::Camera> _camera;
  bool isResizingGroup = false;
  std::vector<engine::Ref<PhysicalBehaviour>> resizingGroup;
  // The temporary parent of the selected bodies while they are resized together. It and
  // its children stay as they are when resizing ends.
  engine::Ref<engine::Transform> resizingGroupTransform;
  engine::Ref<engine::Transform> tr;
  engine::Vec3 startScale;
  float lastOrthoSize = 0.0f;

  void Awake() override;
  void Update() override;

  // Starts resizing the body, or the selection as a group; none ends resizing.
  void SetResizable(PhysicalBehaviour* body);

 private:
  void StartGroup();
  // The union of the members' picture bounds; false when no member is left.
  bool GroupBounds(engine::Bounds& bounds) const;
  void FollowTarget();
  void CompensateZoom();
};

}  // namespace game
