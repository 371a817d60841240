#pragma once
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An 800 x 600 screen with one overlay canvas, and pointer gestures through injected
// mouse input, one frame per step.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Input::Reset();
    ScreenInfo::SetSizeOverride(800, 600);
    canvas = Canvas::Create("Canvas");
  }
  ~UiFixture() override {
    Input::Reset();
    ScreenInfo::ClearSizeOverride();
  }

  // A child rectangle anchored at its parent's centre, with an Image to be hit.
  RectTransform* Box(const std::string& name, Transform* parent, Vec2 position, Vec2 size, bool image = true) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    if (image) go->AddComponent<Image>();
    return rt;
  }
  // Screen point of a canvas-centre-relative position (the canvas is unscaled).
  static Vec2 At(Vec2 p) { return Vec2{400, 300} + p; }

  void MoveTo(Vec2 p) {
    Input::InjectMouseMove(p);
    engine.StepFrame();
  }
  void Press(Vec2 p) {
    Input::InjectMouseMove(p);
    Input::InjectMouseButton(0, true);
    engine.StepFrame();
  }
  void Release(Vec2 p) {
    Input::InjectMouseMove(p);
    Input::InjectMouseButton(0, false);
    engine.StepFrame();
  }
  void Click(Vec2 p) {
    Press(p);
    Release(p);
  }
  void Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(Vec2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
    Release(to);
  }

  TestEngine engine;
  Canvas* canvas = nullptr;
};

}  // namespace engine
