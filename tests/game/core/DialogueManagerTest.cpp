/*
 * Drives the dialogue window through the fixture's manager and checks what is shown, which action
 * a click runs and when the window closes. The tests bind two actions with ConfigureButtons, open
 * with ShowDialogue and click with Press, where 0 runs the first action and 1 the second. Bindings
 * stay with the manager across openings until they are set again. The last two tests cover the
 * timed scaling of the window and the static Instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/SandboxFixture.h"
#include "engine/object/Time.h"
#include "game/core/DialogueManager.h"

namespace game {
namespace {

using engine::ContentType;
using engine::GameObject;

class DialogueManagerTest : public testing::SandboxFixture {
 protected:
  // Depends on the parents too, so a text under a switched-off panel counts as hidden, while
  // WindowOpen reads just the window's own flag.
  bool Shown(engine::Component* c) const { return c->gameObject()->activeInHierarchy(); }
  bool WindowOpen() const { return dialogueManager->dialogueWindow->activeSelf(); }
  void Press(int button) { dialogueManager->buttons[button]->Press(); }
};

TEST_F(DialogueManagerTest, InformationShowsItsLineAndAClickRunsTheActionThenCloses) {
  DialogueManager* d = dialogueManager;
  std::vector<std::string> seen;
  // Records the window state at the moment of the click, which proves the order: the action runs
  // first, the close comes after it.
  d->ConfigureButtons([&] { seen.push_back(WindowOpen() ? "yes while open" : "yes after close"); },
                      [&] { seen.push_back("no"); });
  // The two flags show the first button and hide the second. The last text is the input preview,
  // which an information dialogue does not use.
  d->ShowDialogue(DialogueType::Information, "Delete it?", true, false, "Delete", "Keep", "ignored");

  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(Shown(d->informationText.get()));
  EXPECT_FALSE(d->inputField->activeSelf());
  EXPECT_EQ(d->informationText->text, "Delete it?");
  EXPECT_EQ(d->buttonsText[0]->text, "Delete");
  EXPECT_EQ(d->buttonsText[1]->text, "Keep");
  EXPECT_TRUE(Shown(d->buttons[0].get()));
  EXPECT_FALSE(Shown(d->buttons[1].get()));

  Press(1);
  EXPECT_TRUE(seen.empty()) << "a hidden button cannot be clicked";
  Press(0);
  EXPECT_EQ(seen, std::vector<std::string>{"yes while open"});
  EXPECT_FALSE(WindowOpen());
}

TEST_F(DialogueManagerTest, InputDialogueStartsFreshAndReadsBackWhatWasTyped) {
  DialogueManager* d = dialogueManager;
  std::string saved;
  d->ConfigureButtons([&] { saved = d->GetValueFromInputField(); }, [] {});
  d->ShowDialogue(DialogueType::InputField, "Code", true, true, "OK", "Cancel", "");
  // Must follow ShowDialogue, because opening an input dialogue puts the limit back to 0 and the
  // content type back to Standard, as the second opening below shows.
  d->SetInputCharacterLimit(4);
  d->SetInputContentType(ContentType::DecimalNumber);
  // The number filter drops the letters, giving 12345, and the limit of 4 then cuts that to 1234.
  d->inputFieldBehaviour->SetText("12ab345");
  EXPECT_EQ(d->GetValueFromInputField(), "1234");
  Press(1);

  // Nothing is bound again here, so the click on button 0 below still runs the action that fills
  // saved.
  d->ShowDialogue(DialogueType::InputField, "Name", true, true, "Save", "Cancel", "Untitled contraption");
  EXPECT_FALSE(Shown(d->informationText.get()));
  EXPECT_TRUE(d->inputField->activeSelf());
  EXPECT_EQ(d->inputFieldInfoText->text, "Name");
  EXPECT_EQ(d->inputFieldBehaviour->characterLimit(), 0);
  EXPECT_EQ(d->inputFieldBehaviour->contentType, ContentType::Standard);
  EXPECT_EQ(d->GetValueFromInputField(), "Untitled contraption") << "the preview is editable text";
  d->inputFieldBehaviour->SetText("My car");
  Press(0);
  EXPECT_EQ(saved, "My car");
}

TEST_F(DialogueManagerTest, FollowUpOpenedInsideTheActionIsClosedAgain) {
  DialogueManager* d = dialogueManager;
  int followUpClicks = 0;
  // Rebinds both buttons while the click on the first one is still being handled, so the click's
  // own close lands on the new dialogue.
  auto followUp = [&] {
    d->ConfigureButtons([&] { ++followUpClicks; }, [] {});
    d->ShowDialogue(DialogueType::Information, "Saved", true, false, "OK", "", "");
  };
  d->ConfigureButtons(followUp, [] {});
  d->ShowDialogue(DialogueType::Information, "Save?", true, true, "Yes", "No", "");
  Press(0);
  EXPECT_FALSE(WindowOpen()) << "the click's own close ran after the follow-up opened";
  EXPECT_EQ(d->informationText->text, "Saved");

  // Opened again, the follow-up's binding is in place.
  d->ShowDialogue(DialogueType::Information, "Saved", true, false, "OK", "", "");
  Press(0);
  EXPECT_EQ(followUpClicks, 1);
  EXPECT_FALSE(WindowOpen());
}

TEST_F(DialogueManagerTest, WithoutButtonsOnlyCodeCloses) {
  DialogueManager* d = dialogueManager;
  d->ConfigureButtons([] {}, [] {});
  d->ShowDialogue(DialogueType::Information, "Loading", false, false, "", "", "");
  Press(0);
  Press(1);
  StepFrames(3);
  EXPECT_TRUE(WindowOpen());
  d->CloseDialogue();
  EXPECT_FALSE(WindowOpen());
}

TEST_F(DialogueManagerTest, AnimatedWindowScalesOnRealTimeWhilePaused) {
  DialogueManager* d = dialogueManager;
  d->isAnimated = true;
  engine::Transform* window = d->animatedWindow->transform();
  engine::Time::SetTimeScale(0);
  d->ConfigureButtons([] {}, [] {});
  d->ShowDialogue(DialogueType::Information, "Paused", true, true, "Yes", "No", "");
  EXPECT_FLOAT_EQ(window->localScale().x, 0.0f);
  // Half the scale after 0.125 s means the growth takes about 0.25 s; the 0.2 s that follow carry
  // it past the end.
  StepSeconds(0.125);
  EXPECT_NEAR(window->localScale().x, 0.5f, 0.05f) << "linear";
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(window->localScale().x, 1.0f);

  Press(1);
  EXPECT_TRUE(WindowOpen()) << "hidden only when the shrinking ends";
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(window->localScale().x, 0.0f);
  EXPECT_FALSE(WindowOpen());

  // Reopened while it still shrinks: the old close must not hide the new dialogue.
  d->ShowDialogue(DialogueType::Information, "Again", true, true, "Yes", "No", "");
  StepSeconds(0.1);
  d->CloseDialogue();
  // The 0.4 s after this are longer than a whole shrink, so a hide left over from the close would
  // have struck by then.
  d->ShowDialogue(DialogueType::Information, "Third", true, true, "Yes", "No", "");
  StepSeconds(0.4);
  EXPECT_TRUE(WindowOpen());
  EXPECT_FLOAT_EQ(window->localScale().x, 1.0f);
  engine::Time::SetTimeScale(1);
}

TEST_F(DialogueManagerTest, PrivateDialogueLeavesTheInstanceAndALaterOneReplacesIt) {
  EXPECT_EQ(DialogueManager::Instance, dialogueManager);
  // The flag is set on the value handed to AddComponent, so it is already false when the manager
  // is attached and Instance keeps the fixture's one.
  GameObject::Create("Private")->AddComponent<DialogueManager>([] {
    DialogueManager d;
    d.isInstance = false;
    return d;
  }());
  EXPECT_EQ(DialogueManager::Instance, dialogueManager);
  auto* later = GameObject::Create("Later")->AddComponent<DialogueManager>();
  EXPECT_EQ(DialogueManager::Instance, later);
  // A bare one (no window wired) does nothing rather than fail.
  later->ConfigureButtons([] {}, [] {});
  later->ShowDialogue(DialogueType::InputField, "x", true, true, "a", "b", "c");
  later->CloseDialogue();
  EXPECT_EQ(later->GetValueFromInputField(), "");
}

}  // namespace
}  // namespace game
