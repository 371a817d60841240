#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; unless switching off is allowed, exactly one is
// (the first registered is turned on at start if none is).
class ToggleGroup : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ToggleGroup";
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  void EnsureValidState();

  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void NotifyToggleOn(Toggle* on, bool notify);
  bool AnyOtherOn(const Toggle* t) const;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
