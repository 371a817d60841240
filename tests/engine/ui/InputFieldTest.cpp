/*
 * Types into an input field through injected text and keys and checks what it keeps, shows and
 * reports. The fixture builds one field with a text label and records its change and end-of-edit
 * events in two lists, which the tests compare whole. Input is queued first and takes effect in
 * the frame the helpers step, so results can be read as soon as a helper returns. A field must
 * have focus, by a click or by activation, before typed text reaches it.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class InputFieldTest : public UiFixture {
 protected:
  InputFieldTest() {
    RectTransform* box = Box("field", nullptr, {}, {200, 30});
    field = box->gameObject()->AddComponent<InputField>();
    RectTransform* label = Box("text", box->transform(), {}, {}, false);
    label->Stretch();
    field->textComponent = label->gameObject()->AddComponent<Text>();
    field->onValueChanged += [this](const std::string& s) { changes.push_back(s); };
    field->onEndEdit += [this](const std::string& s) { ended.push_back(s); };
  }
  // Keyboard support is a static setting, so without this reset it would carry over from the test
  // that turns it on into later ones.
  ~InputFieldTest() override { OnScreenKeyboard::SetSupported(false); }
  void Type(const std::string& s) {
    Input::InjectText(s);
    engine.StepFrame();
  }
  // Shift goes down before the key and comes up after it, all queued for a single frame, so the
  // key press is seen with shift held.
  void Key(KeyCode k, bool withShift = false) {
    if (withShift) Input::InjectKey(KeyCode::LeftShift, true);
    Input::InjectKey(k, true);
    Input::InjectKey(k, false);
    if (withShift) Input::InjectKey(KeyCode::LeftShift, false);
    engine.StepFrame();
  }
  InputField* field = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, IntegerFieldRefusesLettersAndKeepsItsLimit) {
  field->contentType = ContentType::IntegerNumber;
  field->SetCharacterLimit(4);
  Click(At({0, 0}));
  ASSERT_TRUE(field->isFocused());
  Type("-1a2");
  // After "-12" the b is refused, and so is a minus that is not at the start; the 3 then makes
  // "-123". The sign counts towards the limit of four, so 4567 is dropped.
  Type("b-34567");
  EXPECT_EQ(field->text(), "-123");
  field->SetText("98x76y5");
  EXPECT_EQ(field->text(), "9876") << "set text passes the same checks";
  EXPECT_EQ(field->textComponent.get()->text, "9876");
}

TEST_F(InputFieldTest, DecimalFieldTakesOnePointAndALeadingMinus) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  field->contentType = ContentType::DecimalNumber;
  for (Case c : {Case{"1.2.3", "1.23"}, Case{"-.5-", "-.5"}, Case{"3-1e2", "312"}}) {
    // Emptied and refocused for every case, so no text or caret position carries over from the one
    // before.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.kept) << c.typed;
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, EditingKeysSelectionAndEvents) {
  field->SetTextWithoutNotify("hello");
  Click(At({0, 0}));  // focus selects everything
  EXPECT_EQ(field->selectionAnchorPosition(), 0);
  EXPECT_EQ(field->caretPosition(), 5);
  Type("abc");  // replaces the selection
  // From "abc", left puts the caret before the c and backspace removes the b. Home with a shifted
  // right arrow then selects the a, which the X replaces: "ac" becomes "Xc" in one change.
  Key(KeyCode::LeftArrow);
  Key(KeyCode::Backspace);
  Key(KeyCode::Home);
  Key(KeyCode::RightArrow, true);
  Type("X");
  Key(KeyCode::End);
  Key(KeyCode::Delete);  // nothing after the caret: no change
  EXPECT_EQ(field->text(), "Xc");
  EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ac", "Xc"}));
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Xc"}));
  field->SetText("Xc");
  EXPECT_EQ(changes.size(), 3u) << "the same text is no change";
}

TEST_F(InputFieldTest, EscapeRestoresTheTextFromFocus) {
  field->SetTextWithoutNotify("keep");
  field->ActivateInputField();
  Type("gone");
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text(), "keep");
  // The end event carries the restored text, not what was typed before the escape.
  EXPECT_EQ(ended, (std::vector<std::string>{"keep"}));
}

TEST_F(InputFieldTest, OnScreenKeyboardStandInDrivesTheField) {
  // Has to come before the click, since gaining focus is what opens the keyboard.
  OnScreenKeyboard::SetSupported(true);
  field->contentType = ContentType::IntegerNumber;
  field->SetTextWithoutNotify("7");
  Click(At({0, 0}));
  OnScreenKeyboard* kb = OnScreenKeyboard::active();
  ASSERT_NE(kb, nullptr);
  EXPECT_EQ(kb->text, "7");
  // Writing here plays the part of the user. In the next frame the field takes the text through
  // its integer filter and writes the accepted "123" back to the keyboard.
  kb->text = "12ab3";
  engine.StepFrame();
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(kb->text, "123");
  kb->Done();
  engine.StepFrame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(OnScreenKeyboard::active(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"123"}));
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  field->ActivateInputField();
  // Focus was given by code rather than by a click, so the event system is told of the selection
  // separately.
  EventSystem::current()->SetSelectedGameObject(field->gameObject());
  Type("x");
  Click(At({300, 200}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace engine
