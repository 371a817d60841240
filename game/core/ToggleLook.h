#pragma once

namespace game {

// A toggle's picture that shows its state, for the settings below the tools that set
// toggles without their change event. DynamicToggleColor (game/tools) derives from it;
// it is found on the toggle's object with GetComponent<ToggleLook>().
class ToggleLook {
 public:
  virtual ~ToggleLook() = default;

  virtual void ChangeColor(bool value) = 0;
};

}  // namespace game
