/*
 * Keeps a value within a range and maps it to the anchors of a fill and a handle. A press or drag
 * becomes a fraction along the track, then a value through SetNormalizedValue, and Set stores it,
 * redraws and notifies in that order. Changes to the range or to rounding pass the current value
 * through Set again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TrackMath.h"

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Clamp(float v) const {
  // A value that is not finite is replaced by the current one, so it cannot reach the anchors.
  if (!std::isfinite(v)) v = value_;
  v = Mathf::Clamp(v, min_, max_);
  return whole_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = v;
  // The end being set wins and pushes the other along: a minimum of 5 over a maximum of 3 makes
  // both 5.
  if (max_ < min_) max_ = min_;
  Set(value_, true);
  // Set returns early when the value stays the same, yet its fraction may have moved: 5 in 0..10
  // sits at 0.5, but at 0 once the minimum is 5.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = v;
  if (min_ > max_) min_ = max_;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged(value_);
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, Mathf::Clamp01(t))); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // The fill is anchored to the end where the value is lowest, so a reversed one moves its low
    // edge instead of its high edge.
    if (reversed()) TrackMath::Set(lo, a, 1.0f - t);
    else TrackMath::Set(hi, a, t);
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    float at = reversed() ? 1.0f - t : t;
    TrackMath::Set(lo, a, at);
    // Both anchors meet at one point, so the handle does not stretch along the axis.
    TrackMath::Set(hi, a, at);
    handle->SetAnchors(lo, hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* track = handleRect.get() ? handleRect.get()->parentRectTransform()
                                          : (fillRect.get() ? fillRect.get()->parentRectTransform() : rectTransform());
  float t;
  if (!TrackMath::FractionAlong(track, e.position, e.pressEventCamera, axis(), t)) return;
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into range without firing the event.
  value_ = Clamp(value_);
  UpdateVisuals();
}

}  // namespace engine
