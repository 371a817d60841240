/*
 * Converts a value and a handle size into anchors on the handle, and pointer positions back into
 * values. The pointer handlers measure the track with PointerAlong, then MoveHandleTo turns the
 * wanted handle start into a value, which is clamped, snapped, shown and announced. A press has to
 * precede its drag, because the press records the grab offset that dragging subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TrackMath.h"

namespace engine {

int Scrollbar::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Scrollbar::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Scrollbar::SetSize(float s) {
  size_ = Mathf::Clamp01(std::isfinite(s) ? s : size_);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = Mathf::Clamp01(v);
  // Scales to step indexes, rounds and scales back: with 5 steps, 0.3 becomes 1.2, rounds to 1 and
  // gives 0.25. A single step would divide by zero, hence the test for more than one.
  if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  float start = value_ * (1.0f - size_);
  // Mirrors the handle within the track: value 0.25 and size 0.2 start at 0.2, or at 0.6 when
  // reversed.
  if (reversed()) start = 1.0f - size_ - start;
  Vec2 lo{0, 0}, hi{1, 1};
  TrackMath::Set(lo, axis(), start);
  TrackMath::Set(hi, axis(), start + size_);
  handle->SetAnchors(lo, hi);
}

bool Scrollbar::PointerAlong(const PointerEventData& e, float& local, float& trackMin, float& trackSize) const {
  RectTransform* handle = handleRect.get();
  RectTransform* track = handle ? handle->parentRectTransform() : nullptr;
  Vec2 p;
  if (!track || !RectTransform::ScreenPointToLocalPointInRectangle(track, e.position, e.pressEventCamera, p))
    return false;
  Rect r = track->rect();
  local = TrackMath::Get(p, axis());
  trackMin = TrackMath::Get(r.min(), axis());
  trackSize = TrackMath::Get(r.size(), axis());
  return trackSize > 0;
}

void Scrollbar::MoveHandleTo(float handleStart, float trackMin, float trackSize) {
  float room = trackSize * (1.0f - size_);
  // A handle as long as its track has nowhere to go; leaving here keeps the value and avoids
  // dividing by zero.
  if (room <= 0) return;
  float t = (handleStart - trackMin) / room;
  SetValue(reversed() ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  float local, trackMin, trackSize;
  if (!IsInteractable() || !PointerAlong(e, local, trackMin, trackSize)) return;
  float handleSize = trackSize * size_;
  float start = trackMin + trackSize * (reversed() ? 1.0f - size_ - value_ * (1.0f - size_) : value_ * (1.0f - size_));
  // Pressing the handle itself leaves the value alone and only notes where it was taken, so the
  // drag starts without a jump.
  if (local >= start && local <= start + handleSize) {
    grabOffset_ = local - start;
    return;
  }
  grabOffset_ = handleSize * 0.5f;
  MoveHandleTo(local - grabOffset_, trackMin, trackSize);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnDrag(PointerEventData& e) {
  float local, trackMin, trackSize;
  if (IsInteractable() && PointerAlong(e, local, trackMin, trackSize)) MoveHandleTo(local - grabOffset_, trackMin, trackSize);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace engine
