/*
 * Wraps the engine's tweens for the window: each runs on unscaled time, and the fades and scales
 * first stop whatever tween is running on their target. The remaining helpers switch objects on or
 * off and accept null.
 */
#include "game/online/WorkshopTween.h"

#include "engine/tween/Tweens.h"

namespace game {

engine::TweenHandle WorkshopTween::Fade(engine::CanvasGroup* group, float to, float duration,
                                        std::function<void()> done) {
  if (!group) {
    // The callback runs at once when there is nothing to fade, so a chain of steps continues even
    // if a group is not assigned.
    if (done) done();
    return {};
  }
  // Two tweens on one group would both write its alpha. The group is also passed as the new
  // tween's target, which lets the next Kill find it.
  engine::Tweens::Kill(group);
  engine::Ref<engine::CanvasGroup> ref = group;
  return engine::Tweens::To<float>(
             [ref] { return ref ? ref->alpha : 0.0f; },
             [ref](float a) {
               if (ref) ref->alpha = a;
             },
             to, duration, group)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete(std::move(done));
}

engine::TweenHandle WorkshopTween::Scale(engine::Transform* transform, engine::Vec3 to, float duration,
                                         std::function<void()> done) {
  if (!transform) {
    if (done) done();
    return {};
  }
  engine::Tweens::Kill(transform);
  return engine::Tweens::Scale(transform, to, duration)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete(std::move(done));
}

engine::TweenHandle WorkshopTween::Delay(float seconds, std::function<void()> fn, engine::Object* target) {
  return engine::Tweens::DelayedCall(seconds, std::move(fn), true, target);
}

void WorkshopTween::SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void WorkshopTween::SetActive(engine::Component* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

bool WorkshopTween::IsActive(const engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace game
