/*
 * Turns a pointer's place on the stick's background into an input vector and moves the knob to
 * match. Pressing runs the drag code, so a tap steers at once, and releasing sets input and knob
 * back to the middle. Readers take the result through Horizontal, Vertical and Direction, which
 * snap it on request without changing the stored input.
 */
#include "game/living/Joystick.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "game/living/HumanoidController.h"

namespace game {

using engine::Vec2;

void Joystick::SetHandleRange(float value) { handleRange = std::fabs(value); }
void Joystick::SetDeadZone(float value) { deadZone = std::fabs(value); }

void Joystick::Start() {
  // The fields may have been filled directly, so passing them through their own setters drops a
  // negative sign.
  SetHandleRange(handleRange);
  SetDeadZone(deadZone);
  baseRect = GetComponent<engine::RectTransform>();
  canvas = GetComponentInParent<engine::Canvas>();
  if (!canvas) engine::Log::Error("The Joystick is not placed inside a canvas");
  Vec2 centre{0.5f, 0.5f};
  if (background) background->SetPivot(centre);
  if (handle) {
    handle->SetAnchorMin(centre);
    handle->SetAnchorMax(centre);
    handle->SetPivot(centre);
    handle->SetAnchoredPosition({0, 0});
  }
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
  OnDrag(e);
  // With one stick per arm, the one pressed last steers.
  if (isArmControlling && HumanoidController::Instance) HumanoidController::Instance->armJoystick = this;
}

void Joystick::OnDrag(engine::PointerEventData& e) {
  cam = nullptr;
  if (canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceCamera) cam = canvas->worldCamera;
  if (!background) return;
  engine::Rect box = background->rect();
  Vec2 radius{box.width * 0.5f, box.height * 0.5f};
  Vec2 centre = engine::RectTransform::WorldToScreen(background->transform()->position(), cam.get());
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Vec2 offset = e.position - centre;
  // Background units times canvas scale give screen pixels. With a box 200 wide and scale 2, a
  // pointer 100 pixels right of the centre gives 100 / (100 * 2) = 0.5. A box without width or
  // height gives 0 instead of dividing by zero.
  input = {radius.x > 0 ? offset.x / (radius.x * scale) : 0, radius.y > 0 ? offset.y / (radius.y * scale) : 0};
  if (axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (axisOptions == AxisOptions::Vertical) input.x = 0;
  HandleInput(input.magnitude(), input.normalized(), radius, cam.get());
  if (handle) handle->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2, engine::Camera*) {
  // A magnitude equal to the dead zone still counts as no input. Past it the value is kept as it
  // is, not rescaled, and only cut to unit length above 1.
  if (magnitude > deadZone) {
    if (magnitude > 1) input = normalised;
  } else {
    input = {0, 0};
  }
}

void Joystick::OnPointerUp(engine::PointerEventData&) { ResetInput(); }

void Joystick::ResetInput() {
  input = {0, 0};
  if (handle) handle->SetAnchoredPosition({0, 0});
}

// With both axes, a direction near a main axis drops the other one.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0) return value;
  float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  // Degrees away from straight up, 0 to 180; the clamp keeps rounding errors out of acos. At 10
  // degrees the horizontal axis gives 0 and the vertical 1; at 45 degrees both give their sign.
  float angle = std::acos(std::clamp(input.normalized().y, -1.0f, 1.0f)) * 57.29578f;
  if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
  return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

}  // namespace game
