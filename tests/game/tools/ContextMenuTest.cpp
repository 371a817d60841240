/*
 * Tests the context menu from the double tap that opens it to the effect of its entries. Most
 * tests tap a body, look up entries by caption, click them and read the body's state; others set
 * the menu's hit object by hand and call ContextActions directly.
 * SelectingManager::selectedObjects is shared static state: when it is filled, the actions work on
 * the selection instead of the tapped object. Closing is refused for a short time after opening,
 * so tests that need a closed menu let time pass first.
 */
#include <string>
#include <vector>

#include "ToolsFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DynamicLayerGroup.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ContextButton.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/tools/SelectingManager.h"

namespace game::testing {
namespace {

using engine::RigidbodyType2D;
using engine::Vec2;

class ContextMenuTest : public ToolsFixture {
 protected:
  // The menu reaches its actions through contextActions, so the link is made here before a test
  // can click an entry. The dialogue is needed by the entries that ask for a number.
  void AddServices() override {
    ToolsFixture::AddServices();
    actions = tools->AddComponent<ContextActions>();
    service = tools->AddComponent<ContextButton>();
    contextMenu->contextActions = actions;
    dialogueManager = AddDialogue();
  }
  PhysicalBehaviour* Body(Vec2 at) {
    PhysicalBehaviour* body = SpawnProp(at);
    // Gravity is off so that the body is still under the finger when the second tap lands. The
    // starting scale is zeroed too, because the menu's gravity entry depends on both values.
    body->rb->SetGravityScale(0);
    body->startGravityScale = 0;
    auto* sprite = body->gameObject()->AddComponent<engine::SpriteRenderer>();
    body->spriteRenderer = sprite;
    return body;
  }
  // No wait separates the two taps, so they count as one double tap. A test that double taps again
  // must first step past the double-tap window, or its first press could pair with an earlier one.
  void DoubleTap(Vec2 at) {
    Press(at);
    Release();
    Press(at);
    Release();
  }
  // Walks the children of the main list in order, so the result also tells the position of an
  // entry. Children without a ContextButton are skipped.
  std::vector<std::string> Captions() const {
    engine::Transform* list = contextMenu->ListTransform(false);
    std::vector<std::string> captions;
    for (int i = 0; i < list->childCount(); ++i)
      if (auto* button = list->GetChild(i)->GetComponent<ContextButton>(); button && button != service)
        captions.push_back(button->text);
    return captions;
  }
  // Searches the created buttons rather than the main list, so it also finds sub-list entries such
  // as a pose. The first match wins, and null means that the menu has no such entry. Handles of
  // destroyed buttons test false and are passed over.
  ContextButton* Entry(const std::string& caption) const {
    for (auto& created : contextMenu->createdButtons)
      if (created)
        if (auto* button = created->GetComponent<ContextButton>(); button && button->text == caption) return button;
    return nullptr;
  }
  // Needs a dialogue that is already open; button 0 is the one that accepts the input.
  void Apply(const std::string& input) {
    dialogueManager->inputFieldBehaviour->SetText(input);
    dialogueManager->buttons[0]->Press();
  }
  ContextActions* actions = nullptr;
  ContextButton* service = nullptr;
};

TEST_F(ContextMenuTest, TheSecondTapOpensTheMenuAndTheSamePressCannotCloseIt) {
  PhysicalBehaviour* body = Body({0, 2});
  DoubleTap({0, 2});
  EXPECT_TRUE(ContextMenu::isContextOpened);
  EXPECT_EQ(contextMenu->hitObject.get(), body->gameObject());
  EXPECT_EQ(contextMenu->hitObjectBehaviour.get(), body);
  // This call comes straight after the opening and must be ignored, otherwise the press that
  // opened the menu could also close it.
  contextMenu->HideContextMenu();
  EXPECT_TRUE(ContextMenu::isContextOpened) << "within the close cooldown";
  // 0.15 s is longer than the cooldown, so the same call now closes the menu and clears its
  // buttons.
  StepSeconds(0.15);
  contextMenu->HideContextMenu();
  EXPECT_FALSE(ContextMenu::isContextOpened);
  EXPECT_TRUE(contextMenu->createdButtons.empty());
}

TEST_F(ContextMenuTest, APlainBodyShowsTheGeneralEntriesInOrder) {
  PhysicalBehaviour* body = Body({0, 2});
  body->gameObject()->AddComponent<DestructionBehaviour>();
  // The link is set by hand because the component is added after SpawnProp has built the body.
  body->destruction = body->GetComponent<DestructionBehaviour>();
  // An entry supplied by the body itself is expected between Set Angle and Save, not at either
  // end.
  ContextButton::StartButtons own;
  own.buttonText = "Ring";
  body->contextButtons.push_back(own);
  DoubleTap({0, 2});
  std::vector<std::string> expected{"Freeze",     "Flip",           "Follow",          "Resize",
                                    "Set Layer",  "Set Angle",      "Ring",            "Save",
                                    "Copy",       "Set unbreakable", "Set weight",     "Collision Layer >",
                                    "Disable collision", "Disable gravity", "Disable wires"};
  // The whole list is compared, so an added, missing or moved entry fails the test.
  EXPECT_EQ(Captions(), expected);
}

TEST_F(ContextMenuTest, AWeaponsAttachmentsOfferDetachEntriesAtTheTop) {
  PhysicalBehaviour* body = Body({0, 2});
  auto* gun = body->gameObject()->AddComponent<WeaponBehaviour>();
  for (const char* name : {"Scope", "Silencer"}) {
    // The index doubles as the id that ties a slot to its attachment: 0 for Scope, 1 for Silencer.
    int id = static_cast<int>(gun->supportedAttachments.size());
    engine::GameObject* slot = engine::GameObject::Create("Slot", body->transform());
    slot->transform()->SetLocalPosition({id == 0 ? -0.4f : 0.4f, 0.4f, 0});  // clear of the tap
    gun->supportedAttachments.push_back({id, slot->transform()});
    // The parts start at (5, 2) and (5, 3), away from the weapon, and are joined to it by
    // SetAttachment.
    PhysicalBehaviour* part = SpawnProp({5, 2 + static_cast<float>(id)}, MaterialType::Metal, {0.2f, 0.2f}, name);
    auto* attachment = part->gameObject()->AddComponent<WeaponAttachmentBehaviour>();
    attachment->attachmentId = id;
    attachment->attachmentType = id == 0 ? AttachmentType::Sight : AttachmentType::Barrel;
    attachment->attachmentName = name;
    gun->SetAttachment(attachment);
  }
  DoubleTap({0, 2});
  std::vector<std::string> captions = Captions();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "Detach Silencer") << "the last made sits on top";
  EXPECT_EQ(captions[1], "Detach Scope");
  // Detaching must undo the effect of the part as well as remove it: one attachment is left and
  // the weapon is no longer silenced.
  Entry("Detach Silencer")->Click();
  EXPECT_EQ(gun->attachments.size(), 1u);
  EXPECT_FALSE(gun->isSilenced);
}

TEST_F(ContextMenuTest, PoseEntriesActOnTheBodiesOfTheSelectedPartsAndStopEndsThem) {
  auto* humanoid = engine::GameObject::Create("Body")->AddComponent<HumanoidBehaviour>();
  // Twenty slots make index 19, which Run plays, a valid one. The ids that follow all differ, so
  // currentAnimationID alone tells which entry was carried out.
  humanoid->animations.resize(20);
  humanoid->walkAnimationID = 1;
  humanoid->zombieWalkAnimationID = 7;
  humanoid->sitAnimationID = 3;
  humanoid->animations[5] = {"Wave", {}, true};
  // Builds a body part with the chain the pose entries follow: from the physical body to its
  // living component, to the living part, to the humanoid. A tap on one part can therefore animate
  // the whole figure.
  auto Part = [&](Vec2 at) {
    PhysicalBehaviour* part = Body(at);
    part->transform()->SetParent(humanoid->transform(), true);
    part->living = part->gameObject()->AddComponent<LivingBehaviour>();
    part->living->livingPart = part->gameObject()->AddComponent<LivingPart>();
    part->living->livingPart->humanBeh = humanoid;
    return part;
  };
  PhysicalBehaviour* arm = Part({0, 2});
  PhysicalBehaviour* leg = Part({2, 2});
  PhysicalBehaviour* crate = Body({4, 2});
  DoubleTap({0, 2});
  std::vector<std::string> top = Captions();
  ASSERT_GE(top.size(), 5u);
  EXPECT_EQ((std::vector<std::string>(top.begin(), top.begin() + 5)),
            (std::vector<std::string>{"Sit", "Walk", "Run", "More Poses >", "Set Emote >"}));
  Entry("More Poses >")->Click();
  ASSERT_NE(Entry("Wave"), nullptr);
  Entry("Wave")->Click();
  EXPECT_EQ(humanoid->currentAnimationID, 5);
  // Entries are made when the menu opens, and this menu opened before Wave began, so it has no
  // stop entry yet.
  EXPECT_EQ(Entry("Stop animation"), nullptr);
  // Two parts share one humanoid and the crate has none, so Run must cope with both a repeated
  // humanoid and a missing one.
  SelectingManager::selectedObjects = {arm, leg, crate};
  Entry("Run")->Click();
  EXPECT_EQ(humanoid->currentAnimationID, 19);
  SelectingManager::selectedObjects.clear();
  // Steps past the double-tap window, so the next two taps are counted afresh.
  StepSeconds(0.5);
  // Tapping the leg finds the animation that was started from the arm's menu, because both lead to
  // the same humanoid.
  DoubleTap({2, 2});
  std::vector<std::string> captions = Captions();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "Stop animation");
  EXPECT_EQ(captions[1], "Sit");
  Entry("Stop animation")->Click();
  EXPECT_FALSE(humanoid->isAnimating);
  // With this flag on the tapped part, Walk plays animation 7 instead of 1.
  leg->living->isZombie = true;
  StepSeconds(0.5);
  DoubleTap({2, 2});
  Entry("Walk")->Click();
  EXPECT_EQ(humanoid->currentAnimationID, 7);
}

TEST_F(ContextMenuTest, AFightingBodyOffersControlInspectBerserkAndItsTeamsAtTheTop) {
  PhysicalBehaviour* part = Body({0, 2});
  engine::GameObject* go = part->gameObject();
  auto* living = go->AddComponent<LivingBehaviour>();
  auto* muscle = go->AddComponent<LivingPart>();
  auto* body = go->AddComponent<HumanoidBehaviour>();
  auto* fighter = go->AddComponent<BerserkModBehaviour>();
  // The links are needed in both directions: the menu starts at the body part and goes through the
  // humanoid to the fighter, and the fighter refers back to its humanoid.
  fighter->humanoidBehaviour = body;
  body->berserkModBehaviour = fighter;
  body->mainLivingBehaviour = living;
  muscle->humanBeh = body;
  living->livingPart = muscle;
  part->living = living;
  DoubleTap({0, 2});
  std::vector<std::string> captions = Captions();
  ASSERT_GE(captions.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 4),
            (std::vector<std::string>{"Control", "Inspect", "Go Berserk", "Berserk Team >"}));
  Entry("Go Berserk")->Click();
  EXPECT_TRUE(fighter->isBerserkModeActivated);
}

TEST_F(ContextMenuTest, PairedCaptionsFollowTheObjectsState) {
  PhysicalBehaviour* body = Body({0, 2});
  body->rb->SetBodyType(RigidbodyType2D::Kinematic);
  body->gameObject()->SetLayer(ContextMenu::kNoCollisionLayer);
  // A scale of 1 differs from the starting scale of 0 set in Body, and that difference gives
  // Enable gravity. In the plain-body test both are 0, and the caption is Disable gravity although
  // the body floats.
  body->rb->SetGravityScale(1);
  body->SetWiresActive(false);
  body->isCanBeFlipped = false;
  DoubleTap({0, 2});
  for (const char* caption : {"Unfreeze", "Enable collision", "Enable gravity", "Enable wires"})
    EXPECT_NE(Entry(caption), nullptr) << caption;
  // An entry that does not apply is left out altogether, unlike the paired ones, which change
  // their caption.
  EXPECT_EQ(Entry("Flip"), nullptr);
}

TEST_F(ContextMenuTest, FreezeSwapsStaticAndTheOtherBodyTypes) {
  struct Case {
    RigidbodyType2D from, to;
  };
  // The type before freezing is not remembered: a Kinematic body becomes Static, and the next
  // Freeze makes it Dynamic.
  const Case cases[] = {{RigidbodyType2D::Kinematic, RigidbodyType2D::Static},
                        {RigidbodyType2D::Static, RigidbodyType2D::Dynamic},
                        {RigidbodyType2D::Dynamic, RigidbodyType2D::Static}};
  PhysicalBehaviour* body = Body({0, 2});
  // Filling in the hit object by hand replaces the double tap, since Freeze does not need an open
  // menu.
  contextMenu->hitObject = body->gameObject();
  contextMenu->hitObjectBehaviour = body;
  for (const Case& c : cases) {
    body->rb->SetBodyType(c.from);
    actions->Freeze();
    EXPECT_EQ(body->rb->bodyType(), c.to);
  }
}

TEST_F(ContextMenuTest, DeleteWithASelectionHidesOrDestroysEachAndEmptiesIt) {
  PhysicalBehaviour* kept = Body({-2, 2});
  kept->disableInsteadDestroy = true;
  // The handle turns false when its object is destroyed, whereas a plain pointer would be left
  // dangling and could not be tested.
  engine::Ref<PhysicalBehaviour> gone = Body({2, 2});
  PhysicalBehaviour* menuObject = Body({0, 5});
  contextMenu->hitObject = menuObject->gameObject();
  SelectingManager::selectedObjects = {kept, gone.get()};
  actions->Delete();
  // Destruction is deferred, so a frame has to pass before the handle can be checked.
  StepFrames(1);
  EXPECT_FALSE(kept->gameObject()->activeSelf());
  EXPECT_TRUE(static_cast<bool>(kept));
  EXPECT_FALSE(gone);
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_TRUE(menuObject->gameObject()->activeSelf()) << "the selection, not the menu object";
}

TEST_F(ContextMenuTest, PhysicLayerActions) {
  PhysicalBehaviour* a = Body({-2, 2});
  PhysicalBehaviour* b = Body({2, 2});
  // The base layers differ, so restoring both bodies to one common layer would fail.
  a->startPhysicLayer = 0;
  b->startPhysicLayer = 9;
  SelectingManager::selectedObjects = {a, b};
  actions->SetPhysicLayer(ContextMenu::kNoCollisionLayer, false);
  EXPECT_EQ(a->gameObject()->layer(), 7);
  EXPECT_EQ(b->gameObject()->layer(), 7);
  // -1 is not a layer number here: it sends each body back to its own startPhysicLayer, 0 for the
  // first and 9 for the second.
  actions->SetPhysicLayer(-1, false);
  EXPECT_EQ(a->gameObject()->layer(), 0) << "back to the base layer";
  EXPECT_EQ(b->gameObject()->layer(), 9);
}

TEST_F(ContextMenuTest, LayerAndAngleDialoguesTakeOnlyWholeNumbers) {
  PhysicalBehaviour* body = Body({0, 2});
  body->spriteRenderer->sortingOrder = 4;
  body->transform()->SetEulerAngles({0, 0, 12.5f});
  DoubleTap({0, 2});
  ContextButton* angle = Entry("Set Angle");
  ASSERT_NE(angle, nullptr);
  angle->Click();
  EXPECT_EQ(dialogueManager->GetValueFromInputField(), "12.5");
  Apply("12.5");
  EXPECT_NEAR(body->transform()->eulerAngles().z, 12.5f, 1e-3) << "a decimal angle changes nothing";

  struct Case {
    std::string input;
    int layer;
  };
  // The layer carries over from case to case, so the rejected inputs come first and expect the
  // untouched 4. Then -3 and 12 are accepted, which shows that negative layers are allowed.
  const Case cases[] = {{"", 4}, {"abc", 4}, {"2.5", 4}, {"-3", -3}, {"12", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    StepSeconds(0.3);  // past the double-tap window of every earlier press
    // Closes a menu left from the previous round, so that Entry cannot return one of its buttons.
    contextMenu->HideContextMenu();
    DoubleTap({0, 2});
    ContextButton* layer = Entry("Set Layer");
    ASSERT_NE(layer, nullptr);
    layer->Click();
    Apply(c.input);
    EXPECT_EQ(body->spriteRenderer->sortingOrder, c.layer);
  }
}

TEST_F(ContextMenuTest, SetLayerShiftsAWholeLayerGroup) {
  PhysicalBehaviour* body = Body({0, 2});
  auto* group = body->gameObject()->AddComponent<DynamicLayerGroup>();
  auto* overlay = engine::GameObject::Create("Overlay", body->transform())->AddComponent<engine::SpriteRenderer>();
  body->spriteRenderer->sortingOrder = 2;
  overlay->sortingOrder = 5;
  group->mainSpriteRenderer = body->spriteRenderer;
  group->spriteRenderers = {body->spriteRenderer, overlay};
  // The dialogue is opened by hand with 10 already in its field, because SetLayer takes its number
  // from there.
  dialogueManager->ShowDialogue(DialogueType::InputField, "", true, true, "Apply", "Cancel", "10");
  // The number is meant for the main sprite, and the others move by the same amount: 2 to 10 is a
  // shift of 8, so the overlay goes from 5 to 13 and stays 3 above.
  actions->SetLayer(body);
  EXPECT_EQ(body->spriteRenderer->sortingOrder, 10);
  EXPECT_EQ(overlay->sortingOrder, 13);
}

TEST_F(ContextMenuTest, SaveAndCopyWithoutASelectionTakeTheTappedObject) {
  PhysicalBehaviour* body = Body({0, 2});
  body->spriteRenderer->color = {0.3f, 0.6f, 0.9f, 1};
  DoubleTap({0, 2});
  ContextButton* copy = Entry("Copy");
  ASSERT_NE(copy, nullptr);
  // With nothing selected, Copy first makes the tapped body the selection and then stores its
  // state, which the saved colour shows.
  copy->Click();
  ASSERT_EQ(SelectingManager::selectedObjects.size(), 1u);
  EXPECT_EQ(SelectingManager::selectedObjects[0].get(), body);
  EXPECT_EQ(body->savedColor, body->spriteRenderer->color);
}

TEST_F(ContextMenuTest, TheCollisionLayerListMarksTheCurrentLayer) {
  PhysicalBehaviour* body = Body({0, 2});
  DoubleTap({0, 2});
  Entry("Collision Layer >")->Click();
  EXPECT_TRUE(ContextMenu::isContextOpened) << "a sub-list toggle keeps the menu open";
  std::vector<std::string> captions;
  // Sub-list entries are told apart by inExtraList, so they are picked from the created buttons
  // here instead of through Captions.
  for (auto& created : contextMenu->createdButtons)
    if (auto* button = created ? created->GetComponent<ContextButton>() : nullptr; button && button->inExtraList)
      captions.push_back(button->text);
  // Layer numbers in the captions start at 1, so physics layer 0 is shown as Layer 1 and carries
  // the colour tag. Opening the list must leave the layer as it was.
  EXPECT_EQ(captions, (std::vector<std::string>{"<color=#00FF00>Layer 1</color>", "Layer 2", "Layer 3"}));
  EXPECT_EQ(body->gameObject()->layer(), 0);
}

TEST_F(ContextMenuTest, FixedEntriesSurviveEveryClose) {
  ContextButton::StartButtons fixed;
  fixed.buttonText = "Activate";
  // The entries must be in place before the service's first frame, because it builds its buttons
  // when it starts.
  service->startButtons = {fixed};
  StepFrames(1);  // the service starts
  ASSERT_EQ(contextMenu->ListTransform(false)->childCount(), 1);
  Body({0, 2});
  DoubleTap({0, 2});
  StepSeconds(0.2);
  contextMenu->HideContextMenu();
  // A frame is needed for the destroyed entries to leave the list before its children are counted
  // again.
  StepFrames(1);
  ASSERT_EQ(contextMenu->ListTransform(false)->childCount(), 1) << "the fixed entry stays";
}

TEST_F(ContextMenuTest, FollowingTheFollowedObjectStopsTheFollow) {
  PhysicalBehaviour* body = Body({0, 2});
  contextMenu->hitObject = body->gameObject();
  actions->FollowCamera();
  EXPECT_TRUE(CameraMovement::isFollowing);
  EXPECT_EQ(CameraMovement::Instance->followTarget.get(), body->transform());
  // The second call finds the camera already following this object and ends the follow, so one
  // action serves as a switch.
  actions->FollowCamera();
  EXPECT_FALSE(CameraMovement::isFollowing);
}

}  // namespace
}  // namespace game::testing
