#pragma once
#include <string>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/WeaponBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// An item that snaps onto a matching slot of a firearm it touches (a scope, an
// under-barrel part, an ammunition box, a silencer), rides there, and comes off again
// through the context menu.
class WeaponAttachmentBehaviour : public engine::Behaviour {
 public:
  using OnAction = engine::BoundEvent;

  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  int32_t attachmentId = 0;
  std::string attachmentName;
  AttachmentType attachmentType = AttachmentType::Sight;
  SpecificAttachment specificType = SpecificAttachment::None;
  bool disableCollider = false;
  AmmoType ammoType = AmmoType::Default;
  bool isAttached = false;
  bool isCooldown = false;
  engine::Ref<engine::Transform> attachedTransform;
  engine::Vec2 startScale;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  OnAction onAttached;
  OnAction onDetached;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void TryDisableCollider();
  void OnDetach();
  void AttachCooldown();
  engine::Routine Cooldown();

 private:
  void SetCollidersEnabled(bool value);
};

}  // namespace game
