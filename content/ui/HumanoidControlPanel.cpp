#include "content/ui/HumanoidControlPanel.h"

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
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

}  // namespace

void AddHumanoidControl() {
  Canvas* canvas = Canvas::Create("Body control", RenderMode::ScreenSpaceOverlay, 104);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  auto* controller = canvas->gameObject()->AddComponent<game::HumanoidController>();
  controller->SetEnabled(false);
  RectTransform* panel = Placed("Body panel", canvas->transform(), {0, 0}, {1280, 720}, {0, 0});
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  controller->controlPanel = panel->gameObject();
  Transform* root = panel->transform();
  game::Joystick* walk = widgets::StickPad(root, {0, 0}, {40, 40});
  walk->axisOptions = game::AxisOptions::Horizontal;
  controller->walkJoystick = walk;
  for (int arm = 0; arm < 2; ++arm) {
    game::Joystick* stick = widgets::StickPad(root, {1, 0}, {-40.0f - 250.0f * static_cast<float>(arm), 40});
    stick->isArmControlling = true;
    stick->controlledArm = arm;
    if (arm == 0) controller->armJoystick = stick;
  }
  Ref<game::HumanoidController> self = controller;
  Bind(widgets::TextButton(root, "Jump", widgets::kAccent, {0, 0}, {150, 60}, {300, 40}), self,
       &game::HumanoidController::Jump);
  for (int arm = 0; arm < 2; ++arm) {
    float x = -40.0f - 250.0f * static_cast<float>(arm);
    BindArm(widgets::TextButton(root, "Grab", widgets::kTrack, {1, 0}, {110, 50}, {x, 280}), self,
            &game::HumanoidController::InteractArm, arm);
    Button* use = widgets::TextButton(root, "Use", widgets::kAccent, {1, 0}, {110, 50}, {x - 120, 280});
    BindArm(use, self, &game::HumanoidController::GrabbedInteract, arm);
    use->gameObject()->SetActive(false);
    controller->grabbedInteractButtons.push_back(use);
  }
  Bind(widgets::TextButton(root, "Follow", widgets::kTrack, {1, 1}, {150, 60}, {-40, -160}), self,
       &game::HumanoidController::Follow);
  Bind(widgets::TextButton(root, "Stop control", widgets::kTrack, {1, 1}, {190, 60}, {-200, -160}), self,
       &game::HumanoidController::StopControl);
  panel->gameObject()->SetActive(false);
}

}  // namespace content
