#pragma once
#include <map>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/physics/Collider2D.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// Raises its own event when a bomb explodes inside it: a bomb that enters gets a
// listener, which leaves a moment after the bomb does.
class ActionBombTrigger : public engine::Behaviour {
 public:
  static constexpr float kLeaveDelaySeconds = 0.1f;

  engine::BoundEvent onExplodeLocal;
  // Each bomb inside and the listener it carries for this zone.
  std::map<engine::Ref<BombBehaviour>, engine::ListenerId> bombActions;

  ActionBombTrigger() = default;
  // A copy listens to no bomb yet.
  ActionBombTrigger(const ActionBombTrigger& other) : engine::Behaviour(other), onExplodeLocal(other.onExplodeLocal) {}
  ActionBombTrigger& operator=(const ActionBombTrigger& other) {
    engine::Behaviour::operator=(other);
    onExplodeLocal = other.onExplodeLocal;
    return *this;
  }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override;
};

}  // namespace game
