#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/IPhysicalCompanion.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

class SharpBehaviour;

// Where blades and needles stab into a body part: its trigger area tells which blades
// are inside, and a blade whose collider leaves it is released.
class SharpConnector : public engine::Behaviour, public IPhysicalCompanion {
 public:
  bool sharpConnected = false;
  bool createTrigger = false;
  bool useCustomSound = false;
  engine::AudioClip::Ptr customSound;
  std::vector<engine::Ref<engine::SliderJoint2D>> joints;
  std::vector<engine::Ref<SharpBehaviour>> sharpBehaviours;
  // The kinds of effect handed to this part, by type name, duplicates kept.
  std::vector<std::string> activeSyringes;
  std::vector<engine::Ref<engine::Collider2D>> enteredColliders;
  bool isDisconnectCooldown = false;
  engine::Coroutine disconnectCooldown;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;

  const engine::AudioClip::Ptr& GetCustomSound() const { return customSound; }

  void Start() override;
  // The part's physical object and this connector know each other.
  void OnPhysicalAwake(PhysicalBehaviour& physical) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void CreateTrigger();
  void ConnectSharp(SharpBehaviour* sharpBehaviour, engine::SliderJoint2D* sliderJoint, float disconnectCooldownTime);

 private:
  void IgnoreOwnBody(engine::Collider2D& trigger);
  void DisconnectSharp(SharpBehaviour* sharpBehaviour, engine::SliderJoint2D* joint);
  bool OverlapsTrigger(const engine::Collider2D* blade) const;
  engine::Routine DisconnectCooldown(float seconds);

  engine::Ref<engine::Collider2D> trigger_;
};

}  // namespace game
