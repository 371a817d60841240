#pragma once

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

// An on-screen joystick: pressing and dragging on its area moves its knob and reports a
// direction of at most unit length.
class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  bool isArmControlling = false;
  int32_t controlledArm = 0;
  float handleRange = 1;
  float deadZone = 0;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;
  engine::Ref<engine::RectTransform> baseRect;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Camera> cam;
  engine::Vec2 input;

  float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
  float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
  engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float value);
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float value);

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // Input (0, 0) and the knob back in the middle.
  void ResetInput();

 protected:
  virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius, engine::Camera* camera);

 private:
  float SnapFloat(float value, AxisOptions snapAxis) const;
};

// A joystick whose base stays where the layout puts it.
class FixedJoystick : public Joystick {};

}  // namespace game
