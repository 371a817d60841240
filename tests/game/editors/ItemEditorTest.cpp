/*
 * Checks the item editor's own work: the category dropdown, the template cells, loading pictures,
 * part properties, resetting and the website button. Choosing a template sets up one shared target
 * for a single part or a preview with a target per part for a modular one, and currentTarget
 * decides which of them the fields and pictures apply to. The tests press buttons or set fields
 * without their callbacks and then call the editor's methods directly, so the step under test is
 * explicit.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "game/shell/ServerDataLoader.h"
#include "tests/game/editors/ItemEditorFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// SetUp is not extended here: each test calls BuildEditor itself, because one of them has to add a
// category and change the editor's fields before the first frame.
class ItemEditorTest : public ItemEditorFixture {
 protected:
  std::vector<std::string> Options() const {
    std::vector<std::string> texts;
    for (const auto& option : editor->categoriesDropdown->options) texts.push_back(option.text);
    return texts;
  }
  // A sprite's size in the world is its size in pixels divided by its pixels per unit, so 300 by
  // 200 at 100 gives 3 by 2.
  Vec2 WorldSize(EditableTarget* target) {
    auto sprite = target->sprite();
    return {sprite->rect().width / sprite->pixelsPerUnit(), sprite->rect().height / sprite->pixelsPerUnit()};
  }
};

// The numbers 1 and 4 are page indices of the inventory, Entity and Firearm. The entry for a new
// category must stay last, so its index follows the length of the list: 3 with one custom category
// and 4 once "Cars" is added.
TEST_F(ItemEditorTest, TheDropdownOffersTheChosenPagesThenCustomCategoriesThenNewCategoryLast) {
  categories->TryAddCategory("Guns", nullptr, std::nullopt, nullptr);
  BuildEditor([&] { editor->availableCategories = {1, 4}; });
  EXPECT_EQ(Options(), (std::vector<std::string>{"Entity", "Firearm", "Guns", "+ New Category"}));
  EXPECT_EQ(editor->createCategoryDropdownIndex, 3);
  // Loading twice more must rebuild the custom part of the list, not append "Guns" and the last
  // entry again.
  editor->LoadCustomCategories();
  editor->LoadCustomCategories();
  EXPECT_EQ(Options(), (std::vector<std::string>{"Entity", "Firearm", "Guns", "+ New Category"}));

  // Choosing the last entry opens a dialogue for the name instead of selecting a category.
  editor->OnCategoryDropdown(3);
  ASSERT_TRUE(dialogueManager->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogueManager->inputFieldInfoText->text, "Enter a New Category name");
  EXPECT_EQ(dialogueManager->inputFieldBehaviour->text(), "Untitled");
  dialogueManager->inputFieldBehaviour->SetTextWithoutNotify("Cars");
  dialogueManager->buttons[0]->Press();
  EXPECT_EQ(Options(), (std::vector<std::string>{"Entity", "Firearm", "Guns", "Cars", "+ New Category"}));
  EXPECT_EQ(editor->createCategoryDropdownIndex, 4);
}

// Firearms have a list of their own, so the gun is missing from the general one and the car is its
// second child. Pressing the car after the gun also shows that a modular template replaces a
// single one.
TEST_F(ItemEditorTest, EveryTemplateGetsACellThatChoosesIt) {
  BuildEditor();
  ASSERT_EQ(editor->templatesContent->childCount(), 2) << "the crate and the car";
  ASSERT_EQ(editor->weaponContent->childCount(), 1);
  editor->weaponContent->GetChild(0)->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(editor->currentTemplate, gun);
  EXPECT_EQ(editor->categoriesDropdown->value(), editor->firearmCategory);
  editor->templatesContent->GetChild(1)->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(editor->currentTemplate, car.templateData);
  EXPECT_EQ(editor->currentModularTargets.size(), 3u);
}

// A single part is shown on the editor's permanent target, not on a new object. The template's
// values are filled in although no picture is loaded yet, so the locker stays on; the switch for
// enabling parts has no use with one part and is hidden.
TEST_F(ItemEditorTest, ASinglePartTemplateLendsItsPictureOrderAndBody) {
  BuildEditor();
  editor->SelectTemplate(crate);
  EditableTarget* target = editor->currentTarget.get();
  EXPECT_EQ(target, editor->originalTarget.get());
  EXPECT_EQ(target->spriteRenderer->sortingOrder, 3);
  EXPECT_EQ(editor->layerInputField->text(), "3");
  EXPECT_FLOAT_EQ(target->properties.mass, 2.0f);
  EXPECT_FLOAT_EQ(target->properties.health, -1.0f) << "no living part";
  EXPECT_EQ(editor->massProperty->text(), "2");
  EXPECT_TRUE(editor->loadTextureLocker->activeSelf());
  EXPECT_FALSE(editor->enabledProperty->gameObject()->activeSelf());
}

// The car's own list holds two wheels, so the body has to be added in front of them: a mass of 5
// first, then 1. Being first makes it the parent, the initial selection and the source of the
// icon.
TEST_F(ItemEditorTest, AMultiPartTemplatePutsAMainObjectOutsideItsListFirst) {
  BuildEditor();
  editor->SelectModularTemplate(car);
  auto& targets = editor->currentModularTargets;
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_FLOAT_EQ(targets[0]->properties.mass, 5.0f) << "the body first";
  EXPECT_FLOAT_EQ(targets[1]->properties.mass, 1.0f);
  EXPECT_TRUE(targets[0]->isParentTarget);
  EXPECT_TRUE(targets[0]->isSelected);
  EXPECT_EQ(editor->currentTarget, targets[0]);
  EXPECT_EQ(editor->itemIcon->sprite, targets[0]->sprite()) << "the first part stands for the icon";
  // Each part needs a texture of its own; painting on the shared one would change the template for
  // later use.
  EXPECT_NE(targets[1]->sprite()->texture(), Templates::Get("ItemEditorTest.Car")
                                                 ->transform()->GetChild(0)->gameObject()
                                                 ->GetComponent<SpriteRenderer>()->sprite->texture())
      << "the parts paint on copies";
  EXPECT_FALSE(editor->originalTarget->gameObject()->activeSelf());
  EXPECT_TRUE(editor->enabledProperty->gameObject()->activeSelf());

  // Selecting a part deselects the previous one. Since the properties go to the current target,
  // the switch below turns off the wheel, and its fainter look shows after the selection has moved
  // back to the body.
  targets[1]->Select();
  EXPECT_EQ(editor->currentTarget, targets[1]);
  EXPECT_FALSE(targets[0]->isSelected);
  EXPECT_FLOAT_EQ(targets[0]->spriteRenderer->color.a, EditableTarget::kEnabledAlpha);
  editor->enabledProperty->SetIsOnWithoutNotify(false);
  editor->UpdateProperties();
  targets[0]->Select();
  EXPECT_FLOAT_EQ(targets[1]->spriteRenderer->color.a, EditableTarget::kDisabledAlpha) << "a part switched off";
}

// The torso is already in its own list and must not be added a second time, which leaves two
// targets where the car has three. The parts count as loaded without any pick, so an entity is not
// held up for lack of new pictures.
TEST_F(ItemEditorTest, AnEntityTemplateCountsAsPicturedAndLendsItsBlood) {
  BuildEditor();
  editor->SelectModularTemplate(body);
  ASSERT_EQ(editor->currentModularTargets.size(), 2u) << "the torso is in its own list";
  for (auto& target : editor->currentModularTargets) EXPECT_TRUE(target->isTextureLoaded);
  EXPECT_EQ(editor->entityJuiceColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(editor->entityJuiceAmount->text(), "1200");
}

TEST_F(ItemEditorTest, ResettingEmptiesTheEditorAndRemovesTheParts) {
  BuildEditor();
  editor->SelectModularTemplate(car);
  editor->nameField->SetTextWithoutNotify("Racer");
  // This reference does not keep the object alive, so it turns false once the preview is
  // destroyed, which is checked a frame after the reset.
  Ref<GameObject> preview = editor->spawnedModularPreview;
  editor->ResetParameters();
  StepFrames(1);
  EXPECT_FALSE(preview);
  EXPECT_TRUE(editor->currentModularTargets.empty());
  // Going back to the permanent target matters because the old current target was one of the
  // removed parts.
  EXPECT_EQ(editor->currentTarget, editor->originalTarget);
  EXPECT_EQ(editor->nameField->text(), "");
  EXPECT_TRUE(editor->autoGenerateToggle->isOn());
}

// The slider is tried before and after a picture is loaded. The template's picture keeps its 20
// pixels a unit; a loaded one starts at 100 and then follows the slider.
TEST_F(ItemEditorTest, APictureIsAHundredPixelsAUnitAndTheSliderRoundsHalvesToEven) {
  BuildEditor();
  editor->SelectTemplate(crate);
  editor->pixelsPerUnitSlider->SetValueWithoutNotify(50.5f);
  editor->ChangePixelsPerUnit(editor->layerInputField.get());
  EXPECT_FLOAT_EQ(editor->currentTarget->sprite()->pixelsPerUnit(), 20.0f) << "no picture loaded yet: nothing";

  editor->LoadTexture(true);
  ASSERT_EQ(picker->requests.size(), 1u);
  EXPECT_EQ(picker->requests[0].types, (std::vector<std::string>{"image/*"}));
  picker->Answer({WritePicture("wide", 300, 200)});
  EditableTarget* target = editor->currentTarget.get();
  EXPECT_TRUE(target->isTextureLoaded);
  EXPECT_EQ(WorldSize(target), (Vec2{3, 2}));
  EXPECT_FALSE(editor->loadTextureLocker->activeSelf());
  EXPECT_EQ(editor->itemIcon->sprite, target->sprite()) << "the first picture becomes the icon";

  // The layer field merely serves as a place for the result, since the method writes the rounded
  // value into the field it is given.
  InputField* shown = editor->layerInputField.get();
  // 50.5 lies halfway, and rounding halves to the even number gives 50, where rounding up would
  // give 51. The picture then measures 300 / 50 = 6 by 200 / 50 = 4 units.
  editor->pixelsPerUnitSlider->SetValueWithoutNotify(50.5f);
  editor->ChangePixelsPerUnit(shown);
  EXPECT_FLOAT_EQ(target->sprite()->pixelsPerUnit(), 50.0f);
  EXPECT_EQ(WorldSize(target), (Vec2{6, 4}));
  EXPECT_EQ(shown->text(), "50");
}

// Three ways to fail get three answers: an empty path counts as a cancelled pick, a file that is
// no picture is logged as an error, and a path without a file also opens a dialogue. The target
// stays without a picture after the first two.
TEST_F(ItemEditorTest, AnUnreadablePictureIsLoggedAndACancelledPickChangesNothing) {
  BuildEditor();
  editor->SelectTemplate(crate);
  LogCapture log;
  editor->ProcessTexture("", true);
  EXPECT_TRUE(log.Contains("Operation cancelled"));
  std::string broken = Paths::persistentDataPath() + "/broken.png";
  ASSERT_TRUE(Files::WriteText(broken, "not a picture"));
  editor->ProcessTexture(broken, true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load texture."));
  EXPECT_FALSE(editor->currentTarget->isTextureLoaded);
  editor->ProcessTexture(Paths::persistentDataPath() + "/missing.png", true);
  EXPECT_TRUE(dialogueManager->dialogueWindow->activeSelf()) << "a file that cannot be read offers a log";
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Save log");
}

// The fields are parsed one by one, so "heavy" leaves the mass at 2 while gravity and health
// change. Spaces around a number are accepted.
TEST_F(ItemEditorTest, PropertyInputsThatDoNotParseKeepTheirValueWhileTheOthersApply) {
  BuildEditor();
  editor->SelectTemplate(crate);
  editor->massProperty->SetTextWithoutNotify("heavy");
  editor->gravityProperty->SetTextWithoutNotify("0.5");
  editor->healthProperty->SetTextWithoutNotify(" 80 ");
  editor->UpdateProperties();
  const SinglePropertyData& p = editor->currentTarget->properties;
  EXPECT_FLOAT_EQ(p.mass, 2.0f);
  EXPECT_FLOAT_EQ(p.gravity, 0.5f);
  EXPECT_FLOAT_EQ(p.health, 80.0f);
  editor->SetLayer("7");
  // A layer that does not parse is ignored, so the 7 set before it stays instead of falling back
  // to 0.
  editor->SetLayer("seven");
  EXPECT_EQ(editor->currentTarget->spriteRenderer->sortingOrder, 7);
}

// A failed request brings no settings, and the button then stays visible. The settings named off
// are left at their defaults, which count as switched off, but they hide the button because the
// request succeeded.
TEST_F(ItemEditorTest, OnlyAnAnswerThatSwitchesTheSiteOffHidesTheWebsiteButton) {
  BuildEditor();
  editor->CheckWebsiteButtonState(nullptr, false);
  EXPECT_TRUE(editor->websiteButton->activeSelf());
  ServerSettings on;
  on.isWebsiteWithModsActive = true;
  editor->CheckWebsiteButtonState(&on, true);
  EXPECT_TRUE(editor->websiteButton->activeSelf());
  ServerSettings off;
  editor->CheckWebsiteButtonState(&off, true);
  EXPECT_FALSE(editor->websiteButton->activeSelf());
}

}  // namespace
}  // namespace game::testing
