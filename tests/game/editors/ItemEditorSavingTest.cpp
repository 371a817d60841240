/*
 * Saves through the editor and checks the record that lands on disk, then in several tests opens
 * that record again and checks the editor's state. A typical run selects a template, answers the
 * fake picker with a picture, sets the name or category and calls SaveItem, whose result Read
 * parses from the mods folder. The tests cover identity, category, pictures, colliders and members
 * of packs. Reopening is done after ResetParameters where leftovers of the saved item could hide a
 * value that was not restored.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "tests/game/editors/ItemEditorFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// A missing or unreadable file fails an expectation and yields an empty record instead of
// dereferencing nothing, so the calling test goes on and reports its own checks too.
ModItemData Read(const std::string& name) {
  auto text = Files::ReadText(ItemSaving::path() + name + ItemSaving::ending);
  EXPECT_TRUE(text) << name;
  auto record = Records::FromJson<ModItemData>(text ? *text : "{}");
  EXPECT_TRUE(record) << name;
  return record ? *record : ModItemData{};
}

class ItemEditorSavingTest : public ItemEditorFixture {
 protected:
  // The category is added before the editor is built, so that the dropdown already offers "Guns"
  // when a test calls Choose.
  void SetUp() override {
    ItemEditorFixture::SetUp();
    categories->TryAddCategory("Guns", nullptr, std::nullopt, nullptr);
    BuildEditor();
  }
  // Sets the dropdown without its callback, so choosing has no side effects before the save. An
  // unknown text leaves the value as it was, and with equal texts the last one wins.
  void Choose(const std::string& option) {
    for (size_t i = 0; i < editor->categoriesDropdown->options.size(); ++i)
      if (editor->categoriesDropdown->options[i].text == option) editor->categoriesDropdown->SetValueWithoutNotify(i);
  }
  // LoadTexture merely files a request with the fake picker; the picture reaches the current
  // target when Answer is called.
  void LoadPicture(int width, int height) {
    editor->LoadTexture(true);
    picker->Answer({WritePicture("picture", width, height)});
  }
};

// Follows one item through three saves. The first creates the uuid, the second under the same name
// keeps it, and the third under a new name gets another one and leaves the first file alone.
TEST_F(ItemEditorSavingTest, ANewItemIsSavedAsUntitledAndKeepsItsIdentityUntilRenamed) {
  editor->SelectTemplate(crate);
  LoadPicture(30, 20);
  editor->SaveItem();
  ModItemData first = Read("Untitled");
  // A uuid in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
  EXPECT_EQ(first.uuid.size(), 36u);
  EXPECT_EQ(first.templatedID, crate->itemId);
  EXPECT_EQ(first.version, Utility::GetGameVersion());
  ASSERT_EQ(first.textures.size(), 1u);
  EXPECT_FALSE(first.textures[0].bytes.empty());
  // The layer comes from the crate's picture, which is drawn at order 3.
  EXPECT_EQ(first.textures[0].layer, 3);
  EXPECT_TRUE(first.icon.empty()) << "the icon is the part's own picture";
  EXPECT_EQ(dialogueManager->informationText->text, "Untitled successfully saved");

  editor->SaveItem();
  StepFrames(1);
  EXPECT_EQ(Read("Untitled").uuid, first.uuid);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Untitled"})) << "the entry is rebuilt, not doubled";

  editor->nameField->SetTextWithoutNotify("Crate two");
  editor->SaveItem();
  EXPECT_NE(Read("Crate two").uuid, first.uuid);
  EXPECT_TRUE(Files::IsFile(ItemSaving::path() + "Untitled.bmod")) << "renaming leaves the first file";
  std::string fileName;
  EXPECT_TRUE(cache->TryGetModFileName(Read("Crate two").uuid, fileName));
}

// The stored category is an index into the inventory's pages: Prop 0, Entity 1, Melee 2, Cloth 3,
// Firearm 4. "Guns" is no page, so the index stays 0 and the name goes into customCategory. The
// body picks Firearm, which would be 4, but is stored under the entity page. The car is no entity,
// so its choice of Cloth is kept as 3.
TEST_F(ItemEditorSavingTest, TheCategoryIsTheLastMatchingPageOrElseTheCustomOne) {
  editor->SelectTemplate(gun);
  Choose("Guns");
  editor->nameField->SetTextWithoutNotify("Custom gun");
  editor->SaveItem();
  EXPECT_EQ(Read("Custom gun").category, 0);
  EXPECT_EQ(Read("Custom gun").customCategory, "Guns");

  editor->SelectModularTemplate(body);
  Choose("Firearm");
  editor->nameField->SetTextWithoutNotify("Soldier");
  editor->SaveItem();
  EXPECT_EQ(Read("Soldier").category, editor->entityCategory) << "an entity goes to the entity page whatever matched";
  EXPECT_TRUE(Read("Soldier").customCategory.empty());

  editor->ResetParameters();
  editor->SelectModularTemplate(car);
  Choose("Cloth");
  editor->nameField->SetTextWithoutNotify("Racer");
  editor->SaveItem();
  EXPECT_EQ(Read("Racer").category, 3);
}

// The picture goes to the current target, the car's body, and the wheels keep theirs. The record
// still has three texture entries, so an index means the same part in both lists; empty bytes mark
// a part without a picture of its own.
TEST_F(ItemEditorSavingTest, APartSavedWithoutPictureReopensWithItsTemplatesPicture) {
  editor->SelectModularTemplate(car);
  LoadPicture(50, 50);
  // The wheel is moved on purpose: had offsets been stored for this template, the new position
  // would appear in the record.
  editor->currentModularTargets[2]->transform()->SetLocalPosition({0.25f, 0.5f, 0});
  editor->nameField->SetTextWithoutNotify("Racer");
  editor->SaveItem();
  ModItemData saved = Read("Racer");
  ASSERT_EQ(saved.textures.size(), 3u);
  EXPECT_FALSE(saved.textures[0].bytes.empty());
  EXPECT_TRUE(saved.textures[1].bytes.empty());
  EXPECT_TRUE(saved.childOffsets.empty()) << "the car's parts cannot be moved";
  ASSERT_EQ(saved.colliders.size(), 3u);

  // The editor is emptied and given a frame, so the sizes below come from the record and the
  // template, not from the parts that were just saved.
  editor->ResetParameters();
  StepFrames(1);
  editor->EditItem(saved, nullptr, false, nullptr);
  auto& targets = editor->currentModularTargets;
  ASSERT_EQ(targets.size(), 3u);
  // The loaded picture is 50 pixels wide and the template's 40, so the width tells which of them a
  // part shows.
  EXPECT_EQ(targets[0]->sprite()->rect().width, 50.0f);
  EXPECT_EQ(targets[1]->sprite()->rect().width, 40.0f) << "the template's picture stays";
  EXPECT_EQ(editor->nameField->text(), "Racer");
  EXPECT_EQ(editor->currentTarget, targets[0]);
  ASSERT_TRUE(editor->editableData);
  // The opened record keeps its uuid in editableData, which lets the editor treat a later save as
  // the same mod.
  EXPECT_EQ(editor->editableData->uuid, saved.uuid);
}

// The old form keeps its boxes in a list at the top of the record and has no version. Opening it
// must build both boxes in order and switch automatic colliders off; saving must move them into
// the first entry of colliders.
TEST_F(ItemEditorSavingTest, HandMadeCollidersGoIntoTheRecordAndComeBack) {
  editor->SelectTemplate(crate);
  ModItemData legacy;
  legacy.name = "Old crate";
  legacy.templatedID = crate->itemId;
  // The 9 is a layer that differs from the crate's, so it would be noticed if the record's value
  // were applied.
  legacy.textures = {{*(*Texture2D::Create(4, 4))->EncodeToPNG(), 100, 9}};
  legacy.boxColliders = {{{1, 2}, {0.5f, 0}, ColliderRole::Default}, {{3, 1}, {0, 1}, ColliderRole::Default}};
  editor->EditItem(legacy, nullptr, false, nullptr);
  EditableTarget* target = editor->currentTarget.get();
  ASSERT_EQ(target->boxColliders.size(), 2u);
  EXPECT_EQ(target->boxColliders[1]->size(), (Vec2{3, 1}));
  EXPECT_EQ(target->boxColliders[0]->offset(), (Vec2{0.5f, 0}));
  EXPECT_FALSE(target->isAutoGenerateColliders);
  EXPECT_NE(target->spriteRenderer->sortingOrder, 9) << "a record without version keeps the template's layers";

  editor->SaveItem();
  ModItemData saved = Read("Old crate");
  ASSERT_EQ(saved.colliders.size(), 1u);
  EXPECT_FALSE(saved.colliders[0].isAutoGenerateColliders);
  ASSERT_EQ(saved.colliders[0].boxColliders.size(), 2u);
  EXPECT_EQ(saved.colliders[0].boxColliders[1].size, (Vec2{3, 1}));
  EXPECT_TRUE(saved.boxColliders.empty()) << "the legacy lists are written empty";
}

// The changed flag is set on a copy, so the fixture's car stays as it is. One of three parts gets
// a picture, which is too few for a template that demands new pictures throughout.
TEST_F(ItemEditorSavingTest, NotEveryPictureLoadedWritesNothing) {
  ModularEditorTemplate strict = car;
  strict.allTexturesMustBeChanged = true;
  editor->SelectModularTemplate(strict);
  LoadPicture(10, 10);
  editor->SaveItem();
  EXPECT_EQ(dialogueManager->informationText->text, "Error: Not all textures have loaded");
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "Untitled.bmod"));
}

// Edits the middle of three members, so both neighbours can show whether the pack was rewritten
// around it or shifted.
TEST_F(ItemEditorSavingTest, AnEditedPackMemberIsReplacedInPlace) {
  ModItemData pack;
  pack.name = "Crates";
  for (const char* name : {"One", "Two", "Three"}) {
    ModItemData member;
    member.name = name;
    member.uuid = std::string(name) + "-uuid";
    member.templatedID = crate->itemId;
    member.version = "0.3.8";
    member.textures = {{*(*Texture2D::Create(4, 4))->EncodeToPNG(), 100, 1}};
    pack.combinedMods.push_back(member);
  }
  std::string path = *ItemSaving::SaveItem(pack, false);
  editor->ListMod(pack, path, -1, false);
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"One", "Two", "Three"}));
  // Edit hands over the member's place in the pack, here 1, and SaveItem uses it to write back
  // into the pack instead of into a file named Two.bmod.
  editor->spawnedModListCells[1]->Edit();
  EXPECT_TRUE(editor->isEditingModPack);
  EXPECT_EQ(editor->combinedModIndex, 1);
  editor->descriptionField->SetTextWithoutNotify("A second crate");
  editor->SaveItem();
  StepFrames(1);

  ModItemData written = Read("Crates");
  ASSERT_EQ(written.combinedMods.size(), 3u);
  EXPECT_EQ(written.combinedMods[1].description, "A second crate");
  EXPECT_EQ(written.combinedMods[1].uuid, "Two-uuid");
  // Comparing the JSON texts covers the whole stored record of a neighbour, not just its name.
  EXPECT_EQ(Records::ToJson(written.combinedMods[0]), Records::ToJson(pack.combinedMods[0]));
  EXPECT_EQ(Records::ToJson(written.combinedMods[2]), Records::ToJson(pack.combinedMods[2]));
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "Two.bmod"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"One", "Two", "Three"})) << "the entry keeps its place";
  EXPECT_EQ(editor->spawnedModListCells.back()->modPath, path) << "and points at the pack's file";
}

// Left and Gone differ in nothing but their name. The index is set to 0 beforehand, as if left
// over from an earlier edit; EditItem has to replace it with -1, or the save would overwrite Left.
TEST_F(ItemEditorSavingTest, AMemberNoLongerInItsPackIsNotSavedOverAnother) {
  auto pack = std::make_shared<ModItemData>();
  pack->name = "Pair";
  ModItemData member;
  member.name = "Left";
  member.templatedID = crate->itemId;
  pack->combinedMods = {member};
  ModItemData gone = member;
  gone.name = "Gone";
  editor->combinedModIndex = 0;
  editor->EditItem(gone, nullptr, true, pack);
  EXPECT_EQ(editor->combinedModIndex, -1);
  editor->SaveItem();
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "Pair.bmod"));
  EXPECT_EQ(pack->combinedMods[0].name, "Left");
}

}  // namespace
}  // namespace game::testing
