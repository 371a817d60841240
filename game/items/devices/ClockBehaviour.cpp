/*
 * Turns both hands each frame to the local time of the replaceable clock.
 */
#include "game/items/devices/ClockBehaviour.h"

#include <ctime>

#include "engine/base/Quaternion.h"

namespace game {

float ClockBehaviour::MinuteHandAngle(int hour, int minute) {
  (void)hour;
  // Minute 15 gives 360 - 90 + 90 = 360, pointing right at three.
  return 360 - minute / 60.0f * 360 + 90;
}

float ClockBehaviour::HourHandAngle(int hour, int minute) {
  // The minutes carry the hour hand on: 15:30 gives 360 - 105 + 90 = 345, halfway from three to
  // four.
  return 360 - (minute / 60.0f + static_cast<float>(hour % 12)) / 12 * 360 + 90;
}

void ClockBehaviour::Update() {
  auto now = localClock ? localClock() : std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  if (minuteHand) minuteHand->SetLocalRotation(engine::Quaternion::Euler(0, 0, MinuteHandAngle(local.tm_hour, local.tm_min)));
  if (hourHand) hourHand->SetLocalRotation(engine::Quaternion::Euler(0, 0, HourHandAngle(local.tm_hour, local.tm_min)));
}

}  // namespace game
