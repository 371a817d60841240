/*
 * Puts a scene on a windowless screen and works its interface with a simulated mouse. A test built
 * on the fixture loads its own scene and calls Click, which finds a control through Captioned and
 * presses the middle of it. Drawing joins the frame loop before the test body runs and leaves it
 * afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/content/scenes/SandboxPointer.h"

namespace content::testing {

// Headless drawing at 1280 x 720 on the frame loop, with the first-start pop-up seen.
inline void StartHeadlessDrawing() {
  engine::WindowOptions options;
  options.headless = true;
  ASSERT_TRUE(engine::Graphics::Init(options).ok());
  engine::Graphics::SetResolution(1280, 720);
  engine::Graphics::AttachToFrameLoop();
  engine::Prefs::SetInt("Tutorial#0", 1);
}

// Any scene drawn headless at 1280 x 720, its buttons pressed with the mouse by caption.
class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessDrawing(); }
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // The shown button or switch whose caption reads `caption`.
  static engine::Selectable* Captioned(const std::string& caption) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
      if (text->text != caption || !text->gameObject()->activeInHierarchy()) continue;
      // The caption may sit on a child of the control, so the walk climbs from the text's own
      // transform towards the root and the nearest Selectable wins. A text with none above it is
      // passed over and the search goes on.
      for (engine::Transform* t = text->transform(); t; t = t->parent())
        if (auto* control = t->GetComponent<engine::Selectable>()) return control;
    }
    return nullptr;
  }
  void Click(const std::string& caption) {
    engine::Selectable* button = Captioned(caption);
    ASSERT_NE(button, nullptr) << caption;
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 40) and (300,
    // 80) give (200, 60).
    auto c = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    mouse.PressAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    mouse.Release();
  }
  static void ExpectNothingLoggedFrom(const engine::LogCapture& log, engine::LogLevel level) {
    for (const engine::LogEntry& entry : log.entries())
      if (entry.level >= level) ADD_FAILURE() << entry.message << "\n" << entry.stackTrace;
  }

  engine::TestEngine engine;
  // Declared after `engine`, because members are constructed in this order and the pointer is
  // built from it.
  SandboxPointer mouse{engine};
};

}  // namespace content::testing
