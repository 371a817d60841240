#include "content/ui/EnvironmentPanel.h"

#include <memory>
#include <vector>

#include "content/ui/ToolBar.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/EnviromentSettings.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
const Color kClose{0.42f, 0.45f, 0.52f, 1};
constexpr Vec2 kWindowSize{420, 300};
// In the tool bar's second row, beside Undo and Clear World.
constexpr int kOpenerSlot = 2;  // left of clear world
constexpr float kLeft = 24;
constexpr float kRow = 40;
constexpr float kFullLight = 100;
// The choices in the order of their weather numbers: 0 clear, 1 rain, 2 snow.
const char* const kWeathers[] = {"Clear", "Rain", "Snow"};

using Choices = std::shared_ptr<std::vector<Ref<Toggle>>>;

// One weather at a time: choosing one clears the others; tapping the chosen one keeps it.
void AddWeatherChoice(Transform* window, Ref<game::EnviromentSettings> environment, float y) {
  Caption(Placed("Weather", window, {0, 1}, {120, 28}, {kLeft, y})->gameObject(), "Weather", 17, TextAnchor::MiddleLeft);
  auto choices = std::make_shared<std::vector<Ref<Toggle>>>();
  for (int i = 0; i < static_cast<int>(std::size(kWeathers)); ++i) {
    Toggle* choice = CheckBox(window, kWeathers[i], {kLeft + 110 + static_cast<float>(i) * 90, y}, 86);
    choice->SetIsOnWithoutNotify(i == 0);
    choices->push_back(choice);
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
  light->SetValueWithoutNotify(kFullLight);
  light->onValueChanged += [environment](float percent) {
    if (environment) environment->SetLightIntensity(percent);
  };
}
}  // namespace

void BuildEnvironmentPanel(Transform* canvas) {
  Ref<game::EnviromentSettings> environment = game::EnviromentSettings::Instance;
  RectTransform* window = Placed("Environment Window", canvas, {0.5f, 0.5f}, kWindowSize, {0, 0});
  Paint(window, kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {300, 40}, {0, -10})->gameObject(), "Environment", 22);
  Toggle* cables = CheckBox(window->transform(), "Show cables and pins", {kLeft, -70}, 320);
  cables->SetIsOnWithoutNotify(true);
  cables->onValueChanged += [environment](bool shown) {
    if (environment) environment->ChangeRopeDisplaying(shown);
  };
  AddWeatherChoice(window->transform(), environment, -70 - kRow);
  AddLightRow(window->transform(), environment, -70 - 2 * kRow);

  Ref<GameObject> shown = window->gameObject();
  Button* close = TextButton(window->transform(), "Close", kClose, {1, 0}, {120, 40}, {-20, 20});
  close->gameObject()->name = "Close Environment";
  close->onClick += [shown] {
    if (shown) shown->SetActive(false);
  };
  window->gameObject()->SetActive(false);

  Button* open = WorldRowButton(canvas, "Environment", kOpenerSlot);
  open->onClick += [shown] {
    if (shown) shown->SetActive(!shown->activeSelf());
  };
}

}  // namespace content
