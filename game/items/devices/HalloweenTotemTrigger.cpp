/*
 * Waits for an instantKill blade to stab while it is inside the trigger, then wakes the totem
 * once. Entry subscribes to the blade's onStab and exit drops the subscription; enteredKnives
 * records which blades are subscribed. ActivateTotem fires onActivated at once and shows the
 * particles and eyes after kWakeSeconds.
 */
#include "game/items/devices/HalloweenTotemTrigger.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace game {

void HalloweenTotemTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (isActivated || !other) return;
  auto* blade = other->GetComponent<SharpBehaviour>();
  if (!blade || !blade->instantKill) return;
  engine::Ref<SharpBehaviour> key = blade;
  // A blade already listed must not subscribe a second time.
  if (std::find(enteredKnives.begin(), enteredKnives.end(), key) != enteredKnives.end()) return;
  enteredKnives.push_back(key);
  engine::Ref<HalloweenTotemTrigger> self = this;
  blade->onStab.AddListener([self] {
    if (self) self->ActivateTotem();
  });
}

void HalloweenTotemTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  if (isActivated || !other) return;
  auto* blade = other->GetComponent<SharpBehaviour>();
  if (!blade) return;
  auto it = std::find(enteredKnives.begin(), enteredKnives.end(), engine::Ref<SharpBehaviour>(blade));
  if (it == enteredKnives.end()) return;
  enteredKnives.erase(it);
  blade->onStab.RemoveAllListeners();
}

void HalloweenTotemTrigger::ActivateTotem() {
  // Several blades may hold a listener, and exits are ignored after activation, so later stabs end
  // here.
  if (isActivated) return;
  isActivated = true;
  onActivated.Invoke();
  engine::Ref<HalloweenTotemTrigger> self = this;
  engine::Tweens::DelayedCall(kWakeSeconds, [self] {
    if (!self) return;
    if (self->particleObject) self->particleObject->SetActive(true);
    engine::GameObject* eyes = self->eyesObject.get();
    if (!eyes) return;
    eyes->SetActive(true);
    // The eyes start flat and open as y grows from 0 to 1, while x stays 1 and z stays 0.
    eyes->transform()->SetLocalScale({1, 0, 0});
    engine::Transform* t = eyes->transform();
    engine::Tweens::To<float>([t] { return t->localScale().y; },
                              [t](float y) {
                                engine::Vec3 s = t->localScale();
                                t->SetLocalScale({s.x, y, s.z});
                              },
                              1.0f, kEyesSeconds, t);
  }, false, this);
}

}  // namespace game
