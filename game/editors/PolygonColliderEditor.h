#pragma once
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

// Edits a hand-made polygon collider: one draggable handle per point, and a marker in the
// middle of every edge that adds a point there when pressed. The handles are children of
// the collider's own object, so a handle's local position is its point.
class PolygonColliderEditor : public engine::Behaviour {
 public:
  // How near the pointer a press must be to an edge's marker to add a point.
  static constexpr float kIndicatorReach = 0.2f;

  engine::Ref<engine::PolygonCollider2D> polygonCollider;
  engine::Ref<engine::GameObject> pointHandleTemplate;
  engine::Ref<engine::GameObject> indicatorTemplate;
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Ref<engine::Transform>> handles;
  std::vector<engine::Ref<engine::GameObject>> indicators;
  bool isInitalized = false;

  void Awake() override;
  void Update() override;

  void InitializePolygonCollider();
  void CreateIndicators();
  void UpdateLineRendererAndIndicators();
  void UpdateLineRenderer();
  void AddNewPoint(int index, engine::Vec3 newPointPosition);
  void ReassignIndices(int startIndex);
  engine::Transform* CreateHandleForPoint(int pointIndex);
  // Rebuilds the handles for points set from outside (a file).
  void AlignWithExistingCollider();
};

}  // namespace game
