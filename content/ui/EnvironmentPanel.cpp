/*
 * Builds the environment window and the tool bar button that opens it. The cable switch, weather
 * choices and daylight slider each pass their changes to the EnviromentSettings instance, which is
 * read once at build time, so it has to exist before the panel is built for the controls to have
 * an effect. Opening and closing both go through one ColoredButton, which ties the window to the
 * opener's caption colour.
 */
#include "content/ui/EnvironmentPanel.h"

#include <memory>
#include <vector>

#include "content/ui/ToolBar.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/EnviromentSettings.h"
#include "game/tools/ColoredButton.h"
#include "game/tools/SliderText.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
const Color kClose{0.42f, 0.45f, 0.52f, 1};
const Color kOpenCaption{0.98f, 0.8f, 0.25f, 1};
constexpr Vec2 kWindowSize{420, 300};
constexpr int kOpenerSlot = 2;  // in the row of undo and clear world, left of them
constexpr float kLeft = 24;
constexpr float kRow = 40;
constexpr float kFullLight = 100;
// The choices in the order of their weather numbers: 0 clear, 1 rain, 2 snow.
const char* const kWeathers[] = {"Clear", "Rain", "Snow"};

using Choices = std::shared_ptr<std::vector<Ref<Toggle>>>;

// One weather at a time: choosing one clears the others; tapping the chosen one keeps it.
void AddWeatherChoice(Transform* window, Ref<game::EnviromentSettings> environment, float y) {
  Caption(Placed("Weather", window, {0, 1}, {120, 28}, {kLeft, y})->gameObject(), "Weather", 17, TextAnchor::MiddleLeft);
  // The list is shared by the handlers because the first one is attached before the later toggles
  // are added; a copy taken then would hold only the first toggle.
  auto choices = std::make_shared<std::vector<Ref<Toggle>>>();
  for (int i = 0; i < static_cast<int>(std::size(kWeathers)); ++i) {
    // The boxes start at 134, 224 and 314; each is 86 wide, so 4 is left between them and the last
    // ends at 400 in the 420 wide window.
    Toggle* choice = CheckBox(window, kWeathers[i], {kLeft + 110 + static_cast<float>(i) * 90, y}, 86);
    choice->SetIsOnWithoutNotify(i == 0);
    choices->push_back(choice);
    // Resets every box without notifying, so the handlers do not set each other off. Tapping Snow
    // while Clear is on leaves only index 2 ticked and sends weather 2. Tapping Snow again arrives
    // with `on` false: the loop ticks it again and nothing is sent.
    choice->onValueChanged += [environment, choices, i](bool on) {
      for (int j = 0; j < static_cast<int>(choices->size()); ++j)
        if (Toggle* other = (*choices)[static_cast<size_t>(j)].get()) other->SetIsOnWithoutNotify(j == i);
      if (on && environment) environment->SetWeatherType(i);
    };
  }
}

void AddLightRow(Transform* window, Ref<game::EnviromentSettings> environment, float y) {
  Caption(Placed("Light", window, {0, 1}, {120, 28}, {kLeft, y})->gameObject(), "Daylight %", 17,
          TextAnchor::MiddleLeft);
  Slider* light = Track("Daylight", window, {kLeft + 130, y}, 240, 0, kFullLight, true);
  // Set without notifying, so building the row does not touch the scene's light; the readout is
  // given the same starting value by hand for that reason.
  light->SetValueWithoutNotify(kFullLight);
  auto* readout = Caption(Placed("Daylight Value", window, {0, 1}, {50, 28}, {kLeft + 380, y})->gameObject(),
                          game::SliderText::PlainDecimal(kFullLight), 17, TextAnchor::MiddleRight);
  auto* shownValue = light->gameObject()->AddComponent<game::SliderText>();
  shownValue->_text = readout;
  Ref<game::SliderText> text = shownValue;
  light->onValueChanged += [environment, text](float percent) {
    if (text) text->ChangeValue(percent);
    // The light is passed on as a percentage from 0 to 100, the slider's own range, not as a
    // fraction.
    if (environment) environment->SetLightIntensity(percent);
  };
}
}  // namespace

void BuildEnvironmentPanel(Transform* canvas, Transform* windows) {
  Ref<game::EnviromentSettings> environment = game::EnviromentSettings::Instance;
  RectTransform* window = Placed("Environment Window", windows, {0.5f, 0.5f}, kWindowSize, {0, 0});
  Paint(window, kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {300, 40}, {0, -10})->gameObject(), "Environment", 22);
  Toggle* cables = CheckBox(window->transform(), "Show cables and pins", {kLeft, -70}, 320);
  cables->SetIsOnWithoutNotify(true);
  cables->onValueChanged += [environment](bool shown) {
    if (environment) environment->ChangeRopeDisplaying(shown);
  };
  // Rows step down by 40 from the cable switch at -70: weather at -110, daylight at -150.
  AddWeatherChoice(window->transform(), environment, -70 - kRow);
  AddLightRow(window->transform(), environment, -70 - 2 * kRow);

  window->gameObject()->SetActive(false);

  // The opener's caption lights up while its window is open; Close puts both back.
  Button* open = WorldRowButton(canvas, "Environment", kOpenerSlot);
  auto* state = open->gameObject()->AddComponent<game::ColoredButton>();
  state->textToChangeColor = open->GetComponentInChildren<Text>();
  // The closed colour is taken from the caption as the tool bar made it, so closing restores that
  // look; white stands in if the button has no caption.
  state->disabledColor = state->textToChangeColor ? state->textToChangeColor->color : Color::white();
  state->enabledColor = kOpenCaption;
  state->objectsToActivate.push_back(window->gameObject());
  Ref<game::ColoredButton> opener = state;
  Ref<GameObject> shown = window->gameObject();
  open->onClick += [opener, shown] {
    if (shown) shown->transform()->SetAsLastSibling();  // over the bar's rows, as the options
    if (opener) opener->Interact();
  };
  Button* close = TextButton(window->transform(), "Close", kClose, {1, 0}, {120, 40}, {-20, 20});
  close->gameObject()->name = "Close Environment";
  widgets::ClosesOnBack(close);
  // Closes through the opener's ColoredButton instead of hiding the window directly, which would
  // leave the caption lit.
  close->onClick += [opener] {
    if (opener) opener->TryClose();
  };
}

}  // namespace content
