#include <gtest/gtest.h>

#include <string>

#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MapEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/MapEditor.h"
#include "game/shell/MenuManager.h"
#include "tests/content/scenes/SandboxPointer.h"

namespace content {
namespace {

// Both editors' test modes, entered and left with the mouse on their own buttons.
class EditorTestModeExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    engine::Graphics::SetResolution(1280, 720);
    engine::Graphics::AttachToFrameLoop();
    engine::Prefs::SetInt("Tutorial#0", 1);
    RegisterSandboxScene();
    RegisterMapEditorScene();
    RegisterItemEditorScene();
  }
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // The shown button whose caption reads `caption`.
  static engine::GameObject* Captioned(const std::string& caption) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
      if (text->text == caption && text->gameObject()->activeInHierarchy()) {
        engine::Transform* parent = text->transform()->parent();
        if (parent && parent->GetComponent<engine::RectTransform>()) return parent->gameObject();
      }
    return nullptr;
  }
  void Press(const std::string& caption) {
    engine::GameObject* button = Captioned(caption);
    ASSERT_NE(button, nullptr) << caption;
    auto c = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    mouse.PressAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    mouse.Release();
  }

  static void ExpectNoErrors(const engine::LogCapture& log) {
    for (const engine::LogEntry& entry : log.entries())
      if (entry.level >= engine::LogLevel::Error) ADD_FAILURE() << entry.message << "\n" << entry.stackTrace;
  }

  engine::TestEngine engine;
  testing::SandboxPointer mouse{engine};
};

TEST_F(EditorTestModeExitTest, TheMapEditorsStopButtonGoesWithTheTestAndLogsNoError) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(game::MenuManager::kMapEditorScene));
  engine.StepFrames(3);
  engine::LogCapture log;
  Press("Test");
  engine.StepSeconds(0.5);
  ASSERT_NE(Captioned("Stop test"), nullptr);
  Press("Stop test");
  engine.StepSeconds(0.5);
  EXPECT_EQ(Captioned("Stop test"), nullptr) << "the button goes with the test";
  EXPECT_NE(Captioned("Test"), nullptr) << "and the editor's bar is back";
  ExpectNoErrors(log);
}

TEST_F(EditorTestModeExitTest, TheItemEditorsTestModeHasAWayBack) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
  engine.StepFrames(3);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_NE(editor, nullptr);
  ASSERT_FALSE(editor->itemTemplates.empty());
  editor->SelectTemplate(editor->itemTemplates.front());
  engine.StepFrame();
  engine::LogCapture log;
  Press("Test");
  engine.StepSeconds(0.5);
  Press("Back to editing");
  engine.StepSeconds(0.5);
  EXPECT_EQ(Captioned("Back to editing"), nullptr);
  EXPECT_NE(Captioned("Save"), nullptr) << "the editor's bar is back";
  ExpectNoErrors(log);
}

}  // namespace
}  // namespace content
