#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/items/weapons/RopeLine.h"

namespace engine {
class ComponentType;
}

namespace game {

// A gun that hooks the first solid thing its ray meets and ties itself to that point by a
// rope of the distance at that moment; the next activation lets go.
class HookGunBehaviour : public engine::Behaviour {
 public:
  int32_t distance = 25;
  float cooldownTime = 0.1f;
  std::vector<engine::AudioClip::Ptr> interactSounds;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> barrel;
  engine::Ref<engine::Transform> lineStartPoint;
  engine::Ref<RopeLine> ropeBehaviour;
  engine::Ref<engine::Transform> hook;
  engine::Ref<engine::GameObject> hookPrefab;
  bool isCooldown = false;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::DistanceJoint2D> distanceJoint;
  bool isConnected = false;
  engine::Ref<engine::Transform> connectingPoint;
  engine::Ref<engine::GameObject> connectingObject;
  engine::Vec3 startHookPosition;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Interact() { Shoot(); }
  void Shoot();
  void ResetHook();
  void InitializeHook();
  engine::Routine Cooldown();

 private:
  void HookTo(const engine::RaycastHit2D& hit);
  void Mark(const engine::RaycastHit2D& hit);
};

}  // namespace game
