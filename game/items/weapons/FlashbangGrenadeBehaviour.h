#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"

namespace engine {
class ComponentType;
}

namespace game {

class PhysicalBehaviour;

// A grenade that knocks out and pushes the bodies it can see: anything between the
// grenade and a body shields it. It deals no damage.
class FlashbangGrenadeBehaviour : public engine::Behaviour {
 public:
  float throwForce = 250;
  float timeToExplosion = 2.5f;
  float radius = 5;
  float criticalDistance = 1;
  // Whole seconds, from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> knockoutTime{5, 10};
  engine::Ref<engine::GameObject> particle;
  engine::Ref<engine::GameObject> decal;
  float decalRadius = 0;
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  engine::AudioClip::Ptr explosionSound;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);
  float Radius() const { return radius; }
  engine::Transform* tr() const { return transform(); }

  void Interact();
  void Explode();

 private:
  engine::Routine Fuse();
  void Flash(PhysicalBehaviour* body, engine::Vec3 at);
};

}  // namespace game
