/*
 * Holds the settings and the reused raycast state of a beam whose length is measured anew on each
 * tick.
 */
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {
class ComponentType;
}

namespace game {

// A laser line from the sight up to the first obstacle in front of it.
class LasetSightBehaviour : public engine::Behaviour {
 public:
  static constexpr size_t kHitBuffer = 8;

  engine::Ref<engine::GameObject> laser;
  engine::Ref<engine::Transform> laserVisual;
  // While false, Tick does nothing and the visual keeps the scale it has.
  bool useRaycastLogic = false;
  engine::Ref<engine::Transform> origin;
  // Also the beam's length when the ray hits nothing.
  float maxDistance = 12;
  int32_t hitMask = ~0;
  // Taken off the measured length, so the beam ends just short of the surface.
  float skin = 0.01f;
  bool useFixedUpdate = false;
  // Colliders the beam passes through, compared by pointer.
  std::vector<engine::Ref<engine::Collider2D>> extraIgnore;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void Interact();
  void SetLaser(bool value);
  void Tick();
  bool ShouldIgnore(const engine::Collider2D* col) const;

 private:
  engine::ContactFilter2D filter_;
  // A member so that its storage is reused; Tick clears it before each cast.
  std::vector<engine::RaycastHit2D> hits_;
};

}  // namespace game
