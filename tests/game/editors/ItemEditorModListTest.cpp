/*
 * Drives the mod list through real files and reads the outcome back from the list entries, the
 * dialogue texts and the mods folder. Records are either written to a download folder and
 * installed, which exercises the messages and refusals, or saved straight into the mods folder and
 * listed. A second fixture gives the inventory a cell template, so that an import also has to
 * produce spawn cells. The tests share the fixture's editor, which exists once BuildEditor has
 * run, and several step frames before they read the list again.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/ModEditorSearch.h"
#include "game/editors/ModSelectionManager.h"
#include "game/tools/ItemCell.h"
#include "tests/game/editors/ItemEditorFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// Keeps the picked files in a Downloads folder apart from the mods folder, so that a test can tell
// an installed copy from its source.
class ItemEditorModListTest : public ItemEditorFixture {
 protected:
  // The base SetUp has to come first because BuildEditor works on the scene it prepares. The
  // folder is made here because Download expects its write to succeed.
  void SetUp() override {
    ItemEditorFixture::SetUp();
    BuildEditor();
    Files::CreateDirectory(Paths::persistentDataPath() + "/Downloads");
  }
  // The uuid is derived from the name, so Mod("Beta") carries "Beta-uuid" and two mods of one name
  // also share their uuid. The crate's id ties the record to a template that exists in the scene.
  ModItemData Mod(const std::string& name) {
    ModItemData mod;
    mod.name = name;
    mod.uuid = name + "-uuid";
    mod.templatedID = crate->itemId;
    return mod;
  }
  // A mod file outside the mods folder, as the player picks it.
  std::string Download(const std::string& file, const std::string& text) {
    std::string path = Paths::persistentDataPath() + "/Downloads/" + file;
    EXPECT_TRUE(Files::WriteText(path, text));
    return path;
  }
  // Names the file after the mod, so the file name and the name inside the record agree; a test
  // that needs them to differ calls the overload above.
  std::string Download(const ModItemData& mod) { return Download(mod.name + ".bmod", Records::ToJson(mod)); }
  // Saves first and lists second, so that the entry's path leads to a real file. It goes round
  // InstallModFiles and therefore takes no part in its checks or messages.
  EditorTemplateCell* Listed(const ModItemData& mod) {
    std::string path = *ItemSaving::SaveItem(mod, false);
    return editor->AddToModList(mod, nullptr, path, -1, false, nullptr, {});
  }
};

// The rejected file stands between two good ones, which shows that a wrong ending does not stop
// the files after it. Names of installed mods are joined in one line and the error follows after a
// blank line.
TEST_F(ItemEditorModListTest, ImportingInstallsTheModFilesAndSkipsOtherEndings) {
  LogCapture log;
  editor->LoadModFiles();
  ASSERT_EQ(picker->requests.size(), 1u);
  EXPECT_TRUE(picker->requests[0].multiple);
  picker->Answer({Download(Mod("Alpha")), Download("notes.txt", "hello"), Download(Mod("Beta"))});
  EXPECT_EQ(dialogueManager->informationText->text,
            "Alpha, Beta successfully installed\n\nError: notes.txt: the mod file must end with .bmod");
  EXPECT_TRUE(log.Contains("One or more files were not installed due to incorrect file extension."));
  EXPECT_TRUE(Files::IsFile(ItemSaving::path() + "Alpha.bmod"));
  EXPECT_TRUE(Files::IsFile(Paths::persistentDataPath() + "/Downloads/Alpha.bmod")) << "copied, not moved";
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Alpha", "Beta"}));
  std::string fileName;
  EXPECT_TRUE(cache->TryGetModFileName("Beta-uuid", fileName));

  // With a single refused file and nothing installed, the message drops the file name and starts
  // with a capital; an empty list is reported as a cancelled pick instead.
  editor->InstallModFiles({Download("notes.txt", "hello")});
  EXPECT_EQ(dialogueManager->informationText->text, "Error: The mod file must end with .bmod");
  editor->InstallModFiles({});
  EXPECT_EQ(dialogueManager->informationText->text, "Operation cancelled or no files selected");
}

// The download itself is called odd.bmod and so passes the check of the ending. What is refused is
// the name inside the record: the two directory names, a path that climbs out of the folder, and a
// name with a backslash.
TEST_F(ItemEditorModListTest, ANameThatIsNoPlainFileNameIsRefused) {
  for (const char* name : {"..", ".", "../escape", "a\\b"}) {
    LogCapture log;
    ModItemData mod = Mod(name);
    editor->InstallModFiles({Download("odd.bmod", Records::ToJson(mod))});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load mod file: ")) << name;
    // Finding the prefix at position 0 means that the text starts with it; the wording after
    // "Error: " is left open.
    EXPECT_EQ(dialogueManager->informationText->text.rfind("Error: ", 0), 0u) << name;
  }
  EXPECT_TRUE(ListedNames().empty());
}

// The newer record has the same name and uuid as the listed one and differs in its description, so
// finding "newer" in the file proves that the contents were replaced. The entry sits in the middle
// because a rebuilt entry put at the end would then show up as First, Last, Middle.
TEST_F(ItemEditorModListTest, ASameNamedImportReplacesTheFileAndKeepsItsPlace) {
  Listed(Mod("First"));
  Listed(Mod("Middle"));
  Listed(Mod("Last"));
  ModItemData newer = Mod("Middle");
  newer.description = "newer";
  editor->InstallModFiles({Download(newer)});
  StepFrames(1);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"First", "Middle", "Last"}));
  auto text = Files::ReadText(ItemSaving::path() + "Middle.bmod");
  EXPECT_NE(text->find("newer"), std::string::npos);

  // Picked from the mods folder itself: nothing to move, and the file is not lost.
  editor->InstallModFiles({ItemSaving::path() + "Middle.bmod"});
  StepFrames(1);
  EXPECT_TRUE(Files::IsFile(ItemSaving::path() + "Middle.bmod"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"First", "Middle", "Last"}));
}

// Five children are expected: Alone at 0, the labelled divider at 1, One at 2, Two at 3 and the
// closing divider at 4. Dividers are not cells, so in spawnedModListCells the two members have the
// indices 1 and 2.
TEST_F(ItemEditorModListTest, APackIsListedBetweenItsDividers) {
  ModItemData pack;
  pack.name = "Crates";
  pack.combinedMods = {Mod("One"), Mod("Two")};
  Listed(Mod("Alone"));
  editor->InstallModFiles({Download(pack)});
  ASSERT_EQ(editor->modListContent->childCount(), 5);
  // Object names are compared by their beginning, so a suffix after the divider's name does not
  // matter.
  auto childName = [&](int i) { return editor->modListContent->GetChild(i)->gameObject()->name; };
  EXPECT_EQ(childName(1).rfind("LabelDivider", 0), 0u);
  EXPECT_EQ(editor->modListContent->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Text>()->text, "Crates");
  EXPECT_EQ(childName(4).rfind("Divider", 0), 0u) << "the closing divider follows the members";
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Alone", "One", "Two"}));
  EXPECT_TRUE(editor->spawnedModListCells[1]->isPack);
  EXPECT_EQ(editor->spawnedModListCells[1]->packData, editor->spawnedModListCells[2]->packData);
}

// Covers the route from ticking entries to a finished pack: the selection opens the panel, the
// combine button's method asks for confirmation, a second dialogue asks for the name, and the
// pack's file takes the place of the single files.
TEST_F(ItemEditorModListTest, SelectingSlidesThePanelAndCombiningMakesOnePack) {
  GameObject* holder = GameObject::Create("Selection");
  // The holder stays inactive while its fields are filled, because activating it starts the
  // manager, which needs the panel to close it and note its closed position.
  holder->SetActive(false);
  auto* selection = holder->AddComponent<ModSelectionManager>();
  selection->operatePanel = GameObject::Create("Panel");
  selection->selectionText = GameObject::Create("Count")->AddComponent<Text>();
  holder->SetActive(true);
  EXPECT_FALSE(selection->operatePanel->activeSelf());
  EXPECT_EQ(selection->closedPanelPosition.x, 700.0f);

  EditorTemplateCell* a = Listed(Mod("A"));
  EditorTemplateCell* b = Listed(Mod("B"));
  a->HandleSelection(true);
  EXPECT_TRUE(selection->operatePanel->activeSelf());
  EXPECT_EQ(selection->selectionText->text, "Selected 1 Mod");
  a->HandleSelection(false);
  // The panel remains active while it slides out, so its state is read after the slide has had
  // time to end.
  StepSeconds(1.2);
  EXPECT_FALSE(selection->operatePanel->activeSelf());
  EXPECT_EQ(selection->selectionText->text, "Selected 0 Mods");

  // B is picked before A, the reverse of the list order, so the pack's contents reveal which of
  // the two orders was used.
  b->HandleSelection(true);
  a->HandleSelection(true);
  selection->CombineSelected();
  EXPECT_EQ(dialogueManager->informationText->text,
            "Are you sure you want to combine 2 mods into a single file (mod pack)? You cannot undo this action.");
  dialogueManager->buttons[0]->Press();
  // The name dialogue follows the confirmation after a short delay; reading the dialogue at once
  // would be too early.
  StepSeconds(0.2);
  EXPECT_EQ(dialogueManager->inputFieldInfoText->text, "Enter a name for the new mod pack");
  dialogueManager->inputFieldBehaviour->SetTextWithoutNotify("P");
  dialogueManager->buttons[0]->Press();
  StepFrames(1);
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "A.bmod"));
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "B.bmod"));
  auto pack = Records::FromJson<ModItemData>(*Files::ReadText(ItemSaving::path() + "P.bmod"));
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->combinedMods.size(), 2u);
  EXPECT_EQ(pack->combinedMods[0].name, "B") << "in selection order";
  // The entries now come from the pack and follow its order, hence B before A.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(selection->selectedMods.empty());
}

// "GUN" is found inside "Big gun" and at the start of "gunner", so neither the case nor the
// position in the name counts. Tank drops out of the live entries.
TEST_F(ItemEditorModListTest, TheSearchMatchesNamesWhateverTheirCase) {
  for (const char* name : {"Big gun", "gunner", "Tank"}) Listed(Mod(name));
  GameObject::Create("Search")->AddComponent<ModEditorSearch>()->OnInput("GUN");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Big gun", "gunner"}));
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// In the editor scene the inventory builds the spawn cells and hands the list entries on.
class ItemEditorInventoryListTest : public ItemEditorFixture {
 protected:
  // The cell is switched off before ItemCell is added, so the component does not start up on the
  // template itself. The inventory gets its link to the editor last, as the pointer is null until
  // BuildEditor has run.
  void SetUp() override {
    ItemEditorFixture::SetUp();
    GameObject* cell = GameObject::Create("Cell", inventory->transform());
    cell->SetActive(false);
    cell->AddComponent<ItemCell>();
    inventory->template_ = cell;
    inventory->spawnableItems = {crate};
    BuildEditor();
    inventory->itemEditor = editor;
  }
  // Counts the cells that still exist and belong to mods. Empty references left by removed cells
  // are skipped, and so are cells for built-in items such as the crate.
  size_t SpawnCells() const {
    size_t live = 0;
    for (auto& cell : inventory->spawnedCells) live += cell && cell->isMod ? 1 : 0;
    return live;
  }
};

// Installs a pack of two and deletes its first member through the list entry. The spawn cell, the
// entry and the member in the pack's file must go together, while Two stays in all three places.
TEST_F(ItemEditorInventoryListTest, ImportedModsGetASpawnCellAndAListEntryAndLoseBothOnDelete) {
  ModItemData pack;
  pack.name = "Crates";
  for (const char* name : {"One", "Two"}) {
    ModItemData member;
    member.name = name;
    member.uuid = std::string(name) + "-uuid";
    member.templatedID = crate->itemId;
    pack.combinedMods.push_back(member);
  }
  std::string path = Paths::persistentDataPath() + "/Crates.bmod";
  ASSERT_TRUE(Files::WriteText(path, Records::ToJson(pack)));
  editor->InstallModFiles({path});
  EXPECT_EQ(dialogueManager->informationText->text, "Crates successfully installed");
  EXPECT_EQ(SpawnCells(), 2u);
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"One", "Two"}));
  // The first entry holds both the opening and the closing divider of its pack.
  EXPECT_EQ(editor->spawnedModListCells[0]->pinnedDividers.size(), 2u);

  editor->spawnedModListCells[0]->DeleteMod();
  StepFrames(1);
  EXPECT_EQ(SpawnCells(), 1u);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Two"}));
  // Deleting one member rewrites the pack's file with the rest instead of removing the file.
  auto left = Records::FromJson<ModItemData>(*Files::ReadText(ItemSaving::path() + "Crates.bmod"));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->combinedMods.size(), 1u);
}

}  // namespace
}  // namespace game::testing
