#pragma once
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

// A handle covering `size` of its track at `value` (0..1). Dragging the handle moves
// it with the pointer; pressing the track beside it jumps the handle's centre there.
// With numberOfSteps above 1 the value snaps to that many evenly spaced stops.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  static constexpr const char* kTypeName = "Scrollbar";
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  int numberOfSteps = 0;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  bool PointerAlong(const PointerEventData& e, float& local, float& trackMin, float& trackSize) const;
  void MoveHandleTo(float handleStart, float trackMin, float trackSize);
  int axis() const;
  bool reversed() const;
  float value_ = 0.0f;
  float size_ = 0.2f;
  float grabOffset_ = 0.0f;  // from the handle's start to where the pointer took it
};

}  // namespace engine
