#include "content/ui/HumanoidControlPanel.h"

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/living/HumanoidController.h"
#include "game/living/Joystick.h"
#include "game/tools/ContextActions.h"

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

// In canvas units (720 high; 960 wide on a 4:3 screen). The tool bar, hung from the
// right edge, reaches 354 units down; on the right only the lowest 366 stay free. So the
// sticks stand along the bottom: the walk stick right of the spawn menu, the front arm's
// at the right corner, the back arm's smaller one beside it; each arm's buttons in a row
// over the sticks. The body's own buttons stand over the walk stick: Jump, and over it
// Stop control and Follow with the body's picture.
constexpr float kButtonHeight = 56;
constexpr float kArmButtonHeight = 48;
constexpr float kArmButtonWidth = 96;
constexpr float kGap = 8;
constexpr float kBackStickSize = 140;

void ArmButtons(Transform* root, Ref<game::HumanoidController> controller, int arm, Vec2 at) {
  BindArm(widgets::TextButton(root, "Grab", widgets::kTrack, {1, 0}, {kArmButtonWidth, kArmButtonHeight}, at),
          controller, &game::HumanoidController::InteractArm, arm);
  Button* use = widgets::TextButton(root, "Use", widgets::kAccent, {1, 0}, {kArmButtonWidth, kArmButtonHeight},
                                    at + Vec2{-kArmButtonWidth - kGap, 0});
  BindArm(use, controller, &game::HumanoidController::GrabbedInteract, arm);
  // Faded until the arm's hand holds something to use.
  use->colors.disabledColor = {0.6f, 0.6f, 0.6f, 0.3f};
  use->SetInteractable(false);
  controller->grabbedInteractButtons.push_back(use);
}

game::Joystick* ArmStick(game::Joystick* stick, int arm) {
  stick->isArmControlling = true;
  stick->controlledArm = arm;
  return stick;
}

}  // namespace

void AddHumanoidControl() {
  using widgets::kControlMargin;
  using widgets::kSpawnMenuWidth;
  using widgets::kControlOrder;
  using widgets::kStickPadSize;
  Canvas* canvas = widgets::ControlCanvas("Body control", kControlOrder);
  auto* controller = canvas->gameObject()->AddComponent<game::HumanoidController>();
  controller->SetEnabled(false);
  RectTransform* panel = Placed("Body panel", canvas->transform(), {0, 0}, {1280, 720}, {0, 0});
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  controller->controlPanel = panel->gameObject();
  Transform* root = panel->transform();
  game::Joystick* walk = widgets::LeftStickPad(root);
  walk->axisOptions = game::AxisOptions::Horizontal;
  controller->walkJoystick = walk;
  controller->armJoystick = ArmStick(widgets::RightStickPad(root), 0);
  float overSticks = kControlMargin * 2 + kStickPadSize;
  Ref<game::HumanoidController> self = controller;
  float left = kSpawnMenuWidth + kControlMargin;
  Bind(widgets::TextButton(root, "Jump", widgets::kAccent, {0, 0}, {140, kButtonHeight}, {left, overSticks}), self,
       &game::HumanoidController::Jump);
  ArmButtons(root, self, 0, {-kControlMargin, overSticks});
  float backStickRight = -kControlMargin - kStickPadSize - kGap;
  ArmStick(widgets::StickPad(root, {1, 0}, {backStickRight, kControlMargin}, kBackStickSize), 1);
  ArmButtons(root, self, 1, {backStickRight, overSticks});

  float overJump = overSticks + kButtonHeight + kGap;
  Bind(widgets::TextButton(root, "Stop control", widgets::kTrack, {0, 0}, {170, kButtonHeight}, {left, overJump}),
       self, &game::HumanoidController::StopControl);
  float followAt = left + 170 + kGap;
  Button* follow =
      widgets::TextButton(root, "Follow", widgets::kTrack, {0, 0}, {130, kButtonHeight}, {followAt, overJump});
  Bind(follow, self, &game::HumanoidController::Follow);
  controller->variableButtons.push_back(follow->gameObject());
  // While the camera follows the body, this covers the follow button and ends the follow.
  Button* stopFollow =
      widgets::TextButton(root, "Stop follow", widgets::kAccent, {0, 0}, {130, kButtonHeight}, {followAt, overJump});
  Bind(stopFollow, self, &game::HumanoidController::StopFollow);
  stopFollow->gameObject()->SetActive(false);
  controller->followButtonBlocker = stopFollow->gameObject();
  // The controlled body's picture beside its buttons.
  RectTransform* icon =
      Placed("Controlled body", root, {0, 0}, {kButtonHeight, kButtonHeight}, {followAt + 130 + kGap, overJump});
  auto* iconImage = icon->gameObject()->AddComponent<Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  controller->controlIcon = iconImage;
  // The context menu's own stop-following button (the first of its stop buttons) makes way
  // for the panel's while the panel follows the body.
  if (game::ContextActions* actions = game::ContextActions::instance; actions && !actions->buttons.empty())
    controller->stopOtherFollowingButton = actions->buttons.front();
  panel->gameObject()->SetActive(false);
}

}  // namespace content
