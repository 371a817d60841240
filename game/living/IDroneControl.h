#pragma once

namespace game {

// The drone remote control, which lets its drone go when the player takes a body under
// control. Drones sit above living (items/weapons); DroneController implements this and sets
// `current` in its Awake and clears it in its OnDestroy.
class IDroneControl {
 public:
  static inline IDroneControl* current = nullptr;

  virtual ~IDroneControl() = default;
  virtual void StopDroneControl() = 0;
};

}  // namespace game
