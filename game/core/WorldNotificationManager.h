#pragma once
#include <string>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// Short texts that pop up in the world at a point, rise and fade. They play on real time,
// so they show while the game is paused.
class WorldNotificationManager : public engine::Behaviour {
 public:
  // A template with a text label on its root.
  engine::Ref<engine::GameObject> notificationPrefab;
  float initialYOffset = 0.0f;
  float floatDistance = 1.0f;
  float floatDuration = 1.0f;  // s, the whole life of a notification
  float fadeInTime = 0.2f;
  float fadeOutTime = 0.2f;

  // The scene's notifications; a later one replaces it.
  static inline WorldNotificationManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Dropped quietly when the scene has no notification service.
  static void ShowNotification(engine::Vec3 worldPosition, const std::string& message);
  // The notification made, or null when the template is missing or has no label.
  engine::GameObject* Spawn(engine::Vec3 worldPosition, const std::string& message);
};

}  // namespace game
