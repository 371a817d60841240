/*
 * Builds the slow-motion controls and the options window, and binds each to its service. Most
 * options come from two tables whose rows name a widget's label, its starting value, the Settings
 * field or index that receives it and the Settings method called on a change. Starting values are
 * set without notifying and before the listeners are attached, so building the window changes no
 * setting. BuildOptionsScreen keeps the root object inactive until the fields are filled, then
 * activates it; from then on the window beneath it is what opens and closes.
 */
#include "content/ui/OptionsScreen.h"

#include "content/ui/StatisticsScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/scenes/SandboxEffects.h"
#include "content/ui/StatisticsScreen.h"
#include "content/ui/Widgets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Volume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Settings.h"
#include "game/core/TimeManager.h"
#include "game/core/TutorialManager.h"
#include "game/tools/DynamicToggleColor.h"
#include "game/tools/LogViewer.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
const Color kBarColor{0.17f, 0.2f, 0.26f, 0.92f};
const Color kClose{0.42f, 0.45f, 0.52f, 1};
constexpr Vec2 kBarButton{112, 40};
// Under the tool bar's first row, counted from the right edge.
constexpr float kSecondRowY = -66;
constexpr float kMargin = 10;
constexpr float kGap = 8;
constexpr Vec2 kWindowSize{820, 600};
constexpr Vec2 kLogWindowSize{860, 560};
constexpr float kColumnWidth = 370;
constexpr float kRow = 32;
constexpr float kTop = -60;
constexpr float kLeftX = 24;
// The columns fill the window's width evenly: 24 + 370 + 32 + 370 + 24 = 820. Changing one of
// these numbers means adjusting the others.
constexpr float kRightX = 426;
constexpr float kSliderWidth = 230;

// Offset from the canvas's right edge, hence negative: slot 0 is at -10 and slot 1 at -(10 + 112 +
// 8) = -130.
float SlotX(int slot) { return -(kMargin + static_cast<float>(slot) * (kBarButton.x + kGap)); }

// One checkbox of the left column. The handler is a pointer to a Settings method that takes the
// new state.
struct OnOffRow {
  int index;  // into Settings::toggles
  const char* label;
  bool sceneState;
  void (game::Settings::*handler)(bool);
};

// The scene states are what a first run starts with.
const OnOffRow kOnOff[] = {
    {game::Settings::kGore, "Blood and gore", true, &game::Settings::UpdateGore},
    {game::Settings::kPostProcessing, "Post-processing", true, &game::Settings::UpdatePP},
    {game::Settings::kACESColorGrading, "ACES colour grading", false, &game::Settings::UpdateACES},
    {game::Settings::kTracerAmmoByDefault, "Tracers on every shot", false, &game::Settings::UpdateTracerAmmoByDefault},
    {game::Settings::kCameraShaking, "Camera shake", true, &game::Settings::UpdateCameraShaking},
    {game::Settings::kEnabledAutoSave, "Autosave", true, &game::Settings::SetEnabledAutosave},
    {game::Settings::kAutoSaveOnExit, "Autosave on exit", true, &game::Settings::SetAutoSaveOnExit},
    {game::Settings::kAutoSaveOnSwitching, "Autosave when switching away", true, &game::Settings::SetAutoSaveOnSwitching},
    {game::Settings::kAutoSaveIndicator, "Autosave indicator", true, &game::Settings::SetAutosaveIndicator},
    {game::Settings::kSmoothModsLoading, "Load mods over several frames", false, &game::Settings::UpdateSmoothModsLoading},
    {game::Settings::kWireCamera, "Cable magnifier", false, &game::Settings::UpdateWireCamera},
    {game::Settings::kClothingDamage, "Clothes can tear", false, &game::Settings::UpdateClothingDamage},
    {game::Settings::kDisableCollisionAfterDeath, "Dead bodies pass through", false,
     &game::Settings::UpdateBrellowsCollisionAfterDeath},
    {game::Settings::kExperimentalGore, "Objects fracture into pieces", false, &game::Settings::UpdateExperimentalGore},
};

// One slider of the right column. `slot` points to the Settings field that receives the finished
// slider, and `whole` makes it step in whole numbers and show no decimals. A new row needs no
// other code, as the rows below the sliders are placed from the table's size.
struct SliderRow {
  const char* label;
  float min, max, sceneValue;
  bool whole;
  Ref<Slider> game::Settings::*slot;
  void (game::Settings::*handler)(float);
};

// The labels also serve as object names, so rewording one renames its objects. Every starting
// value lies within its row's range and should stay there when either is changed.
const SliderRow kSliders[] = {
    {"Effects volume", 0, 1, 1, false, &game::Settings::effectSlider, &game::Settings::SetEffectsVoluve},
    {"Ambient volume", 0, 1, 1, false, &game::Settings::ambientSlider, &game::Settings::SetAmbientVoluve},
    {"Zoom sensitivity", 0.1f, 2, 0.71f, false, &game::Settings::zoomSensitivitySlider,
     &game::Settings::SetZoomSensitivity},
    {"Slow motion %", 5, 90, 20, true, &game::Settings::slowMoPercentageSlider, &game::Settings::SetSlowMoPercentage},
    {"Autosave every (min)", 0, 30, 5, true, &game::Settings::autosaveIntervalSlider,
     &game::Settings::SetAutoSaveInterval},
    {"Autosaves kept", 1, 20, 6, true, &game::Settings::autosaveLimitSlider, &game::Settings::SetAutoSaveLimit},
};

std::string ValueText(float v, bool whole) {
  // Rounds to the nearest number instead of cutting off, so a value of 19.99 reads "20" and not
  // "19".
  if (whole) return std::to_string(static_cast<int>(std::lround(v)));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

void Label(Transform* parent, const std::string& s, Vec2 at, float width) {
  Caption(Placed(s, parent, {0, 1}, {width, kRow}, at)->gameObject(), s, 16, TextAnchor::MiddleLeft);
}

void AddOnOffColumn(game::Settings& settings, Transform* window) {
  Ref<game::Settings> self = &settings;
  float y = kTop;
  for (const OnOffRow& row : kOnOff) {
    Toggle* toggle = CheckBox(window, row.label, {kLeftX, y}, kColumnWidth);
    // Set silently and before the listener is added; a notification here would run the setting's
    // handler while the window is still being built.
    toggle->SetIsOnWithoutNotify(row.sceneState);
    // The method pointer is copied into the listener. `->*` needs a plain pointer, hence the get()
    // after the Ref has been tested.
    toggle->onValueChanged += [self, handler = row.handler](bool v) {
      if (self) (self.get()->*handler)(v);
    };
    // Stored by the row's index and not by its place in the table, so rows can be reordered on
    // screen without changing which setting they belong to.
    settings.toggles[row.index] = toggle;
    // For these two settings the checkbox's object doubles as the group object that Settings
    // holds.
    if (row.index == game::Settings::kPostProcessing) settings.postProcessingSettingsGroup = toggle->gameObject();
    if (row.index == game::Settings::kACESColorGrading) settings.acesSettingsGroup = toggle->gameObject();
    y -= kRow;
  }
  // Kept out of the table because Settings holds this toggle in a field of its own and not in the
  // indexed list.
  Toggle* shells = CheckBox(window, "Physical shells", {kLeftX, y}, kColumnWidth);
  shells->SetIsOnWithoutNotify(true);
  shells->onValueChanged += [self](bool v) {
    if (self) self->UpdatePhysicalShells(v);
  };
  settings.physicalShellsToggle = shells;
  settings.showStatsToggle = CheckBox(window, "Show stats", {kLeftX, y - kRow}, kColumnWidth);
}

void AddSliderColumn(game::Settings& settings, Transform* window) {
  Ref<game::Settings> self = &settings;
  float y = kTop;
  for (const SliderRow& row : kSliders) {
    Label(window, row.label, {kRightX, y}, kColumnWidth);
    // Across the row: the label starts at 426, the track runs from 601 for 125 units to 726, and
    // the value takes 736 to 786, inside the column's end at 796. The 3 units down centre the
    // track against the text.
    Slider* slider = Track(row.label, window, {kRightX + 175, y - 3}, kSliderWidth - 105, row.min, row.max, row.whole);
    slider->SetValueWithoutNotify(row.sceneValue);
    // The slider was set silently, so the first value has to be written out here; later ones come
    // from the listener.
    Ref<Text> value = Caption(Placed("Value", window, {0, 1}, {50, kRow}, {kRightX + 310, y})->gameObject(),
                              ValueText(row.sceneValue, row.whole), 16, TextAnchor::MiddleRight);
    slider->onValueChanged += [self, value, handler = row.handler, whole = row.whole](float v) {
      // The number is refreshed on its own check, so it follows the slider even if the settings
      // object is gone.
      if (value) value->text = ValueText(v, whole);
      if (self) (self.get()->*handler)(v);
    };
    settings.*row.slot = slider;
    // Slider rows are 36 apart, 4 more than checkboxes. BuildOptionsScreen uses the same step to
    // find where the column ends, so the two must change together.
    y -= kRow + 4;
  }
}

Dropdown* AddRotationChoice(game::Settings& settings, Transform* window, float y) {
  Label(window, "Rotation", {kRightX, y}, kColumnWidth);
  RectTransform* rt = Placed("Rotation Type", window, {0, 1}, {230, 28}, {kRightX + 130, y - 2});
  auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
  dropdown->targetGraphic = Paint(rt, kTrack);
  RectTransform* caption = GameObject::Create("Label", rt->transform())->AddComponent<RectTransform>();
  caption->Stretch();
  dropdown->captionText = Caption(caption->gameObject(), "", 16);
  // The order counts: the dropdown's value is the option's index, and 0, the starting choice, is
  // turning by the fingers.
  dropdown->AddOptions(std::vector<std::string>{"Turn by the fingers", "Follow the finger line"});
  dropdown->SetValueWithoutNotify(0);
  Ref<game::Settings> self = &settings;
  // The new index is dropped because SetRotationType takes no argument; Settings reaches the
  // dropdown through the field the caller fills with this function's result.
  dropdown->onValueChanged += [self](int) {
    if (self) self->SetRotationType();
  };
  return dropdown;
}

// A checkbox that also carries a colour component, given the accent colour for on and the track
// colour for off.
Toggle* ModeToggle(Transform* window, const std::string& label, Vec2 at) {
  Toggle* toggle = CheckBox(window, label, at, 170);
  auto* look = toggle->gameObject()->AddComponent<game::DynamicToggleColor>();
  // If the toggle has no graphic, or one that is not an Image, the sprite stays null.
  look->toggleSprite = toggle->targetGraphic.get() ? dynamic_cast<Image*>(toggle->targetGraphic.get()) : nullptr;
  look->enabledColor = kAccent;
  look->disabledColor = kTrack;
  return toggle;
}

void AddGraphicsRows(game::Settings& settings, Transform* window, float y) {
  Label(window, "Graphics", {kRightX, y}, kColumnWidth);
  // The two mode toggles get no listener here and are just handed to Settings; the potato toggle
  // below reports its changes directly.
  settings.defaultGraphicsModeToggle = ModeToggle(window, "Default", {kRightX + 130, y});
  settings.performanceGraphicsModeToggle = ModeToggle(window, "Performance", {kRightX + 250, y});
  Toggle* potato = CheckBox(window, "Potato mode", {kRightX + 130, y - kRow}, 200);
  Ref<game::Settings> self = &settings;
  potato->onValueChanged += [self](bool v) {
    if (self) self->UpdatePotatoMode(v);
  };
  settings.potatoModeToggle = potato;
}

// The game's log as it comes, newest at the bottom, over the options. It listens only
// while it is open.
GameObject* LogWindow(Transform* parent) {
  RectTransform* window = Placed("Log Window", parent, {0.5f, 0.5f}, kLogWindowSize, {0, 0});
  Paint(window, kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {400, 40}, {0, -10})->gameObject(), "Log", 22);
  // The view is 820 x 440 and starts 56 down, so it ends at 496 of 560, just above the Close
  // button, whose top is at 500.
  RectTransform* view = Placed("Log View", window->transform(), {0, 1}, {kLogWindowSize.x - 40, kLogWindowSize.y - 120},
                               {20, -56});
  Paint(view, kTrack);
  // The text is anchored at the bottom and grows upwards, so older lines leave through the top;
  // the mask cuts them off at the view's edge.
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* lines = GameObject::Create("Log Text", view->transform())->AddComponent<RectTransform>();
  lines->Stretch();
  lines->SetOffsetMin({8, 6});
  lines->SetOffsetMax({-8, -6});
  auto* viewer = lines->gameObject()->AddComponent<game::LogViewer>();
  viewer->logText = Caption(lines->gameObject(), "", 13, TextAnchor::LowerLeft);
  Ref<GameObject> shown = window->gameObject();
  Button* close = TextButton(window->transform(), "Close", kClose, {1, 0}, {120, 40}, {-20, 20});
  // Both this window and the options have a button reading "Close"; separate object names tell
  // them apart.
  close->gameObject()->name = "Close Log";
  widgets::ClosesOnBack(close);
  close->onClick += [shown] {
    if (shown) shown->SetActive(false);
  };
  window->gameObject()->SetActive(false);
  return window->gameObject();
}

// Fills the window's bottom edge. From the left the buttons span 20 to 160, 180 to 320, 340 to 510
// and 530 to 650, and Close takes 680 to 800, so one more button would not fit in this row.
void AddWindowButtons(game::Settings& settings, RectTransform* window) {
  Ref<GameObject> shown = window->gameObject();
  Button* close = TextButton(window->transform(), "Close", kClose, {1, 0}, {120, 40}, {-20, 20});
  close->gameObject()->name = "Close Options";
  widgets::ClosesOnBack(close);
  close->onClick += [shown] {
    if (shown) shown->SetActive(false);
  };
  Button* share = TextButton(window->transform(), "Share log", kBarColor, {0, 0}, {140, 40}, {20, 20});
  Ref<game::Settings> self = &settings;
  share->onClick += [self] {
    if (self) self->ShareDebugLog();
  };
  settings.shareLogButton = share->gameObject();
  Button* statistics = TextButton(window->transform(), "Statistics", kBarColor, {0, 0}, {140, 40}, {180, 20});
  // The page is looked up at the press and not captured, so it may be built after this window;
  // with no page the press does nothing.
  statistics->onClick += [] {
    if (GameObject* page = StatisticsPage()) page->SetActive(true);
  };
  Button* tutorials = TextButton(window->transform(), "Reset tutorials", kBarColor, {0, 0}, {170, 40}, {340, 20});
  // The manager too is fetched at the press, and without one nothing happens.
  tutorials->onClick += [] {
    if (game::TutorialManager* manager = game::TutorialManager::Instance) manager->ResetTutorials();
  };
  // Parented beside the options window, not inside it, and added after it, so the log draws over
  // the options.
  GameObject* log = LogWindow(window->transform()->parent());
  Button* showLog = TextButton(window->transform(), "Show log", kBarColor, {0, 0}, {120, 40}, {530, 20});
  Ref<GameObject> logShown = log;
  showLog->onClick += [logShown] {
    if (logShown) logShown->SetActive(true);
  };
}
}  // namespace

void BuildTimeControls(Transform* canvas, game::TimeManager& time) {
  Button* slow = TextButton(canvas, "Slow", kBarColor, {1, 1}, kBarButton, {SlotX(0), kSecondRowY});
  Ref<game::TimeManager> service = &time;
  slow->onClick += [service] {
    if (service) service->SlowTime();
  };
  RectTransform* label = Placed("Speed", canvas, {1, 1}, {60, kBarButton.y}, {SlotX(0) - kBarButton.x - kGap, kSecondRowY});
  Paint(label, kBarColor);
  // A starting text for normal speed; the time manager gets the component below to change it.
  Text* percent = Caption(GameObject::Create("Text", label->transform())->AddComponent<RectTransform>()->gameObject(),
                          "100\n%", 14);
  percent->rectTransform()->Stretch();
  time.timePercent = percent;
}

game::Settings* BuildOptionsScreen(Transform* canvas, Transform* windows) {
  GameObject* root = GameObject::Create("Options Panel", windows);
  root->AddComponent<RectTransform>()->Stretch();
  // Inactive before Settings is added, so that the component does not start while its toggles,
  // sliders and dropdown are still unset.
  root->SetActive(false);
  RectTransform* window = Placed("Options Window", root->transform(), {0.5f, 0.5f}, kWindowSize, {0, 0});
  Paint(window, kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {400, 40}, {0, -10})->gameObject(), "Options", 22);

  auto* settings = root->AddComponent<game::Settings>();
  settings->audioMixer = &AudioEngine::mixer();
  // A scene without this volume leaves both fields unset, and the rest of the window is built all
  // the same.
  if (GameObject* volume = GameObject::Find(kPostProcessingVolume)) {
    settings->postProcessing = volume;
    settings->postProcessingVolume = volume->GetComponent<Volume>();
  }
  AddOnOffColumn(*settings, window->transform());
  AddSliderColumn(*settings, window->transform());
  // Where the sliders end: -60 - 6 * 36 = -276. The rotation row goes there, and the graphics rows
  // start 40 lower, at -316.
  float y = kTop - static_cast<float>(std::size(kSliders)) * (kRow + 4);
  settings->rotationTypeDropdown = AddRotationChoice(*settings, window->transform(), y);
  AddGraphicsRows(*settings, window->transform(), y - kRow - 8);
  AddWindowButtons(*settings, window);
  // Hides the window but not the root, so Settings can stay active while the options are closed.
  window->gameObject()->SetActive(false);

  // Placed left of the Slow button and the speed label: -10 - 112 - 8 - 60 - 8 = -198. The 60 is
  // the label's width from BuildTimeControls and must follow it.
  Button* open = TextButton(canvas, "Options", kBarColor, {1, 1}, kBarButton,
                            {SlotX(0) - kBarButton.x - kGap - 60 - kGap, kSecondRowY});
  Ref<GameObject> shown = window->gameObject();
  Ref<game::Settings> self = settings;
  // The window lies over the tool bar's rows: brought last as it opens, it covers them,
  // whatever was added to the bar after it.
  open->onClick += [shown, self] {
    if (self) self->PlayClickSound();
    if (self) self->transform()->SetAsLastSibling();
    // Flips the window's state, so the same button opens and closes it.
    if (shown) shown->SetActive(!shown->activeSelf());
  };
  // Comes last: the fields Settings works with are filled by now.
  root->SetActive(true);
  return settings;
}

}  // namespace content
