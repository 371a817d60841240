#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

class Resizer;

// The actions of the object context menu. So far: ending a camera follow and activating
// the menu's object.
class ContextActions : public engine::Behaviour {
 public:
  static inline ContextActions* instance = nullptr;
  // 0: the on-screen stop-follow button, 1: the stop-resize button.
  std::vector<engine::Ref<engine::GameObject>> buttons;
  engine::Ref<Resizer> resizer;
  engine::Ref<engine::Transform> currentlyResizable;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  static void Reflect(engine::ComponentType& t);

  // Ends following; safe without a camera controller.
  static void StopFollowing();
  // Activates the object the menu was opened for.
  void Activate();
  void StopResizing();
};

}  // namespace game
