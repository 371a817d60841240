#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// Removes physical objects that enter or leave it; parts of larger objects are only switched off.
class DestroyTrigger : public engine::Behaviour {
 public:
  bool workOnCollision = false;
  bool ignoreOtherTriggers = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

 private:
  void OnTrigger(engine::Collider2D* other);
  static void Remove(engine::GameObject* object);
};

}  // namespace game
