/*
 * Spawns a copy of a label template at a world point and hands its life to tweens: it grows and
 * fades in while it rises, and a delayed call fades it out and destroys it. ShowNotification
 * forwards to the current Instance, which Awake sets and OnDestroy clears, so callers need no
 * reference to the manager.
 */
#include "game/core/WorldNotificationManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
using engine::EaseType;
using engine::UpdateKind;

// Sets the starting alpha at once, so the label doesn't show at full strength before the first
// tween step. The lambdas hold a Ref and test it, because the label can be destroyed while the
// tween runs.
engine::TweenHandle FadeLabel(engine::Text* label, float from, float to, float duration) {
  label->color.a = from;
  engine::Ref<engine::Text> ref = label;
  return engine::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.0f; },
                                   [ref](float a) {
                                     if (ref) ref->color.a = a;
                                   },
                                   to, duration, label)
      .SetEase(EaseType::Linear)
      .SetUpdate(UpdateKind::Unscaled);
}
}  // namespace

void WorldNotificationManager::Awake() { Instance = this; }

void WorldNotificationManager::OnDestroy() {
  // A newer manager may have taken the slot already, and it must stay.
  if (Instance == this) Instance = nullptr;
}

void WorldNotificationManager::ShowNotification(engine::Vec3 worldPosition, const std::string& message) {
  if (Instance) Instance->Spawn(worldPosition, message);
}

engine::GameObject* WorldNotificationManager::Spawn(engine::Vec3 worldPosition, const std::string& message) {
  if (!notificationPrefab) {
    engine::Log::Error("WorldNotificationManager: no notification template");
    return nullptr;
  }
  engine::Vec3 start = worldPosition + engine::Vec3{0, initialYOffset, 0};
  engine::GameObject* copy = engine::Instantiate(notificationPrefab.get(), start, engine::Quaternion::identity());
  auto* label = copy ? copy->GetComponent<engine::Text>() : nullptr;
  if (!label) {
    engine::Log::Error("WorldNotificationManager: the notification template has no text label on its root");
    if (copy) engine::Object::Destroy(copy);
    return nullptr;
  }
  engine::Transform* t = copy->transform();
  // A world-space label template is usually scaled down from canvas units; the pop-in
  // grows it back to that scale (1 for an unscaled template).
  engine::Vec3 fullScale = t->localScale();
  t->SetLocalScale({0, 0, 0});
  label->text = message;
  // Read before FadeLabel overwrites it; this is the template's own alpha, where the fade-in ends
  // and the fade-out starts.
  float alpha = label->color.a;

  engine::Tweens::Scale(t, fullScale, fadeInTime).SetEase(EaseType::OutBack).SetUpdate(UpdateKind::Unscaled);
  FadeLabel(label, 0.0f, alpha, fadeInTime);
  engine::Tweens::Move(t, start + engine::Vec3{0, floatDistance, 0}, floatDuration)
      .SetEase(EaseType::OutQuad)
      .SetUpdate(UpdateKind::Unscaled);
  engine::Ref<engine::Text> ref = label;
  float fadeOut = fadeOutTime;
  // With 1 s of floating and 0.2 s of fade-out the wait is 0.8 s, so the fade ends with the rise.
  // A fade-out longer than the float starts at once.
  engine::Tweens::DelayedCall(
      std::max(floatDuration - fadeOutTime, 0.0f),
      [ref, alpha, fadeOut] {
        if (!ref) return;
        engine::Ref<engine::GameObject> owner = ref->gameObject();
        FadeLabel(ref.get(), alpha, 0.0f, fadeOut).OnComplete([owner] {
          if (owner) engine::Object::Destroy(owner.get());
        });
      },
      true, copy);
  return copy;
}

}  // namespace game
