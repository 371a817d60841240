/*
 * Checks that "Load a picture", pressed where no dialog program can be found, tells the player so
 * in a dialogue and leaves the editor waiting for a picture. The fixture points PATH at an empty
 * folder, then puts the desktop picker in place of the fake one that the base fixture installs.
 */
#include <cstdlib>
#include <filesystem>

#include "content/ui/DialoguePanel.h"
#include "engine/platform/DesktopFilePicker.h"
#include "game/core/DialogueManager.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

// The item editor on a desktop with no dialog program on PATH.
class ItemEditorNoFileChooserTest : public testing::ItemEditorPlay {
 protected:
  void SetUp() override {
    ItemEditorPlay::SetUp();
    // getenv may return null, from which no std::string can be built, and its pointer may not
    // survive the setenv below, hence the copy.
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::filesystem::path empty = engine.dataFolder() / "no programs";
    std::filesystem::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    // From here on `files` is not the picker in use, so LoadPicture() cannot answer it.
    engine::Platform::SetFilePicker(std::make_unique<engine::DesktopFilePicker>());
  }
  void TearDown() override {
    // PATH belongs to the whole process, so later tests would inherit the empty folder.
    setenv("PATH", savedPath.c_str(), 1);
    ItemEditorPlay::TearDown();
  }
  std::string savedPath;
};

TEST_F(ItemEditorNoFileChooserTest, LoadAPictureSaysOnScreenThatThereIsNoChooser) {
  ASSERT_FALSE(editor->itemTemplates.empty());
  ChooseTemplate(editor->itemTemplates.front());
  Click("Load a picture");
  engine.StepSeconds(0.5);
  game::DialogueManager* box = game::DialogueManager::Instance;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->dialogueWindow->activeInHierarchy());
  EXPECT_EQ(box->informationText->text, kNoFileChooserText);
  engine::Graphics::Screenshot("item_editor_no_file_chooser.png");
  Answer("Ok");
  EXPECT_FALSE(box->dialogueWindow->activeInHierarchy());
  EXPECT_TRUE(editor->loadTextureLocker->activeInHierarchy()) << "still waiting for a picture";
}

}  // namespace
}  // namespace content
