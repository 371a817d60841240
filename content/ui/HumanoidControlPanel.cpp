#include "content/ui/HumanoidControlPanel.h"

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/living/HumanoidController.h"
#include "game/living/Joystick.h"

using namespace engine;

namespace content {

namespace {

using widgets::Paint;
using widgets::Placed;

void Bind(Button* button, Ref<game::HumanoidController> controller, void (game::HumanoidController::*action)()) {
  button->onClick.Add([controller, action] {
    if (controller) (controller.get()->*action)();
  });
}

void BindArm(Button* button, Ref<game::HumanoidController> controller, void (game::HumanoidController::*action)(int),
             int arm) {
  button->onClick.Add([controller, action, arm] {
    if (controller) (controller.get()->*action)(arm);
  });
}

// One row of an arm's buttons; the toolbar's three rows at the top right.
constexpr float kArmRowHeight = 68;
constexpr float kUnderToolBar = 184;

}  // namespace

void AddHumanoidControl() {
  using widgets::kControlMargin;
  using widgets::kSpawnMenuWidth;
  using widgets::kStickPadSize;
  Canvas* canvas = widgets::ControlCanvas("Body control", 104);
  auto* controller = canvas->gameObject()->AddComponent<game::HumanoidController>();
  controller->SetEnabled(false);
  RectTransform* panel = Placed("Body panel", canvas->transform(), {0, 0}, {1280, 720}, {0, 0});
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  controller->controlPanel = panel->gameObject();
  Transform* root = panel->transform();
  // The walk stick right of the spawn menu, the arm stick at the other corner; the buttons
  // stand over them.
  game::Joystick* walk = widgets::LeftStickPad(root);
  walk->axisOptions = game::AxisOptions::Horizontal;
  controller->walkJoystick = walk;
  game::Joystick* armStick = widgets::RightStickPad(root);
  armStick->isArmControlling = true;
  armStick->controlledArm = 0;
  controller->armJoystick = armStick;
  float overSticks = kControlMargin * 2 + kStickPadSize;
  Ref<game::HumanoidController> self = controller;
  Bind(widgets::TextButton(root, "Jump", widgets::kAccent, {0, 0}, {150, 56}, {kSpawnMenuWidth + kControlMargin, overSticks}),
       self, &game::HumanoidController::Jump);
  for (int arm = 0; arm < 2; ++arm) {
    float y = overSticks + kArmRowHeight * static_cast<float>(arm);
    BindArm(widgets::TextButton(root, "Grab", widgets::kTrack, {1, 0}, {110, 56}, {-kControlMargin, y}), self,
            &game::HumanoidController::InteractArm, arm);
    Button* use = widgets::TextButton(root, "Use", widgets::kAccent, {1, 0}, {110, 56}, {-kControlMargin - 122, y});
    BindArm(use, self, &game::HumanoidController::GrabbedInteract, arm);
    // Faded until the arm's hand holds something to use.
    use->colors.disabledColor = {0.6f, 0.6f, 0.6f, 0.3f};
    use->SetInteractable(false);
    controller->grabbedInteractButtons.push_back(use);
  }
  Bind(widgets::TextButton(root, "Follow", widgets::kTrack, {1, 1}, {150, 56}, {-kControlMargin, -kUnderToolBar}), self,
       &game::HumanoidController::Follow);
  Bind(widgets::TextButton(root, "Stop control", widgets::kTrack, {1, 1}, {190, 56},
                           {-kControlMargin - 162, -kUnderToolBar}),
       self, &game::HumanoidController::StopControl);
  panel->gameObject()->SetActive(false);
}

}  // namespace content
