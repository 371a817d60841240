#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Camera.h"

namespace game {

class PhysicalBehaviour;

// A ray-cast hit that outlives the frame: the collider is a weak handle.
struct PointerHit {
  engine::Vec2 point;
  engine::Vec2 normal;
  float distance = 0.0f;
  float fraction = 0.0f;
  engine::Ref<engine::Collider2D> collider;
  explicit operator bool() const { return static_cast<bool>(collider); }
  engine::GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

// The pointer ray: at every press it casts once, keeps the hit for the tools that read it
// in the same frame, and routes the press to the object's context click, to the interact
// tool or to a cable-removal handle. It runs before every tool in the frame.
class RaycastController : public engine::Behaviour {
 public:
  // The pointer ray's length in world units; the game camera looks along the depth axis,
  // so the cast reports the collider at the pointer's point whatever the length.
  static constexpr float kRayLength = 10.0f;
  static constexpr int kExecutionOrder = -500;

  static inline PointerHit hit;
  static inline engine::Ref<engine::Camera> cam;
  // While set a press refreshes `hit` but is routed nowhere.
  static inline bool IgnoreObjectsDetecting = false;
  engine::Ref<PhysicalBehaviour> detectedObject;

  static void Reflect(engine::ComponentType& t);

  static void UseRaycast();
  // Every hit along the pointer ray, nearest first.
  static std::vector<engine::RaycastHit2D> HitArray();
  // Every collider at the world point.
  static std::vector<engine::RaycastHit2D> HitFromPointArray(float x, float y);

  void Start() override;
  void Update() override;

 private:
  static engine::Ray PointerRay();
  void RoutePress();
};

}  // namespace game
