#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The actions of the object context menu. So far: ending a camera follow and activating
// the menu's object.
class ContextActions : public engine::Behaviour {
 public:
  static inline ContextActions* instance = nullptr;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  static void Reflect(engine::ComponentType& t);

  // Ends following; safe without a camera controller.
  static void StopFollowing();
  // Activates the object the menu was opened for.
  void Activate();
};

}  // namespace game
