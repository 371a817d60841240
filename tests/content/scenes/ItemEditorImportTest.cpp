#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/core/DialogueManager.h"
#include "game/core/GameVersion.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ItemCatalogue.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

using engine::Files;

class ItemEditorImportTest : public testing::ItemEditorPlay {
 protected:
  // A file where the player keeps downloads, as the picker hands it over.
  std::string Picked(const std::string& name, const std::string& text) {
    std::string folder = engine::Paths::persistentDataPath() + "/Downloads/";
    Files::CreateDirectory(folder);
    EXPECT_TRUE(Files::WriteText(folder + name, text));
    return folder + name;
  }
  static std::string ModText(const std::string& name, int templateId) {
    game::ModItemData mod;
    mod.name = name;
    mod.uuid = name + "-uuid";
    mod.version = game::kGameVersion;
    mod.templatedID = templateId;
    return engine::Records::ToJson(mod);
  }
  static int PropId() {
    for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items())
      if (item && item->itemCategory == game::ItemCategory::Prop && !item->prefab.empty()) return item->itemId;
    return -1;
  }
  static std::string Shown() { return game::DialogueManager::Instance->informationText->text; }
};

// Five bad files and a good one picked at once: one dialogue names every refusal with its
// reason, the good one goes in, and each picked file stays where the player keeps it.
TEST_F(ItemEditorImportTest, EveryRefusedFileIsReportedInOneDialogueAndStaysWhereItWas) {
  std::vector<std::string> picked = {
      Picked("escape.bmod", ModText("../../escape", PropId())),
      Picked("broken.bmod", "{\"name\":\"Broken\",\"templatedID\":"),
      Picked("device.bmod", ModText("con:", PropId())),
      Picked("notes.txt", "hello"),
      Picked("unknown.bmod", ModText("Unknown", 987654)),
      Picked("good.bmod", ModText("Good", PropId())),
  };
  Click("Import");
  ASSERT_EQ(files->requests.size(), 1u);
  files->Answer(picked);
  engine.StepSeconds(1);

  std::string shown = Shown();
  EXPECT_EQ(shown.rfind("Good successfully installed\n\nError: ", 0), 0u) << shown;
  for (const char* name : {"escape.bmod: ", "broken.bmod: ", "device.bmod: ", "notes.txt: ", "unknown.bmod: "})
    EXPECT_NE(shown.find(name), std::string::npos) << name << " in\n" << shown;
  EXPECT_NE(shown.find("unknown template ID 987654"), std::string::npos) << shown;
  for (const std::string& file : picked) EXPECT_TRUE(Files::IsFile(file)) << file;
  auto installed = Files::List(game::ItemSaving::path());
  ASSERT_TRUE(installed);
  EXPECT_EQ(*installed, std::vector<std::string>{game::ItemSaving::path() + "Good.bmod"});
  ASSERT_EQ(editor->spawnedModListCells.size(), 1u);
  EXPECT_EQ(editor->spawnedModListCells[0]->nameText->text, "Good");

  // The report is longer than the box: no line is cut off, and the message scrolls.
  engine::Text* message = game::DialogueManager::Instance->informationText.get();
  EXPECT_EQ(message->layout().visibleLines, message->lineCount());
  auto* view = message->transform()->parent()->GetComponent<engine::RectTransform>();
  EXPECT_GT(message->rectTransform()->rect().height, view->rect().height) << "taller than its view";
}

}  // namespace
}  // namespace content
