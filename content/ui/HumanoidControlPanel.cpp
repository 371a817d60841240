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

// The toolbar's three rows at the top right.
constexpr float kUnderToolBar = 184;
constexpr float kButtonHeight = 56;
constexpr float kGap = 12;
// The back arm's stick stands over the front arm's, a little smaller, so that both fit
// under the follow row at the right on any aspect.
constexpr float kBackStickSize = 160;

void ArmButtons(Transform* root, Ref<game::HumanoidController> controller, int arm, Vec2 at) {
  BindArm(widgets::TextButton(root, "Grab", widgets::kTrack, {1, 0}, {110, kButtonHeight}, at), controller,
          &game::HumanoidController::InteractArm, arm);
  Button* use = widgets::TextButton(root, "Use", widgets::kAccent, {1, 0}, {110, kButtonHeight}, at + Vec2{-122, 0});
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
  using widgets::kStickPadSize;
  Canvas* canvas = widgets::ControlCanvas("Body control", 104);
  auto* controller = canvas->gameObject()->AddComponent<game::HumanoidController>();
  controller->SetEnabled(false);
  RectTransform* panel = Placed("Body panel", canvas->transform(), {0, 0}, {1280, 720}, {0, 0});
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  controller->controlPanel = panel->gameObject();
  Transform* root = panel->transform();
  // The walk stick right of the spawn menu; at the other corner the front arm's stick with
  // its buttons over it, and over those the back arm's stick with its buttons beside it.
  game::Joystick* walk = widgets::LeftStickPad(root);
  walk->axisOptions = game::AxisOptions::Horizontal;
  controller->walkJoystick = walk;
  controller->armJoystick = ArmStick(widgets::RightStickPad(root), 0);
  float overSticks = kControlMargin * 2 + kStickPadSize;
  Ref<game::HumanoidController> self = controller;
  Bind(widgets::TextButton(root, "Jump", widgets::kAccent, {0, 0}, {150, kButtonHeight},
                           {kSpawnMenuWidth + kControlMargin, overSticks}),
       self, &game::HumanoidController::Jump);
  ArmButtons(root, self, 0, {-kControlMargin, overSticks});
  float backStickY = overSticks + kButtonHeight + kGap;
  float backStickX = -kControlMargin - (kStickPadSize - kBackStickSize) / 2;
  ArmStick(widgets::StickPad(root, {1, 0}, {backStickX, backStickY}, kBackStickSize), 1);
  ArmButtons(root, self, 1,
             {backStickX - kBackStickSize - kGap, backStickY + (kBackStickSize - kButtonHeight) / 2});
  Button* follow = widgets::TextButton(root, "Follow", widgets::kTrack, {1, 1}, {150, kButtonHeight},
                                       {-kControlMargin, -kUnderToolBar});
  Bind(follow, self, &game::HumanoidController::Follow);
  controller->variableButtons.push_back(follow->gameObject());
  // While the camera follows the body, this covers the follow button and ends the follow.
  Button* stopFollow = widgets::TextButton(root, "Stop follow", widgets::kAccent, {1, 1}, {150, kButtonHeight},
                                           {-kControlMargin, -kUnderToolBar});
  Bind(stopFollow, self, &game::HumanoidController::StopFollow);
  stopFollow->gameObject()->SetActive(false);
  controller->followButtonBlocker = stopFollow->gameObject();
  Bind(widgets::TextButton(root, "Stop control", widgets::kTrack, {1, 1}, {190, kButtonHeight},
                           {-kControlMargin - 162, -kUnderToolBar}),
       self, &game::HumanoidController::StopControl);
  // The controlled body's picture beside its stop button.
  RectTransform* icon = Placed("Controlled body", root, {1, 1}, {kButtonHeight, kButtonHeight},
                               {-kControlMargin - 162 - 190 - kGap, -kUnderToolBar});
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
