#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/StartButtons.h"

namespace game {

class HeldWeapon;
class PhysicalBehaviour;

// A backpack with a socket for one firearm: a free weapon that touches it hangs in the
// socket on a fixed joint until "Detach weapon" or a grabbing hand lets it go.
class BackpackBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<engine::Transform> weaponSocket;
  engine::Ref<HeldWeapon> connectedWeapon;
  engine::Ref<engine::FixedJoint2D> joint;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  StartButtons addedContextButton;

  BackpackBehaviour() = default;
  // A copy starts with an empty socket.
  BackpackBehaviour(const BackpackBehaviour& other);
  BackpackBehaviour& operator=(const BackpackBehaviour& other);

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void DetachWeapon();
  void RemoveConnectedWeapon() { connectedWeapon = nullptr; }

 private:
  engine::Routine JoinWeapon(engine::Ref<engine::Rigidbody2D> weaponBody);
};

}  // namespace game
