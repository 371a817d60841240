#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

// The lamp's light: activation switches the bulb between its lit and dark colours and
// shows or hides the glow around it.
class LampSwitch : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> bulb;
  engine::Ref<engine::GameObject> glow;
  engine::Color onColor{1.0f, 0.86f, 0.45f, 1.0f};
  engine::Color offColor{0.55f, 0.56f, 0.52f, 1.0f};
  bool isOn = false;

  static void Reflect(engine::ComponentType& t);

  void Awake() override { Show(); }
  void Toggle();

 private:
  void Show();
};

}  // namespace content
