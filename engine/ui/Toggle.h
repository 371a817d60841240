#pragma once
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

// An on/off control. Its graphic (the check mark) shows while it is on. In a group
// that does not allow switching off, clicking the one that is on keeps it on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Toggle";
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged only when the value really changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
