/*
 * Enters and leaves the test mode of the map editor and of the item editor by clicking their
 * captioned buttons, then checks that the editing bar is back and that no error was logged on the
 * way. The screen is judged by captions alone: a button counts as gone when looking it up gives
 * null. Half a second is played after each click before the result is read.
 */
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MapEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "game/editors/ItemEditor.h"
#include "game/shell/MenuManager.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

// Both editors' test modes, entered and left with the mouse on their own buttons.
class EditorTestModeExitTest : public testing::HeadlessScreen {
 protected:
  // The scenes have to be registered before a test loads one of them by name.
  void SetUp() override {
    HeadlessScreen::SetUp();
    RegisterSandboxScene();
    RegisterMapEditorScene();
    RegisterItemEditorScene();
  }
};

TEST_F(EditorTestModeExitTest, TheMapEditorsStopButtonGoesWithTheTestAndLogsNoError) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(game::MenuManager::kMapEditorScene));
  engine.StepFrames(3);
  // Capture starts once the scene has settled, so messages from loading it do not count against
  // the test mode.
  engine::LogCapture log;
  Click("Test");
  engine.StepSeconds(0.5);
  ASSERT_NE(Captioned("Stop test"), nullptr);
  Click("Stop test");
  engine.StepSeconds(0.5);
  EXPECT_EQ(Captioned("Stop test"), nullptr) << "the button goes with the test";
  EXPECT_NE(Captioned("Test"), nullptr) << "and the editor's bar is back";
  ExpectNothingLoggedFrom(log, engine::LogLevel::Error);
}

TEST_F(EditorTestModeExitTest, TheItemEditorsTestModeHasAWayBack) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
  engine.StepFrames(3);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_NE(editor, nullptr);
  ASSERT_FALSE(editor->itemTemplates.empty());
  // A template is selected first, so the test mode has an item to work on.
  editor->SelectTemplate(editor->itemTemplates.front());
  engine.StepFrame();
  engine::LogCapture log;
  Click("Test");
  engine.StepSeconds(0.5);
  // Without this check, finding "Save" at the end would prove nothing, since the bar might never
  // have been hidden.
  ASSERT_EQ(Captioned("Save"), nullptr) << "testing hides the editor's bar";
  Click("Back to editing");
  engine.StepSeconds(0.5);
  EXPECT_EQ(Captioned("Back to editing"), nullptr);
  EXPECT_NE(Captioned("Save"), nullptr) << "the editor's bar is back";
  ExpectNothingLoggedFrom(log, engine::LogLevel::Error);
}

}  // namespace
}  // namespace content
