#pragma once
#include <chrono>
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// A wall clock whose hands show the device's local time. Hands are drawn along their
// local x axis, so 90 degrees points at twelve and the hands turn clockwise.
class ClockBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> hourHand;
  engine::Ref<engine::Transform> minuteHand;

  // The time source; the system clock when empty (tests set a fixed time).
  static inline std::function<std::chrono::system_clock::time_point()> localClock;

  // Hand angles in degrees for a local hour (0-23) and minute.
  static float MinuteHandAngle(int hour, int minute);
  static float HourHandAngle(int hour, int minute);

  void Update() override;
};

}  // namespace game
