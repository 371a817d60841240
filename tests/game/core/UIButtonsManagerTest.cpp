/*
 * Exercises the button panel from both ends: signal sources ask to be bound, and UIButtonsManager
 * makes a button for them and places it on a page. Sources, buttons and pages refer to one
 * another, so binding, unbinding, docking or destroying one must update the others, including the
 * entry in the source's context menu. Pages are created as they fill and dropped when they empty,
 * with some of that work finishing a little after the call, which is why several tests step time
 * before they count pages. Saves get labelled pages of their own, which ordinary buttons do not
 * enter.
 */
#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/UIButtonsContent.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/UIGameButtonBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// The panel with a hidden page template, a free area for docked buttons, the arrows and
// the switch; four buttons to a page.
class UIButtonsManagerTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    auto* panel = GameObject::Create("Buttons Panel");
    panel->AddComponent<RectTransform>();
    auto* page = GameObject::Create("Page", panel->transform());
    page->AddComponent<RectTransform>();
    auto* grid = GameObject::Create("Grid", page->transform());
    grid->AddComponent<RectTransform>();
    auto* label = GameObject::Create("Label", page->transform())->AddComponent<Text>();
    label->gameObject()->SetActive(false);
    auto* content = page->AddComponent<UIButtonsContent>();
    content->content = grid->transform();
    content->label = label;
    // The page is only a pattern for the manager to copy, so it stays hidden; the label is hidden
    // too and comes on for the pages of a save.
    page->SetActive(false);
    auto* free = GameObject::Create("Free Area", panel->transform())->AddComponent<RectTransform>();

    // The button is made as a template root, not as a live scene object, because the manager
    // creates one copy for each binding.
    GameObject* button = Templates::CreateRoot("Game Button");
    auto* rect = button->AddComponent<RectTransform>();
    auto* behaviour = button->AddComponent<UIGameButtonBehaviour>();
    behaviour->button = button->AddComponent<Button>();
    behaviour->rectTransform = rect;
    behaviour->movedContent = free;
    behaviour->frameImage = button->AddComponent<Image>();
    behaviour->text = GameObject::Create("Caption", button->transform())->AddComponent<Text>();

    auto* go = GameObject::Create("Buttons");
    auto* image = GameObject::Create("Switch Image")->AddComponent<Image>();
    manager = go->AddComponent<UIButtonsManager>();
    manager->wholeButtonPanel = panel;
    manager->contentTemplate = page;
    manager->buttonTemplate = button;
    manager->turnStateButton = image->gameObject();
    manager->turnButtonImage = image;
    manager->nextContentButton = GameObject::Create("Next");
    manager->prevContentButton = GameObject::Create("Previous");
    // A small page size lets five bindings reach a second page.
    manager->buttonsToNewContent = 4;
  }

  // A button source as templates make it: it offers the bind entry from its creation.
  SignalSource* MakeSource(const std::string& text = "") {
    // The counter gives each source a differently named template, so sources made in the same test
    // do not share a root.
    GameObject* root = Templates::CreateRoot("Button " + std::to_string(++made_));
    auto* physical = root->AddComponent<PhysicalBehaviour>();
    auto* parameters = root->AddComponent<ParameterBehaviour>();
    // The text and colour are set on the template before the copy is made, so the copy starts with
    // them. That makes a text passed here the creation text, which does not replace the numbered
    // caption.
    parameters->_string = text;
    parameters->_color = Color(1, 0, 0, 1);
    auto* source = root->AddComponent<SignalSource>();
    source->physicalBehaviour = physical;
    source->parameterBehaviour = parameters;
    source->createBindButton = true;
    return Instantiate(root)->GetComponent<SignalSource>();
  }

  // Makes a source if none is given, binds it and returns the resulting button. The result is null
  // if the binding produced none.
  UIGameButtonBehaviour* Bind(SignalSource* source = nullptr) {
    if (!source) source = MakeSource();
    source->BindButton(nullptr);
    return source->bindedButton.get();
  }

  // Finds the page by identity, so the answer follows changes in the list: when an earlier page is
  // dropped, the same button reports a lower index. A button whose page is not listed gives -1.
  int PageOf(UIGameButtonBehaviour* button) const {
    for (size_t i = 0; i < manager->contentsList.size(); ++i)
      if (manager->contentsList[i] == button->content) return static_cast<int>(i);
    return -1;
  }

  // Joins the captions in menu order, each followed by a semicolon, so one comparison checks the
  // count, the order and the wording together.
  static std::string Entries(SignalSource* source) {
    std::string out;
    for (auto& entry : source->physicalBehaviour->contextButtons) out += entry.buttonText + ";";
    return out;
  }

  UIButtonsManager* manager = nullptr;
  int made_ = 0;
};

TEST_F(UIButtonsManagerTest, BindingCaptionsColoursAndSwapsTheEntry) {
  SignalSource* source = MakeSource();
  EXPECT_EQ(Entries(source), "Bind button;");
  UIGameButtonBehaviour* button = Bind(source);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text->text, "Button 1");
  EXPECT_EQ(button->frameImage->color, Color(1, 0, 0, 1));
  EXPECT_EQ(Entries(source), "Unbind button;");
  EXPECT_TRUE(manager->wholeButtonPanel->activeSelf());
  EXPECT_TRUE(manager->turnStateButton->activeSelf());
  const auto& entry = source->physicalBehaviour->contextButtons.front();
  EXPECT_TRUE(entry.customSiblingIndex && entry.createBorder);
  EXPECT_EQ(entry.siblingIndex, 0);

  SignalSource* named = MakeSource("Lights");
  EXPECT_EQ(Bind(named)->text->text, "Button 2") << "a text unchanged since creation keeps the number";
  named->parameterBehaviour->_string = "Doors";
  // Changing the string alone does not reach the button; this call passes the new text on to it.
  named->parameterBehaviour->TrySetDisplay();
  EXPECT_EQ(named->bindedButton->text->text, "Doors") << "later edits show on the button";

  button->button->onClick.Invoke();
  EXPECT_TRUE(source->isActivated) << "the button toggles its source";

  // Binding has swapped the menu entry, so the front one now unbinds. The entry changes back and
  // the source lets go of its button, while the second source stays bound and accounts for the one
  // button left.
  source->physicalBehaviour->contextButtons.front().onClick.Invoke();
  EXPECT_EQ(Entries(source), "Bind button;");
  EXPECT_EQ(source->bindedButton.get(), nullptr);
  EXPECT_EQ(manager->bindedButtons.size(), 1u);
}

TEST_F(UIButtonsManagerTest, AFullPageOpensAnotherUnlessADockedButtonFreedASlot) {
  for (bool dockFirst : {false, true}) {
    // Each round builds a new panel and manager, so the page counts start from zero and not from
    // what the previous round left.
    SetUp();
    std::vector<UIGameButtonBehaviour*> buttons;
    for (int i = 0; i < 4; ++i) buttons.push_back(Bind());
    // A docked button leaves its slot but still belongs to its page. With four buttons bound and
    // one docked, three slots are taken, so the fifth button fits on page 0; without docking it
    // opens page 1.
    if (dockFirst) buttons[0]->DockAt({10, 20});
    UIGameButtonBehaviour* fifth = Bind();
    EXPECT_EQ(PageOf(fifth), dockFirst ? 0 : 1) << dockFirst;
    EXPECT_EQ(manager->contentsList.size(), dockFirst ? 1u : 2u);
    if (dockFirst) {
      EXPECT_TRUE(buttons[0]->IsDocked());
      EXPECT_EQ(buttons[0]->DockedAnchoredPosition(), Vec2(10, 20));
    }
  }
}

TEST_F(UIButtonsManagerTest, SavePagesAreLabelledAndKeptApart) {
  UIGameButtonBehaviour* ordinary = Bind();
  for (const char* expected : {"Tower", "Tower (#2)", "Tower (#3)"}) {
    // Two buttons would fit beside the ordinary one on a page of four, and further saves would fit
    // beside each other. They still get separate pages: one ordinary and three saved make the four
    // counted below.
    std::vector<SignalSource*> sources = {MakeSource(), MakeSource()};
    manager->BindSaveButtons(sources, "Tower");
    UIButtonsContent* page = manager->CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isButtonsFromSave);
    EXPECT_EQ(page->label->text, expected);
    EXPECT_TRUE(page->label->gameObject()->activeSelf());
    // With rich text off, tags inside a save's name appear as plain characters and cannot restyle
    // the label.
    EXPECT_FALSE(page->label->supportRichText);
    EXPECT_EQ(sources[1]->bindedButton->content.get(), page);
  }
  EXPECT_EQ(manager->contentsList.size(), 4u);
  // The page on show is now the last save's, so this button has to be sent back to the ordinary
  // page, which still has room.
  UIGameButtonBehaviour* later = Bind();
  EXPECT_EQ(PageOf(later), PageOf(ordinary)) << "ordinary buttons never join a save's page";
}

TEST_F(UIButtonsManagerTest, RemovingTheLastButtonOfTheFirstPagePagesForwardAndDropsThePage) {
  std::vector<UIGameButtonBehaviour*> buttons;
  for (int i = 0; i < 5; ++i) buttons.push_back(Bind());
  // Binding the fifth button moved the view to its new page, so the test goes back to index 0
  // before emptying that page.
  manager->PreviousContent();
  ASSERT_EQ(manager->currentContent, 0);
  UIButtonsContent* second = manager->contentsList[1].get();
  // The first page holds four buttons and the second one. Taking away the four leaves no earlier
  // page to fall back on, so the view moves forward, and the surviving page then slides from index
  // 1 to 0.
  for (int i = 0; i < 4; ++i) manager->UnbindButton(buttons[i]);
  // The emptied page is not dropped within the call, so the count is read after a short wait.
  StepSeconds(0.1);
  ASSERT_EQ(manager->contentsList.size(), 1u);
  EXPECT_EQ(manager->contentsList[0].get(), second);
  EXPECT_EQ(manager->currentContent, 0);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_FALSE(manager->nextContentButton->activeSelf());
  EXPECT_FALSE(manager->prevContentButton->activeSelf());

  manager->UnbindButton(buttons[4]);
  // The panel and its switch hide as soon as the last button goes, before the empty page itself is
  // removed.
  EXPECT_FALSE(manager->wholeButtonPanel->activeSelf()) << "no buttons, no panel";
  EXPECT_FALSE(manager->turnStateButton->activeSelf());
  StepSeconds(0.1);
  EXPECT_TRUE(manager->contentsList.empty());
}

TEST_F(UIButtonsManagerTest, DockedButtonsShowOnlyWithTheirPage) {
  std::vector<UIGameButtonBehaviour*> buttons;
  for (int i = 0; i < 5; ++i) buttons.push_back(Bind());
  // The fifth button sits on the second page, which is still shown. Docking moves it out of the
  // grid, so hiding that page would not hide it by itself; the manager has to switch it along with
  // the page.
  buttons[4]->Dock();
  EXPECT_TRUE(buttons[4]->gameObject()->activeSelf()) << "its page is the one shown";
  manager->PreviousContent();
  EXPECT_FALSE(buttons[4]->gameObject()->activeSelf());
  EXPECT_TRUE(manager->nextContentButton->activeSelf());
  manager->NextContent();
  EXPECT_TRUE(buttons[4]->gameObject()->activeSelf());
  EXPECT_FALSE(manager->nextContentButton->activeSelf());
}

TEST_F(UIButtonsManagerTest, ADestroyedSourceTakesItsButtonAlong) {
  SignalSource* source = MakeSource();
  Bind(source);
  Object::Destroy(source->gameObject());
  // Destroy takes effect at the end of the frame, so the button's removal can be seen only after a
  // step.
  StepFrames(1);
  EXPECT_TRUE(manager->bindedButtons.empty());
}

TEST_F(UIButtonsManagerTest, ACopiedSourceIsUnboundAndOffersOneEntry) {
  SignalSource* source = MakeSource();
  Bind(source);
  // The copy is made from a bound source, whose menu holds the unbind entry. It must start unbound
  // with a single bind entry, or destroying it would take the original's button along.
  auto* copy = Instantiate(source->gameObject())->GetComponent<SignalSource>();
  EXPECT_EQ(Entries(copy), "Bind button;");
  EXPECT_EQ(copy->bindedButton.get(), nullptr);
  Object::Destroy(copy->gameObject());
  StepFrames(1);
  EXPECT_EQ(manager->bindedButtons.size(), 1u) << "the original keeps its button";
}

TEST_F(UIButtonsManagerTest, PressingShrinksAndThePanelSwitchRecolours) {
  UIGameButtonBehaviour* button = Bind();
  button->TurnScale();
  // TurnScale alternates between 0.85 and full size, so a press and its release need one call
  // each.
  EXPECT_EQ(button->transform()->localScale(), Vec3(0.85f, 0.85f, 0));
  button->TurnScale();
  EXPECT_EQ(button->transform()->localScale(), Vec3(1, 1, 0));
  manager->TurnWholePanel();
  EXPECT_FALSE(manager->wholeButtonPanel->activeSelf());
  EXPECT_EQ(manager->turnButtonImage->color, manager->disabledTurnButtonColor);
  manager->TurnWholePanel();
  EXPECT_EQ(manager->turnButtonImage->color, manager->startTurnButtonColor);
}

}  // namespace
}  // namespace game
