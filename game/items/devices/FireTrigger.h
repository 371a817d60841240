#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// Sets what enters it on fire a moment later.
class FireTrigger : public engine::Behaviour {
 public:
  static constexpr float kDelaySeconds = 0.1f;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
