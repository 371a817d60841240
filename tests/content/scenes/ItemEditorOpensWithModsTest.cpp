/*
 * Starts from the menu with saved mods already on disk and checks that the item editor lists them
 * when it opens. SetUp writes two single mods and one pack before any scene is loaded, since the
 * menu reads them on its way up. The test then clicks through to the editor with injected mouse
 * input, compares the visible cells with the saved names, and opens one listed mod for editing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MenuScene.h"
#include "engine/input/Input.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameVersion.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

// A mod of the first prop of the catalogue under its own name.
game::ModItemData PropMod(const std::string& name) {
  // Takes the first catalogue prop that has a prefab and stops there, so mods made here share one
  // template and differ by name and uuid: "Anvil" gets "Anvil-uuid". Null catalogue entries are
  // skipped.
  game::ModItemData mod;
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items())
    if (item && item->itemCategory == game::ItemCategory::Prop && !item->prefab.empty()) {
      mod.templatedID = item->itemId;
      mod.category = static_cast<int32_t>(item->itemCategory);
      break;
    }
  mod.name = name;
  mod.uuid = name + "-uuid";
  mod.version = game::kGameVersion;
  return mod;
}

// The game started as a player starts it, with two mods and a pack saved by an earlier
// run: the menu preloads them, and the item editor is opened with the menu's button.
class ItemEditorOpensWithModsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT inside a called function returns from that function alone; this wrapper makes
    // SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
    RegisterContent();
    for (const char* name : {"Anvil", "Bucket"})
      ASSERT_TRUE(game::ItemSaving::WriteItem(PropMod(name), game::ItemSaving::path() + name + ".bmod"));
    game::ModItemData pack;
    pack.name = "Tools";
    pack.version = game::kGameVersion;
    // The pack's two members are expected as rows of their own, so two files and one pack give
    // four listed names.
    pack.combinedMods = {PropMod("Chisel"), PropMod("Drill")};
    ASSERT_TRUE(game::ItemSaving::WriteItem(pack, game::ItemSaving::path() + "Tools.bmod"));
  }
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // Finds a visible text with this caption, then climbs from it to the nearest ancestor that has a
  // Button, because the caption may sit on a child of the button. A matching text without such an
  // ancestor is passed over and the search goes on.
  void Click(const std::string& caption) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
      if (text->text != caption || !text->gameObject()->activeInHierarchy()) continue;
      for (engine::Transform* t = text->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Button>()) {
          auto corners = t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
          // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre.
          engine::Input::InjectMouseMove({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
          engine::Input::InjectMouseButton(0, true);
          // Press and release each get a frame of their own, so that the interface sees the button
          // go down before it comes up.
          engine.StepFrame();
          engine::Input::InjectMouseButton(0, false);
          engine.StepFrame();
          return;
        }
    }
    FAIL() << "no button " << caption;
  }
  // Reads what the player would see: empty references and inactive cells are left out.
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (const auto& cell : game::ItemEditor::Instance->spawnedModListCells)
      if (cell && cell->gameObject()->activeInHierarchy()) names.push_back(cell->nameText->text);
    return names;
  }

  engine::TestEngine engine;
};

TEST_F(ItemEditorOpensWithModsTest, TheModListShowsEverySavedModAsTheEditorOpens) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
  // Gives the menu time to preload the mods before the editor is opened.
  engine.StepSeconds(3);
  Click("Item editor");
  engine.StepSeconds(3);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kItemEditorScene);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_NE(editor, nullptr);

  std::vector<std::string> names = ListedNames();
  // The order of the rows is not under test, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Anvil", "Bucket", "Chisel", "Drill"}));
  EXPECT_FALSE(editor->modListEmptyInformation->activeSelf());
  bool packLabelled = false;
  for (engine::Text* text : editor->modListContent->gameObject()->GetComponentsInChildren<engine::Text>())
    packLabelled |= text->text == "Tools" && text->gameObject()->activeInHierarchy();
  EXPECT_TRUE(packLabelled) << "the pack's members sit under its label";
  EXPECT_FALSE(editor->inventoryPanel->activeInHierarchy()) << "the spawn menu waits for test mode";

  // The listed mods are the player's to open again: Edit fills the editor with one.
  for (const auto& cell : editor->spawnedModListCells)
    if (cell && cell->nameText->text == "Bucket") cell->Edit();
  // Edit() is given two frames to fill the fields before they are read.
  engine.StepFrames(2);
  EXPECT_EQ(editor->nameField->text(), "Bucket");
}

}  // namespace
}  // namespace content
