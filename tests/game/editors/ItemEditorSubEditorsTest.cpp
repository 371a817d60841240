/*
 * Checks the editors for firearms, blades and cloth through the item editor that hosts them. A
 * template or a saved record fills a sub-editor's fields and handles, the test changes some of
 * them, and saving turns them back into data that Read fetches from disk. Positions are stored
 * relative to the edited part, so the fixture moves the part away from the origin to keep world
 * and relative values apart. Several tests reset the editor between saving and reopening, since
 * the sub-editors hold state of their own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/render/Texture2D.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "tests/game/editors/ItemEditorFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// A missing file is parsed as "{}", so it shows up through the values the calling test compares.
ModItemData Read(const std::string& name) {
  auto text = Files::ReadText(ItemSaving::path() + name + ItemSaving::ending);
  auto record = Records::FromJson<ModItemData>(text ? *text : "{}");
  EXPECT_TRUE(record) << name;
  return record ? *record : ModItemData{};
}

class ItemEditorSubEditorsTest : public ItemEditorFixture {
 protected:
  // With the target at (2, 1), a handle's world position and its offset are different numbers; at
  // the origin a forgotten conversion would go unnoticed.
  void SetUp() override {
    ItemEditorFixture::SetUp();
    BuildEditor();
    editor->originalTarget->transform()->SetPosition({2, 1, 0});
  }
  std::string Field(const Ref<InputField>& field) { return field->text(); }
  // The name is set first because the record's file is named after it, and tests read the file by
  // that same name.
  void SaveAs(const std::string& name) {
    editor->nameField->SetTextWithoutNotify(name);
    editor->SaveItem();
  }
};

// The average of the damage is (10 + 31) / 2 = 20.5, cut to 20. The barrel's offset (1, 0.25)
// added to the target's (2, 1) puts the handle at (3, 1.25).
TEST_F(ItemEditorSubEditorsTest, AFirearmTemplateFillsTheHandlesAndFieldsAndSavesOffsets) {
  editor->SelectTemplate(gun);
  EXPECT_EQ(Field(weapons->bulletPerShotField), "2");
  EXPECT_EQ(Field(weapons->damageField), "20") << "the average of 10 and 31 in whole numbers";
  EXPECT_EQ(Field(weapons->cooldownField), "0.25");
  EXPECT_EQ(weapons->barrelPoint->position(), (Vec3{3, 1.25f, -3}));
  EXPECT_FALSE(weapons->shellPoint->gameObject()->activeSelf()) << "no shell effect";

  // Going back, (3.5, 1.5) minus (2, 1) gives the saved offset (1.5, 0.5). The depth of -3 is not
  // part of the record.
  weapons->barrelPoint->SetPosition({3.5f, 1.5f, -3});
  weapons->spreadField->SetTextWithoutNotify("wide");
  SaveAs("Blaster");
  WeaponData saved = Read("Blaster").weaponData;
  EXPECT_EQ(saved.barrelPoint, (Vec2{1.5f, 0.5f}));
  EXPECT_EQ(saved.spread, 0) << "a field that does not parse saves 0";
  EXPECT_EQ(saved.damage, 20);
  EXPECT_TRUE(saved.shootAudio.empty()) << "no sound was picked";
}

// Both rounds open the same record and change nothing but its version. Before 0.3.6 the stored
// damage 50 and penetration 3 are passed over in favour of the template's 20 and 8, while the
// bullets per shot are taken from the record either way.
TEST_F(ItemEditorSubEditorsTest, DamageAndPenetrationOfOldModsStayTheTemplates) {
  ModItemData mod;
  mod.name = "Old gun";
  mod.templatedID = gun->itemId;
  mod.weaponData.damage = 50;
  mod.weaponData.penetration = 3;
  mod.weaponData.bulletsPerShot = 4;
  for (const char* version : {"0.3.5", "0.3.6"}) {
    mod.version = version;
    editor->EditItem(mod, nullptr, false, nullptr);
    bool applied = std::string(version) == "0.3.6";
    EXPECT_EQ(Field(weapons->damageField), applied ? "50" : "20") << version;
    EXPECT_EQ(Field(weapons->penetrationField), applied ? "3" : "8") << version;
    EXPECT_EQ(Field(weapons->bulletPerShotField), "4") << version;
  }
}

TEST_F(ItemEditorSubEditorsTest, ACustomShotSoundIsSavedOnlyForTheModItWasLoadedFor) {
  editor->SelectTemplate(gun);
  // 441 samples at 44100 a second make a clip of 0.01 seconds, and the length after the round trip
  // through text may be off by a hundredth of that.
  auto clip = *AudioClip::FromSamples("shot", std::vector<float>(441, 0.25f), 1, 44100);
  weapons->OnShootAudioLoaded(clip);
  SaveAs("Loud gun");
  std::string audio = Read("Loud gun").weaponData.shootAudio;
  ASSERT_FALSE(audio.empty());
  auto decoded = Utility::LoadAudioFromBase64(audio);
  ASSERT_TRUE(decoded);
  EXPECT_NEAR(decoded->length(), clip->length(), 1e-4);

  weapons->OnShootAudioLoaded(Result<AudioClip::Ptr>::Fail("not a sound"));
  EXPECT_EQ(weapons->loadedShootSound, clip) << "a failed load keeps the previous sound";

  // Selecting the same template after a reset must not bring back the loaded clip; otherwise the
  // next firearm would be saved with the sound of the last one.
  editor->ResetParameters();
  editor->SelectTemplate(gun);
  SaveAs("Quiet gun");
  EXPECT_TRUE(Read("Quiet gun").weaponData.shootAudio.empty()) << "a new firearm keeps its template's sound";
}

// The damage field shows the average of 20 and 40. The test then follows the blade collider and
// the stab settings through loading, saving and reopening.
TEST_F(ItemEditorSubEditorsTest, ABladeKeepsOneBladeColliderAndItsSettings) {
  editor->SelectTemplate(knife);
  EXPECT_EQ(editor->categoriesDropdown->value(), editor->meleeCategory);
  EXPECT_TRUE(melee->isEditingMelee);
  EXPECT_FLOAT_EQ(melee->stabAngleSlider->value(), 30.0f);
  EXPECT_EQ(Field(melee->damageInputField), "30");

  ItemColliderData colliders;
  // The two blades differ in size and the circle has the default role, so the rule of one blade
  // can be seen to remove a blade and leave the other collider alone.
  colliders.boxColliders = {{{1, 0.2f}, {0.5f, 0}, ColliderRole::Blade}, {{0.3f, 0.3f}, {0, 0}, ColliderRole::Blade}};
  colliders.circleColliders = {{0.2f, {-0.4f, 0}, ColliderRole::Default}};
  editor->LoadColliders(*editor->currentTarget, colliders);
  StepFrames(1);
  EditableTarget* target = editor->currentTarget.get();
  ASSERT_EQ(target->boxColliders.size(), 1u) << "a second blade removes the first";
  EXPECT_EQ(melee->MeleeCollider(), target->boxColliders[0].get());

  // The toggle is set silently and its handler called by hand, which hides the angle settings, as
  // a stab from any angle has no use for them.
  melee->anyAngleToggle->SetIsOnWithoutNotify(true);
  melee->OnChangedAnyAngle(true);
  EXPECT_FALSE(melee->stabAngleSettingsGroup[0]->activeSelf());
  melee->damageInputField->SetTextWithoutNotify("sharp");
  SaveAs("Dagger");
  ModItemData saved = Read("Dagger");
  EXPECT_TRUE(saved.meleeData.anyAngle);
  EXPECT_EQ(saved.meleeData.damage, 0);
  ASSERT_EQ(saved.colliders[0].boxColliders.size(), 1u);
  EXPECT_EQ(saved.colliders[0].boxColliders[0].role, ColliderRole::Blade);
  EXPECT_EQ(saved.colliders[0].circleColliders[0].role, ColliderRole::Default);

  editor->ResetParameters();
  // The toggle's state comes from the record here, and the angle settings have to be hidden again
  // as a consequence.
  editor->EditItem(saved, nullptr, false, nullptr);
  EXPECT_TRUE(melee->anyAngleToggle->isOn());
  EXPECT_FALSE(melee->stabAngleSettingsGroup[0]->activeSelf());
}

// The lock screen looks for a blade collider when its page is switched on. The page is therefore
// off while the fields are filled, and off again while the blade is added, so that the second
// activation makes the check anew.
TEST_F(ItemEditorSubEditorsTest, TheLockScreenCoversTheMeleePageUntilABladeExists) {
  GameObject* page = GameObject::Create("MeleePage");
  page->SetActive(false);
  auto* lock = page->AddComponent<MeleeEditorLockScreen>();
  lock->lockScreen = GameObject::Create("Lock");
  lock->workScreen = GameObject::Create("Work");
  lock->meleeEditor = melee;
  page->SetActive(true);
  EXPECT_TRUE(lock->lockScreen->activeSelf());
  EXPECT_FALSE(lock->workScreen->activeSelf());
  page->SetActive(false);
  editor->SelectTemplate(knife);
  editor->LoadColliders(*editor->currentTarget, {false, {{{1, 1}, {}, ColliderRole::Blade}}, {}, {}});
  page->SetActive(true);
  EXPECT_FALSE(lock->lockScreen->activeSelf());
  EXPECT_TRUE(lock->workScreen->activeSelf());
}

// Switching part 3 off leaves four of the five limbs. The last part moves up to slot 3 of the
// spawned list but keeps its own offset, 4 units up; counting by slot would put it at 3.
TEST_F(ItemEditorSubEditorsTest, TheClothPreviewLeavesOutInactivePartsAndKeepsTheOthersOffsets) {
  preview->previewTemplates[0].customOptions = {{3, false}};
  preview->SpawnPreview(0);
  ASSERT_EQ(preview->spawnedPreviewParts.size(), 4u);
  EXPECT_EQ(preview->GetPreviewByCloth(4), nullptr) << "part 3 wears the id 4";
  HumanoidPreviewPart* fifth = preview->GetPreviewByCloth(5);
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->transform()->position(), (Vec3{-4, 4, 0})) << "part 4 still takes offsets[4]";
  preview->ClearPreview();
  StepFrames(1);
  EXPECT_TRUE(preview->spawnedPreviewParts.empty());
}

// The first cloth button is the hat, which belongs on the part with the id 5. Its position is
// local to that part, so the saved value holds wherever the mannequin stands.
TEST_F(ItemEditorSubEditorsTest, AClothHangsOnItsPartAndReopensWhereItWasSaved) {
  editor->clothContent->GetChild(0)->gameObject()->GetComponent<Button>()->Press();
  EditableTarget* target = editor->currentTarget.get();
  ASSERT_EQ(target->transform()->parent(), preview->GetPreviewByCloth(5)->transform());
  EXPECT_EQ(target->transform()->localPosition(), (Vec3{0, 0.5f, 0}));
  EXPECT_TRUE(target->isCloth);
  EXPECT_EQ(editor->moveToolManager->target.get(), target->transform());
  EXPECT_TRUE(editor->moveToolManager->gameObject()->activeSelf());
  // The new position differs from the template's (0, 0.5), so after reopening it can come from the
  // record alone.
  target->transform()->SetLocalPosition({0.2f, -0.1f, 0});
  SaveAs("Cap");
  ModItemData saved = Read("Cap");
  ASSERT_EQ(saved.modClothData.size(), 1u);
  EXPECT_TRUE(saved.modClothData[0].isMain);

  editor->ResetParameters();
  StepFrames(1);
  editor->EditItem(saved, nullptr, false, nullptr);
  EXPECT_EQ(editor->currentTarget->transform()->localPosition(), (Vec3{0.2f, -0.1f, 0}));

  editor->ResetParameters();
  StepFrames(1);
  editor->SelectTemplate(oddHat);
  // No preview part is found for this hat, and the target must then stay an ordinary one instead
  // of being hung on nothing.
  editor->HandleClothTemplate(ItemEditor::TemplateObjectOf(oddHat), {});
  EXPECT_FALSE(editor->currentTarget->isCloth) << "no part wears the id 99";
}

}  // namespace
}  // namespace game::testing
