#pragma once
#include "engine/base/Vec2.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"

namespace content::testing {

// The mouse of a sandbox scene test: every call injects its input and steps a frame.
class SandboxPointer {
 public:
  explicit SandboxPointer(engine::TestEngine& engine) : engine_(engine) {}

  static engine::Vec2 ToScreen(engine::Vec2 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void PointAt(engine::Vec2 screen) {
    engine::Input::InjectMouseMove(screen);
    engine_.StepFrame();
  }
  void PressAt(engine::Vec2 screen) {
    engine::Input::InjectMouseMove(screen);
    engine::Input::InjectMouseButton(0, true);
    engine_.StepFrame();
  }
  void Release() {
    engine::Input::InjectMouseButton(0, false);
    engine_.StepFrame();
  }
  // In even steps, one a frame.
  void MoveTo(engine::Vec2 screen, int frames) {
    engine::Vec2 from = engine::Input::mousePosition();
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectMouseMove(from + (screen - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      engine_.StepFrame();
    }
  }

 private:
  engine::TestEngine& engine_;
};

}  // namespace content::testing
