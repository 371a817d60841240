/*
 * Builds the drone control canvas: a DroneController on the canvas object and, below it, a layout
 * with the joystick and the buttons. Presses travel from a button through Bind to a method of the
 * controller, while the controller gets references to the objects it has to show or hide. The
 * layout starts hidden.
 */
#include "content/ui/DronePanel.h"

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/items/weapons/DroneController.h"

using namespace engine;

namespace content {

namespace {

using widgets::Placed;

// The reference is tested at press time, so a press after the controller is gone does nothing.
void Bind(Button* button, Ref<game::DroneController> controller, void (game::DroneController::*action)()) {
  button->onClick.Add([controller, action] {
    if (controller) (controller.get()->*action)();
  });
}

}  // namespace

void AddDroneControl() {
  Canvas* canvas = widgets::ControlCanvas("Drone control", widgets::kControlOrder + 1);
  auto* controller = canvas->gameObject()->AddComponent<game::DroneController>();
  RectTransform* layout = Placed("Drone panel", canvas->transform(), {0, 0}, {1280, 720}, {0, 0});
  // Anchors on opposite corners with a zero size delta make the layout fill the canvas, replacing
  // the fixed size given above.
  layout->SetAnchors({0, 0}, {1, 1});
  layout->SetSizeDelta({0, 0});
  controller->uiLayout = layout->gameObject();
  controller->movementJoystick = widgets::LeftStickPad(layout->transform());
  Transform* panel = layout->transform();
  Ref<game::DroneController> self = controller;
  // Buttons are 150 by 60 in steps of 160 across and 70 up, so neighbours are 10 apart.
  Button* claw = widgets::TextButton(panel, "Claw", widgets::kAccent, {1, 0}, {150, 60}, {-40, 180});
  Bind(claw, self, &game::DroneController::OnGrapplerButtonPressed);
  controller->grapplerButton = claw->gameObject();
  Button* use = widgets::TextButton(panel, "Use", widgets::kAccent, {1, 0}, {150, 60}, {-200, 180});
  Bind(use, self, &game::DroneController::InteractGrabbed);
  controller->activateGrappableButton = use->gameObject();
  Button* follow = widgets::TextButton(panel, "Follow", widgets::kTrack, {1, 0}, {150, 60}, {-40, 110});
  Bind(follow, self, &game::DroneController::Follow);
  // Lies exactly over Follow and is created after it, so while shown it covers that button. One
  // object therefore serves as both the extra stop button and the blocker.
  Button* stopFollow = widgets::TextButton(panel, "Stop follow", widgets::kTrack, {1, 0}, {150, 60}, {-40, 110});
  Bind(stopFollow, self, &game::DroneController::StopFollow);
  stopFollow->gameObject()->SetActive(false);
  controller->stopFollowExtraButton = stopFollow->gameObject();
  controller->followButtonBlocker = stopFollow->gameObject();
  Button* exit = widgets::TextButton(panel, "Exit", widgets::kTrack, {1, 0}, {150, 60}, {-40, 40});
  Bind(exit, self, &game::DroneController::StopDroneControl);
  // The controller stays on the canvas object, outside the layout it hides.
  controller->uiLayout->SetActive(false);
}

}  // namespace content
