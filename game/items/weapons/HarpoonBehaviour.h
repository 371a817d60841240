#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/items/weapons/RopeLine.h"

namespace engine {
class ComponentType;
}

namespace game {

// A gun whose hook flies out on a rope to its full length or until it hits something,
// and is reeled back in and stowed on the next activation. The hook may carry a blade or
// a taser dart.
class HarpoonBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> hook;
  // The hook's blade, switched on while the hook is out.
  engine::Ref<SharpBehaviour> hookSharpBehaviour;
  engine::Ref<engine::Collider2D> hookCollider;
  engine::Ref<engine::DistanceJoint2D> joint;
  engine::Ref<PhysicalBehaviour> hookPhysicalBehaviour;
  engine::Ref<engine::Rigidbody2D> hookRigidbody;
  engine::Ref<RopeLine> ropeBehaviour;
  engine::Ref<engine::Transform> firstRopePoint, secondRopePoint;
  int32_t force = 0;
  int32_t returnSpeed = 0;
  int32_t maxDistance = 20;
  std::vector<engine::AudioClip::Ptr> sounds;
  engine::AudioClip::Ptr returnSound;
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<engine::Transform> hookTransform;
  engine::Ref<engine::AudioSource> audioSource;
  bool cooldown = false;
  bool isReturning = false;
  engine::Vec3 startHookPosition, startHookRotation;
  bool isChangingDistance = false;
  bool isActivated = false;
  engine::Ref<engine::Joint2D> additionalJoint;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void Interact();
  float HookDistance() const;
  void StopChangingDistance();
  void SetRopeActive(bool value);
  void SetHookCollidersActive(bool value);
  void PlaySound();
  engine::Routine Cooldown();
  engine::Routine ReturnTimer();

 private:
  void Fire();
  void FlyOut();
  void ReelIn();
  void SetBladeActive(bool value);
};

}  // namespace game
