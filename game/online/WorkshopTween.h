#pragma once
#include <functional>

#include "engine/object/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// The window's fades and delays, all in real time so that they run while the game is
// paused. A new fade of a group replaces the one running on it.
class WorkshopTween {
 public:
  static engine::TweenHandle Fade(engine::CanvasGroup* group, float to, float duration,
                                  std::function<void()> done = nullptr);
  static engine::TweenHandle Scale(engine::Transform* transform, engine::Vec3 to, float duration,
                                   std::function<void()> done = nullptr);
  static engine::TweenHandle Delay(float seconds, std::function<void()> fn, engine::Object* target);
  static void SetActive(engine::GameObject* go, bool active);
  static void SetActive(engine::Component* component, bool active);
  static bool IsActive(const engine::GameObject* go);
};

}  // namespace game
