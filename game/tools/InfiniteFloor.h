#pragma once
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/object/Transform.h"
#include <climits>
#include <memory>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// The camera the scene dressing follows: the camera controller's, else the main camera.
engine::Camera* SceneCamera();

// Endless ground: copies of one segment laid side by side under the view from a small
// pool, and one very long box that follows the camera in large steps so its end is
// never reached.
class InfiniteFloor : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> segmentPrefab;
  float segmentWidth = 0;  // 0 or less: the width of the segment's pictures
  int maxSegments = 32;
  float colliderHalfLength = 250000;
  float recenterStep = 100000;  // 0 or less: the collider stays put
  float extraDepth = 0;
  std::shared_ptr<engine::PhysicsMaterial2D> physicsMaterial;
  engine::Ref<engine::Collider2D> copySurfaceFrom;
  bool applyCameraBounds = true;

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::BoxCollider2D> box;
  std::vector<engine::Ref<engine::Transform>> pool;
  int lastFirst = INT_MIN, lastLast = INT_MIN;
  int colliderStepIndex = INT_MIN;

  static void Reflect(engine::ComponentType& t);

  bool TryGetSegmentBounds(engine::Bounds& bounds) const;
  void BuildCollider();
  bool ResolveSegmentWidth();
  void RecenterCollider(float camX);
  // A set-up step for scene building: lifts the floor so its top meets the old floor's.
  void SnapToOldFloor();

  void Start() override;
  void LateUpdate() override;

 private:
  void LaySegments(int first, int last);
};

}  // namespace game
