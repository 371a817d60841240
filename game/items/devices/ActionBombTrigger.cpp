#include "game/items/devices/ActionBombTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

// One listener per bomb: a bomb with several colliders, or one that comes back before
// its listener left, keeps the one it has, so that an explosion raises the event once.
void ActionBombTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  auto* bomb = other ? other->GetComponent<BombBehaviour>() : nullptr;
  if (!bomb) return;
  engine::Ref<BombBehaviour> key = bomb;
  if (bombActions.count(key)) return;
  engine::Ref<ActionBombTrigger> self = this;
  bombActions[key] = bomb->onExplode.AddListener([self] {
    if (self) self->onExplodeLocal.Invoke();
  });
}

void ActionBombTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  auto* bomb = other ? other->GetComponent<BombBehaviour>() : nullptr;
  if (!bomb || !bombActions.count(engine::Ref<BombBehaviour>(bomb))) return;
  engine::Ref<BombBehaviour> key = bomb;
  engine::Ref<ActionBombTrigger> self = this;
  engine::Tweens::DelayedCall(kLeaveDelaySeconds, [self, key] {
    if (!self) return;
    auto it = self->bombActions.find(key);
    if (it == self->bombActions.end()) return;
    if (BombBehaviour* b = key.get()) b->onExplode.RemoveListener(it->second);
    self->bombActions.erase(it);
  }, false, this);
}

void ActionBombTrigger::OnDestroy() {
  for (auto& [bomb, listener] : bombActions)
    if (bomb) bomb->onExplode.RemoveListener(listener);
  bombActions.clear();
}

}  // namespace game
