/*
 * Builds the widgets of several scene services in code and stores pointers to them in the fields
 * of the managers that use them. RegisterWorldNotification has to run before
 * BuildNotificationService, which fetches the template by name. The autosave and restore builders
 * look up their service themselves and add nothing when it is absent, so those services must exist
 * first. The colour picker and inspector managers live on objects of their own beside their
 * panels, so hiding a panel leaves its manager active.
 */
#include "content/ui/ServicePanels.h"

#include <string>

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scene/SpawnManager.h"
#include "game/scene/StaggeredJoin.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/InspectManager.h"
#include "game/core/StatsDisplay.h"
#include "game/scene/AutosaveManager.h"
#include "game/tools/Spinner.h"
#include "game/core/WorldNotificationManager.h"

using namespace engine;

namespace content {

namespace {
using widgets::Caption;
using widgets::kPanel;
using widgets::kTrack;
using widgets::Paint;
using widgets::Placed;
using widgets::TextButton;
const Color kConfirm = widgets::kAccent;
const Color kCancel{0.42f, 0.45f, 0.52f, 1};
const Color kHealth{0.85f, 0.27f, 0.3f, 1};
const Color kOxygen{0.3f, 0.7f, 0.95f, 1};
const Color kChannels[3] = {{0.9f, 0.25f, 0.25f, 1}, {0.3f, 0.8f, 0.35f, 1}, {0.3f, 0.45f, 0.95f, 1}};
// Canvas units per world unit of the notification label.
constexpr float kNotificationUnits = 100.0f;

// A horizontal bar from `min` to `max` whose fill follows its value.
Slider* Bar(const std::string& name, Transform* parent, Vec2 at, float width, Color fillColor, float max) {
  RectTransform* rt = Placed(name, parent, {0, 1}, {width, 18}, at);
  Paint(rt, kTrack);
  // The fill starts stretched over the whole track; the slider then drives it through fillRect.
  // Only the maximum is set here, 1 for colour channels and 100 for health and oxygen, so the
  // minimum stays at the slider's default.
  RectTransform* fill = GameObject::Create("Fill", rt->transform())->AddComponent<RectTransform>();
  fill->Stretch();
  Paint(fill, fillColor)->raycastTarget = false;
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetMaxValue(max);
  return slider;
}

RectTransform* Panel(const std::string& name, Transform* canvas, Vec2 anchor, Vec2 size, Vec2 at) {
  RectTransform* rt = Placed(name, canvas, anchor, size, at);
  Paint(rt, kPanel);
  return rt;
}
}  // namespace

void RegisterWorldNotification() {
  Templates::Register(kWorldNotification, [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta({480, 60});
    auto* canvas = root.AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = 30;
    Caption(&root, "", 30)->fontStyle = FontStyle::Bold;
    // At 100 canvas units per world unit the 480 by 60 label measures 4.8 by 0.6 in the world,
    // while its text is still laid out at font size 30.
    float s = 1.0f / kNotificationUnits;
    root.transform()->SetLocalScale({s, s, s});
  });
}

game::WorldNotificationManager* BuildNotificationService() {
  auto* manager = GameObject::Create("World Notifications")->AddComponent<game::WorldNotificationManager>();
  manager->notificationPrefab = Templates::Get(kWorldNotification);
  manager->initialYOffset = 0.5f;
  return manager;
}

game::StatsDisplay* BuildStatsOverlay(Transform* canvas) {
  // Bottom right, where the world shows: the spawn menu and the tool bar fill the top.
  RectTransform* rt = Placed("Stats", canvas, {1, 0}, {900, 28}, {-12, 8});
  // The object stays inactive until label and canvasGroup are both set, so StatsDisplay goes live
  // with its references in place. Keep the activation last when adding fields.
  rt->gameObject()->SetActive(false);
  auto* stats = rt->gameObject()->AddComponent<game::StatsDisplay>();
  stats->label = Caption(rt->gameObject(), "", 16, TextAnchor::MiddleRight);
  stats->canvasGroup = rt->gameObject()->AddComponent<CanvasGroup>();
  rt->gameObject()->SetActive(true);
  return stats;
}

void BuildAutosaveIcon(Transform* canvas) {
  game::AutosaveManager* autosave = game::AutosaveManager::Instance();
  if (!autosave) return;
  RectTransform* sign = Placed("Autosave Sign", canvas, {0.5f, 0}, {150, 36}, {0, 14});
  RectTransform* dots = Placed("Turning Dots", sign->transform(), {0, 0.5f}, {28, 28}, {4, 0});
  constexpr float kDot = 8;
  // Above, right, below and left of the centre, each 10 units away, so the dots form a ring around
  // the point the parent turns about.
  const Vec2 corners[] = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
  for (Vec2 at : corners) {
    RectTransform* dot = Placed("Dot", dots->transform(), {0.5f, 0.5f}, {kDot, kDot}, at);
    dot->SetPivot({0.5f, 0.5f});
    Paint(dot, Color::white())->raycastTarget = false;
  }
  // One spinner on the parent turns all four dots together; the "Saving" label is a sibling of the
  // dots' parent and stays still.
  dots->gameObject()->AddComponent<game::Spinner>()->rotationSpeed = -180;
  RectTransform* label = Placed("Saving", sign->transform(), {0, 0.5f}, {110, 36}, {40, 0});
  Caption(label->gameObject(), "Saving", 17, TextAnchor::MiddleLeft)->raycastTarget = false;
  auto* group = sign->gameObject()->AddComponent<CanvasGroup>();
  // The sign is only a notice, so the whole group lets presses through to whatever lies under it.
  group->blocksRaycasts = false;
  sign->gameObject()->SetActive(false);
  // The autosave gets the CanvasGroup rather than the object, since the group's alpha fades dots
  // and label as one.
  autosave->autosaveIcon = group;
}

void BuildRestoreProgress(Transform* canvas) {
  game::SpawnManager* spawner = game::SpawnManager::Instance;
  if (!spawner) return;
  // The autosave's sign starts at 14 and is 36 high, so it ends at 50; starting at 56 keeps the
  // two apart when both show.
  RectTransform* sign = Placed("Restore Progress", canvas, {0.5f, 0}, {360, 32}, {0, 56});
  Text* label = Caption(sign->gameObject(), "", 18, TextAnchor::MiddleCenter);
  label->raycastTarget = false;
  sign->gameObject()->SetActive(false);
  // The label goes to the StaggeredJoin of the spawner's own object, so the spawner must have been
  // created before this runs.
  game::StaggeredJoin::On(spawner->gameObject())->progressText = label;
}

game::ColorPickerManager* BuildColorPickerPanel(Transform* canvas) {
  auto* manager = GameObject::Create("Color Picker", canvas)->AddComponent<game::ColorPickerManager>();
  RectTransform* panel = Panel("Color Picker Panel", canvas, {0.5f, 0.5f}, {360, 300}, {0, 0});
  // Hidden before the picker is added, so the preview and all three channels are assigned before
  // the panel is first shown.
  panel->gameObject()->SetActive(false);
  GameObject* control = panel->gameObject();
  auto* picker = control->AddComponent<game::ColorPicker>();
  picker->preview = Paint(Placed("Preview", panel->transform(), {0, 1}, {320, 60}, {20, -20}), Color::white());
  const char* names[3] = {"Red", "Green", "Blue"};
  // The bars sit at -100, -136 and -172. Each is 18 high, which leaves 18 units between
  // neighbours. The index order red, green, blue is shared by names, kChannels and channels, so
  // change them together.
  for (int i = 0; i < 3; ++i)
    picker->channels[i] = Bar(names[i], panel->transform(), {20, -100.0f - 36.0f * i}, 320, kChannels[i], 1.0f);
  manager->colorPickerObject = control;
  manager->colorPickerBehaviour = picker;
  // No click handler is attached here; both buttons are only handed to the manager.
  manager->posButton = TextButton(panel->transform(), "OK", kConfirm, {0, 0}, {150, 44}, {20, 20});
  manager->negButton = TextButton(panel->transform(), "Cancel", kCancel, {1, 0}, {150, 44}, {-20, 20});
  return manager;
}

game::InspectManager* BuildInspectorPanel(Transform* canvas) {
  auto* manager = GameObject::Create("Inspector", canvas)->AddComponent<game::InspectManager>();
  // In the bottom-right corner, under the tool bar's rows (which reach halfway down).
  RectTransform* panel = Panel("Inspector Panel", canvas, {1, 0}, {300, 340}, {-16, 16});
  manager->mainPanel = panel->gameObject();
  manager->targetImage = Paint(Placed("Picture", panel->transform(), {0.5f, 1}, {120, 120}, {0, -16}), Color::white());
  // Pictures of any shape fit inside the 120 by 120 square without being distorted.
  manager->targetImage->preserveAspect = true;
  manager->targetImage->raycastTarget = false;
  Caption(Placed("Health Caption", panel->transform(), {0, 1}, {260, 22}, {20, -146})->gameObject(), "Health", 16,
          TextAnchor::MiddleLeft);
  manager->healthSlider = Bar("Health", panel->transform(), {20, -170}, 260, kHealth, 100);
  // This bar and the oxygen one are readouts: the player can't drag them, and only code changes
  // their values.
  manager->healthSlider->SetInteractable(false);
  Caption(Placed("Oxygen Caption", panel->transform(), {0, 1}, {260, 22}, {20, -196})->gameObject(), "Oxygen", 16,
          TextAnchor::MiddleLeft);
  manager->oxygenSlider = Bar("Oxygen", panel->transform(), {20, -220}, 260, kOxygen, 100);
  manager->oxygenSlider->SetInteractable(false);
  manager->juiceLevelText = Caption(Placed("Juice Level", panel->transform(), {0, 1}, {260, 24}, {20, -250})->gameObject(),
                                    "", 16, TextAnchor::MiddleLeft);
  Button* close = TextButton(panel->transform(), "Close", kCancel, {0.5f, 0}, {140, 40}, {0, 16});
  widgets::ClosesOnBack(close);
  // Closing goes through the manager instead of just hiding the panel here, so its own closing
  // steps run. The captured Ref is tested first, and an empty one makes the press do nothing.
  close->onClick += [ref = Ref<game::InspectManager>(manager)] {
    if (ref) ref->CloseInspectorTab();
  };
  // Hidden last, when the manager already holds every widget it needs.
  panel->gameObject()->SetActive(false);
  return manager;
}

}  // namespace content
