#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"

namespace engine {
class ComponentType;
}

namespace game {

// A grenade that sprays nails: each nail is a world object of its own that stays, can be
// undone and is saved like a spawned item.
class NailGrenadeBehaviour : public engine::Behaviour {
 public:
  int32_t nailsCount = 10;
  engine::Ref<engine::GameObject> nail;
  std::array<float, 2> force{0, 0};
  int32_t timeToExplosion = 3;
  engine::Ref<engine::GameObject> particlePrefab;
  engine::Ref<engine::Transform> indicator;
  engine::AudioClip::Ptr activationSound;
  engine::AudioClip::Ptr explosionSound;
  engine::Ref<engine::AudioSource> audioSource;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);
  engine::Transform* _transform() const { return transform(); }

  void Start() override;
  void Activate();

 private:
  engine::Routine Fuse();
  void Explode();
  void SprayNail(engine::Vec3 centre);
};

}  // namespace game
