/*
 * Drives a ParameterBehaviour as a player would, through the context entries it adds to its
 * PhysicalBehaviour, the shared input dialogue and the colour picker. Item sets the flags before
 * the first frame, since they decide which entries exist once that frame has run. Entry then finds
 * an entry by its label, and Enter types into the dialogue and applies the value. Accepted values
 * are stored and announced through events, and may be passed on to a text display, a sprite or a
 * bomb.
 */
#include "game/core/ParameterBehaviour.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/core/ColorPicker.h"
#include "game/core/ColorPickerManager.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/tools/ContextButton.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

class ParameterBehaviourTest : public testing::SandboxFixture {
 protected:
  // A prop whose parameters are set up before its first frame, as a template would.
  ParameterBehaviour* Item(std::function<void(ParameterBehaviour&)> setUp) {
    PhysicalBehaviour* prop = SpawnProp({0, 2});
    auto* p = prop->gameObject()->AddComponent<ParameterBehaviour>();
    p->physicalBehaviour = prop;
    // The component already exists here, so its creation code has run without these settings; only
    // work left for the coming frame sees them.
    setUp(*p);
    StepFrames(1);
    return p;
  }

  // The label must match exactly, and null means no match. The result points into the
  // contextButtons vector, so it holds only until entries are added or removed.
  ContextButton::StartButtons* Entry(ParameterBehaviour* p, const std::string& text) {
    for (auto& b : p->physicalBehaviour->contextButtons)
      if (b.buttonText == text) return &b;
    return nullptr;
  }

  // Opens the number or text entry, types `typed` and presses Apply.
  void Enter(ParameterBehaviour* p, const std::string& entry, const std::string& typed) {
    ContextButton::StartButtons* b = Entry(p, entry);
    // ASSERT leaves only this helper, not the calling test: a missing entry records a failure and
    // the caller carries on.
    ASSERT_NE(b, nullptr) << entry;
    b->onClick.Invoke();
    dialogueManager->inputFieldBehaviour->SetText(typed);
    dialogueManager->buttons[0]->Press();
  }
};

TEST_F(ParameterBehaviourTest, EntriesComeInOrderWithTheSeparatorOnTheFirstOnly) {
  ParameterBehaviour* p = Item([](ParameterBehaviour& p) {
    p.hasFloatParameter = p.hasStringParameter = p.hasBoolParameter = p.hasColorParameter = true;
  });
  auto& list = p->physicalBehaviour->contextButtons;
  ASSERT_EQ(list.size(), 4u);
  const char* texts[] = {"Change Force", "Change Text", "Set Active on", "Change color"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].buttonText, texts[i]);
    // Only the first entry of the group carries the border, whatever its type; the lone switch
    // below gets one for the same reason.
    EXPECT_EQ(list[i].createBorder, i == 0);
    EXPECT_TRUE(list[i].customSiblingIndex);
    EXPECT_EQ(list[i].siblingIndex, 0);
  }
  ParameterBehaviour* onlySwitch = Item([](ParameterBehaviour& p) { p.hasBoolParameter = true; });
  EXPECT_TRUE(onlySwitch->physicalBehaviour->contextButtons.front().createBorder);
}

TEST_F(ParameterBehaviourTest, TheNumberIsClampedToItsBoundsAndAnnounced) {
  int changes = 0;
  ParameterBehaviour* open = Item([&](ParameterBehaviour& p) {
    p.hasFloatParameter = true;
    p._float = 5;
    p.onFloatChanged.AddListener([&] { ++changes; });
  });
  struct Case {
    // With the default bounds 0.5 is raised to 1, while 100000 passes unchanged.
    const char* typed;
    float stored;
  } cases[] = {{"0.5", 1}, {"100000", 100000}, {"7.25", 7.25f}};
  for (const Case& c : cases) {
    Enter(open, "Change Force", c.typed);
    EXPECT_EQ(open->_float, c.stored) << c.typed;
  }
  // One event per applied entry, including the one that was clamped.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(dialogueManager->inputFieldBehaviour->characterLimit(), 6);

  Enter(open, "Change Force", "");
  EXPECT_EQ(open->_float, 7.25f) << "an empty or broken entry changes nothing";
  EXPECT_EQ(changes, 3);

  ParameterBehaviour* bounded = Item([](ParameterBehaviour& p) {
    p.hasFloatParameter = true;
    p.maxValue = 10;
  });
  int boundedChanges = 0;
  // The listener is added after the first frame, so it counts only the direct call below.
  bounded->onFloatChanged.AddListener([&] { ++boundedChanges; });
  // This path clamps and announces just as the dialogue does: 12 is stored as 10 and raises one
  // event.
  bounded->SetFloatDirectly(12);
  EXPECT_EQ(bounded->_float, 10);
  EXPECT_EQ(boundedChanges, 1);
}

TEST_F(ParameterBehaviourTest, TheTextIsShownOnItsDisplay) {
  auto* label = GameObject::Create("Display")->AddComponent<engine::Text>();
  ParameterBehaviour* p = Item([&](ParameterBehaviour& p) {
    p.hasStringParameter = true;
    p.stringDisplayText = label;
  });
  Enter(p, "Change Text", "HELLO");
  EXPECT_EQ(p->_string, "HELLO");
  EXPECT_EQ(label->text, "HELLO");
}

TEST_F(ParameterBehaviourTest, TheSwitchEntryNamesWhatAPressWillDo) {
  std::vector<bool> heard;
  ParameterBehaviour* p = Item([](ParameterBehaviour& p) { p.hasBoolParameter = true; });
  p->onBoolChanged.Add([&](bool v) { heard.push_back(v); });
  // This refers to the stored entry itself, so the checks below see its label change in place.
  // Rebuilding the list would leave the reference dangling.
  auto& entry = p->physicalBehaviour->contextButtons.front();
  EXPECT_EQ(entry.buttonText, "Set Active on");
  entry.onClick.Invoke();
  EXPECT_TRUE(p->_bool);
  EXPECT_EQ(entry.buttonText, "Set Active off");
  entry.onClick.Invoke();
  EXPECT_EQ(entry.buttonText, "Set Active on");
  // The event carries the new state, while the label names the next one: after true is heard, the
  // label offers "off".
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ParameterBehaviourTest, CancellingThePickerRestoresTheColourOfTheLastConfirm) {
  GameObject* pickerObject = GameObject::Create("Picker");
  // The object stays inactive while its fields are filled in, so that activating it below finds
  // the panel, picker and both buttons in place.
  pickerObject->SetActive(false);
  auto* picker = pickerObject->AddComponent<ColorPickerManager>();
  picker->colorPickerObject = GameObject::Create("Panel");
  picker->colorPickerBehaviour = GameObject::Create("Control")->AddComponent<ColorPicker>();
  picker->posButton = GameObject::Create("OK")->AddComponent<engine::Button>();
  picker->negButton = GameObject::Create("Cancel")->AddComponent<engine::Button>();
  pickerObject->SetActive(true);

  ParameterBehaviour* p = Item([](ParameterBehaviour& p) {
    p.hasColorParameter = true;
    p.spriteToChangeColor = p.gameObject()->AddComponent<engine::SpriteRenderer>();
    // A list of one colour makes the random choice certain.
    p.randomStartColors = {Color::red()};
  });
  auto* sprite = p->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->color, Color::red()) << "a random start colour is applied at start";
  EXPECT_EQ(p->prevColor, Color::red());

  Entry(p, "Change color")->onClick.Invoke();
  picker->colorPickerBehaviour->SetColor(Color::blue());
  EXPECT_EQ(sprite->color, Color::blue()) << "live changes show at once";
  picker->negButton->Press();
  EXPECT_EQ(sprite->color, Color::red());

  // Confirming green moves the fallback: the later cancel returns from blue to green, not to the
  // red of the start.
  Entry(p, "Change color")->onClick.Invoke();
  picker->colorPickerBehaviour->SetColor(Color::green());
  picker->posButton->Press();
  Entry(p, "Change color")->onClick.Invoke();
  picker->colorPickerBehaviour->SetColor(Color::blue());
  picker->negButton->Press();
  EXPECT_EQ(sprite->color, Color::green());
}

TEST_F(ParameterBehaviourTest, ABombCountdownFollowsTheNumberToTheNearestSecond) {
  auto* label = GameObject::Create("Timer")->AddComponent<engine::Text>();
  // Item runs the set-up lambda before it returns, so this is filled in by the time the loop reads
  // it.
  BombBehaviour* bomb = nullptr;
  ParameterBehaviour* p = Item([&](ParameterBehaviour& p) {
    p.hasFloatParameter = true;
    bomb = p.gameObject()->AddComponent<BombBehaviour>();
    bomb->isTimer = true;
    bomb->timerText = label;
    // The two components point at each other, and both links must be in place before the first
    // frame.
    bomb->parameterBehaviour = &p;
    p.bombBehaviour = bomb;
  });
  struct Case {
    float value;
    int seconds;
    const char* shown;
  } cases[] = {{2.5f, 2, "0:02"}, {3.5f, 4, "0:04"}, {75, 75, "1:15"}};
  for (const Case& c : cases) {
    // Halves go to the even second, so 2.5 gives 2 and 3.5 gives 4; rounding halves up would give
    // 3 for the first. 75 seconds are shown as one minute and 15.
    p->SetFloatDirectly(c.value);
    EXPECT_EQ(bomb->timerValue, c.seconds);
    EXPECT_EQ(label->text, c.shown);
  }
}

}  // namespace
}  // namespace game
