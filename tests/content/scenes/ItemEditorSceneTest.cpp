/*
 * Drives the item editor scene through its own objects and methods, without drawing or mouse
 * input. One test follows a template from choice to saved file, list row and share request, then
 * saves a firearm in the same editor and compares the file with the template's weapon. The steps
 * depend on each other: the share needs the row that the first save adds.
 */
#include <gtest/gtest.h>

#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/object/Scene.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/io/Record.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"

namespace content {
namespace {

TEST(ItemEditorSceneTest, AChosenTemplateIsSavedAsAModAndListed) {
  engine::TestEngine engine;
  engine::Prefs::SetInt("Tutorial#0", 1);
  RegisterSandboxScene();
  RegisterItemEditorScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
  engine.StepFrames(2);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_TRUE(editor);
  ASSERT_GT(editor->templatesContent->childCount(), 0);
  EXPECT_FALSE(editor->settingsScreen->activeSelf());
  EXPECT_GT(editor->categoriesDropdown->options.size(), 1u);

  // Pressing the first template cell stands in for the player's click; it has to open the settings
  // and show the locker that waits for a picture.
  editor->templatesContent->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(editor->settingsScreen->activeSelf());
  EXPECT_TRUE(editor->loadTextureLocker->activeSelf());
  editor->nameField->SetTextWithoutNotify("Scene crate");
  // No picture has been loaded at this point, and the save is still expected to write the file.
  editor->SaveItem();
  engine.StepFrames(1);
  EXPECT_TRUE(engine::Files::IsFile(game::ItemSaving::path() + "Scene crate.bmod"));
  ASSERT_EQ(editor->spawnedModListCells.size(), 1u);
  EXPECT_EQ(editor->spawnedModListCells[0]->nameText->text, "Scene crate");
  EXPECT_FALSE(editor->modListEmptyInformation->activeSelf());

  // Sharing photographs the built mod and hands over its file and the picture.
  auto sheet = std::make_unique<engine::FakeShareSheet>();
  // The raw pointer is taken before the sheet is moved away, so that its recorded requests can
  // still be read.
  engine::FakeShareSheet* shared = sheet.get();
  engine::Platform::SetShareSheet(std::move(sheet));
  editor->spawnedModListCells[0]->Share();
  engine.StepFrames(2);
  ASSERT_EQ(shared->requests.size(), 1u);
  // This reference points into the fake sheet's own list, so the last read of it comes before
  // Platform::Reset().
  const engine::ShareRequest& request = shared->requests[0];
  EXPECT_EQ(request.text, "Scene crate");
  // Tests draw nothing, so the picture is missing here; the file still goes.
  ASSERT_GE(request.files.size(), 1u);
  EXPECT_EQ(request.files[0], game::ItemSaving::path() + "Scene crate.bmod");
  EXPECT_FALSE(editor->previewScreenshotCamera->gameObject()->activeSelf());
  EXPECT_EQ(engine::FindObjectsOfType<game::PhysicalBehaviour>().size(), 0u) << "the photographed mod is gone";
  // The shared picture is temporary: after this wait its file has to be deleted, which is checked
  // when a picture was made at all.
  engine.StepSeconds(1.2);
  if (request.files.size() > 1) EXPECT_FALSE(engine::Files::Exists(request.files[1]));
  engine::Platform::Reset();

  // A firearm saved straight from its template keeps the template's numbers and muzzle.
  ASSERT_FALSE(editor->weaponTemplates.empty());
  game::ItemData::Ptr gun = editor->weaponTemplates.front();
  // The expected numbers are read from the template object itself, so a change to the catalogue's
  // weapon does not break the test.
  auto* weapon = game::ItemEditor::TemplateObjectOf(gun)->GetComponent<game::WeaponBehaviour>();
  // The editor still holds the crate's choices, so they are reset before the firearm is selected.
  editor->ResetParameters();
  editor->SelectTemplate(gun);
  EXPECT_TRUE(editor->weaponEditor->weaponOptionsButton->activeSelf());
  editor->nameField->SetTextWithoutNotify("Scene gun");
  editor->SaveItem();
  // Reading the file back covers the written JSON, not just the editor's state in memory.
  auto saved = engine::Records::FromJson<game::ModItemData>(
      *engine::Files::ReadText(game::ItemSaving::path() + "Scene gun.bmod"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->weaponData.bulletsPerShot, weapon->bulletsCount);
  EXPECT_EQ(saved->weaponData.damage, weapon->GetAverageDamage());
  // A weapon without a barrel is expected to save its muzzle at the origin.
  engine::Vec3 muzzle = weapon->barrel ? weapon->barrel->localPosition() : engine::Vec3{};
  EXPECT_NEAR(saved->weaponData.barrelPoint.x, muzzle.x, 1e-4);
  EXPECT_NEAR(saved->weaponData.barrelPoint.y, muzzle.y, 1e-4);
}

}  // namespace
}  // namespace content
