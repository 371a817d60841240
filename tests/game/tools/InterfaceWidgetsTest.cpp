/*
 * Each test puts one small interface component on its own GameObject, sets its public fields by
 * hand as a scene would, and calls its methods or steps the clock. What the component did is then
 * read back from the engine parts beside it: an image's colour, a slider's value, a panel's
 * position. Where a component reads its fields on activation, the host is created inactive, filled
 * in and then switched on. Preferences and the time scale are static state, so the tests that
 * change them put them back at the end.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/tools/ColoredButton.h"
#include "game/tools/DynamicToggleColor.h"
#include "game/tools/DynamicUIPosition.h"
#include "game/tools/LogViewer.h"
#include "game/tools/SliderInputField.h"
#include "game/tools/Spinner.h"
#include "game/tools/UnseenMarker.h"
#include "game/tools/YoutubePopup.h"

using namespace engine;

namespace game::testing {
namespace {

class InterfaceWidgetsTest : public SandboxFixture {
 protected:
  // The host object is active when the component is added, so fields are assigned after that. A
  // component that needs its fields earlier is built by hand on an inactive host instead.
  template <typename T>
  T* Widget(const char* name = "Widget") {
    return GameObject::Create(name)->AddComponent<T>();
  }
};

TEST_F(InterfaceWidgetsTest, AColoredButtonSwitchesItsColourAndObjectsAndOnlyAnEnabledOneCloses) {
  auto* button = Widget<ColoredButton>();
  button->enabledColor = Color::green();
  button->disabledColor = Color::red();
  button->imageToChangeColor = button->gameObject()->AddComponent<Image>();
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  button->objectsToActivate = {panel};

  // The button is not enabled yet, so this must do nothing. If TryClose skipped its isEnabled
  // check, the image would already be red here instead of white.
  button->TryClose();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(button->imageToChangeColor->color, Color::white());

  button->Interact();
  EXPECT_TRUE(button->isEnabled);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(button->imageToChangeColor->color, Color::green());
  button->TryClose();
  EXPECT_FALSE(button->isEnabled);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(button->imageToChangeColor->color, Color::red());
}

TEST_F(InterfaceWidgetsTest, ASliderInputFieldReadsNumbersAndShowsRoundedValues) {
  auto* pair = Widget<SliderInputField>();
  pair->slider = GameObject::Create("Slider")->AddComponent<Slider>();
  // The range must hold the values in the table below, so that -3 and 12.5 reach the slider
  // unclamped.
  pair->slider->SetMinValue(-100);
  pair->slider->SetMaxValue(100);
  pair->inputField = GameObject::Create("Input")->AddComponent<InputField>();
  struct Case {
    const char* text;
    float value;
  };
  for (const Case& c : {Case{"12.5", 12.5f}, Case{"abc", 0.0f}, Case{"", 0.0f}, Case{"-3", -3.0f}}) {
    SCOPED_TRACE(c.text);
    // Moved away from the expected results first, so a 0 for "abc" or empty text proves that the
    // slider was written and not left as it was.
    pair->slider->SetValue(50);
    pair->inputField->SetText(c.text);
    pair->ChangeSliderValue();
    EXPECT_FLOAT_EQ(pair->slider->value(), c.value);
  }
  // Counting starts after the table, whose SetText calls are not under test. It must still be 0 at
  // the end: SetTextValue changes the text without raising onValueChanged, which keeps slider and
  // field from triggering each other in a circle.
  int changes = 0;
  pair->inputField->onValueChanged += [&changes](const std::string&) { ++changes; };
  // Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Rounding half up would give
  // 3 here.
  pair->SetTextValue(2.5f);
  EXPECT_EQ(pair->inputField->text(), "2");
  pair->SetTextValue(3.5f);
  EXPECT_EQ(pair->inputField->text(), "4");
  pair->roundToInt = false;
  pair->SetTextValue(2.25f);
  EXPECT_EQ(pair->inputField->text(), "2.25");
  EXPECT_EQ(changes, 0);
}

TEST_F(InterfaceWidgetsTest, AMarkerIsSeenExactlyWhileItsKeyIsStored) {
  // The value 7 differs from the 1 that MarkSeen stores, so the check below can tell that
  // activation left the stored value alone. Having the key counts as seen, whatever its value.
  Prefs::SetInt("Marker_Test", 7);
  GameObject* badge = GameObject::Create("Badge");
  GameObject* host = GameObject::Create("Marker");
  // Inactive until key and image are set, because the marker decides on activation whether to show
  // its badge.
  host->SetActive(false);
  auto* marker = host->AddComponent<UnseenMarker>();
  marker->key = "Marker_Test";
  marker->image = badge;
  host->SetActive(true);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_EQ(Prefs::GetInt("Marker_Test"), 7);
  marker->MarkUnseen();
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(Prefs::HasKey("Marker_Test"));
  marker->MarkSeen();
  EXPECT_EQ(Prefs::GetInt("Marker_Test"), 1);
  Prefs::DeleteKey("Marker_Test");
}

TEST_F(InterfaceWidgetsTest, AToggleColourFollowsItsToggleAndSwitchesOthers) {
  GameObject* host = GameObject::Create("Toggle");
  host->SetActive(false);
  auto* toggle = host->AddComponent<Toggle>();
  // A new toggle starts on, as the untouched one called other shows, so this one is switched off
  // before the colour component first looks at it.
  toggle->SetIsOnWithoutNotify(false);
  auto* look = host->AddComponent<DynamicToggleColor>();
  look->toggleSprite = host->AddComponent<Image>();
  look->disabledColor = Color::red();
  auto* other = GameObject::Create("Other")->AddComponent<Toggle>();
  auto* off = GameObject::Create("Off")->AddComponent<Toggle>();
  off->SetIsOnWithoutNotify(false);
  look->disableOtherToggles = {other};
  look->enableOtherToggles = {off};
  // Activation makes the component find the toggle on its own object, since toggleToCheck was left
  // unset, and paint the sprite in the colour for off.
  host->SetActive(true);
  EXPECT_EQ(look->toggleToCheck.get(), toggle);
  EXPECT_EQ(look->toggleSprite->color, Color::red());
  // Each of the two methods reacts to one value of its argument: DisableOtherOnTrue ignores false
  // and EnableOtherOnFalse ignores true. Both directions are tried, so swapping the conditions
  // would fail.
  look->DisableOtherOnTrue(false);
  EXPECT_TRUE(other->isOn());
  look->DisableOtherOnTrue(true);
  EXPECT_FALSE(other->isOn());
  look->EnableOtherOnFalse(true);
  EXPECT_FALSE(off->isOn());
  look->EnableOtherOnFalse(false);
  EXPECT_TRUE(off->isOn());
}

TEST_F(InterfaceWidgetsTest, APanelMovesBetweenThePlacesOfItsPreset) {
  auto* mover = Widget<DynamicUIPosition>();
  mover->rectTransform = mover->gameObject()->AddComponent<RectTransform>();
  // Each preset is a pair of places: ChangePosition goes to the second, BackPosition to the first.
  // SetPreset moves the panel at once, here to the second place of the new pair.
  mover->presets = {{{0, 0, 0}, {10, 20, 0}}, {{5, 5, 0}, {50, 60, 0}}};
  mover->ChangePosition();
  EXPECT_EQ(mover->rectTransform->anchoredPosition(), (Vec2{10, 20}));
  mover->SetPreset(1);
  EXPECT_EQ(mover->rectTransform->anchoredPosition(), (Vec2{50, 60}));
  mover->BackPosition();
  EXPECT_EQ(mover->rectTransform->anchoredPosition(), (Vec2{5, 5}));
  mover->SetPreset(7);  // no such preset: stays
  EXPECT_EQ(mover->rectTransform->anchoredPosition(), (Vec2{5, 5}));
}

TEST_F(InterfaceWidgetsTest, TheLogViewShowsMessagesOnlyWhileEnabled) {
  auto* viewer = Widget<LogViewer>();
  viewer->logText = viewer->gameObject()->AddComponent<Text>();
  Log::Warning("first");
  StepFrames(1);
  EXPECT_EQ(viewer->logText->text, "first\n\n\n");
  viewer->SetEnabled(false);
  Log::Warning("second");
  StepFrames(1);
  // Only the absence of the new message is checked, so the view may keep or clear its old text
  // when disabled.
  EXPECT_EQ(viewer->logText->text.find("second"), std::string::npos);
}

TEST_F(InterfaceWidgetsTest, TheSpinnerTurnsInGameTime) {
  auto* spinner = Widget<Spinner>();
  StepSeconds(0.5);
  // 45 degrees in half a second means 90 degrees per second at the default speed. The tolerance of
  // one degree absorbs a frame more or less.
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 45.0f, 1.0f);
  Time::SetTimeScale(0);
  StepSeconds(0.5);
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 45.0f, 1.0f);
  // The scale is static, so leaving it at 0 would freeze game time for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(InterfaceWidgetsTest, ThePopupSlidesInAfterItsDelay) {
  GameObject* host = GameObject::Create("Popup");
  auto* panel = host->AddComponent<RectTransform>();
  panel->SetAnchoredPosition({-400, 30});
  auto* popup = host->AddComponent<YoutubePopup>();
  popup->popupPanel = panel;
  // After 2.5 seconds the panel has not moved, and after 4.2 in total it has arrived, so the wait
  // and the slide must both fit between these marks. Only x changes; y keeps its starting 30.
  StepSeconds(2.5);
  EXPECT_EQ(panel->anchoredPosition(), (Vec2{-400, 30}));
  StepSeconds(1.7);
  EXPECT_NEAR(panel->anchoredPosition().x, 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 30.0f);
}

}  // namespace
}  // namespace game::testing
