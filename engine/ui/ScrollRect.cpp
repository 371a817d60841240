/*
 * Dragging, the wheel and the scroll bars all move the content by rewriting its anchored position,
 * while edges are compared in the view's local space. CalculateOffset supplies the correction that
 * brings content back to the view's edges, and the drag, wheel and per-frame code each decide how
 * much of it to apply. LateUpdate then runs spring and inertia, measures the drag's velocity, and
 * reports any change of position to the bars and listeners. Its comparison with the previous
 * frame's position catches moves from every source.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TrackMath.h"

namespace engine {

namespace {
// Speeds below this (canvas units per second) count as stopped.
constexpr float kStopSpeed = 1.0f;
// How fast the drag velocity estimate follows the latest movement.
constexpr float kVelocityFollow = 10.0f;
// How strongly pulling past the edge is resisted.
constexpr float kRubberStiffness = 0.55f;
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  return viewport.get() ? viewport.get() : GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  return v ? v->rect() : Rect{};
}

// Takes the box around the content's world corners after bringing them into the view's space, so
// the content's scale and rotation are accounted for.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (Vec3 w : c->GetWorldCorners()) {
    Vec3 p = v->transform()->InverseTransformPoint(w);
    lo = Vec2::Min(lo, {p.x, p.y});
    hi = Vec2::Max(hi, {p.x, p.y});
  }
  // Content smaller than the view behaves as if it filled the view, placed by its pivot.
  Rect view = ViewBounds();
  Vec2 size = hi - lo;
  Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    // With a view 100 high, content 60 high and a pivot y of 1, the excess is 40 and the shift 40:
    // the bottom drops by 40 and the top stays, so short content rests at the top.
    float excess = TrackMath::Get(view.size(), a) - TrackMath::Get(size, a);
    if (excess <= 0) continue;
    float shift = excess * TrackMath::Get(pivot, a);
    TrackMath::Set(lo, a, TrackMath::Get(lo, a) - shift);
    TrackMath::Set(hi, a, TrackMath::Get(hi, a) + excess - shift);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

// Returns what must be added after moving by delta to close a gap at an edge, or zero on an axis
// that has none or is switched off. With the view at 0 to 100 and content at 0 to 300, a delta of
// 20 gives -20. ContentBounds is at least as large as the view, so one axis cannot have gaps at
// both ends.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view = ViewBounds();
  Rect c = ContentBounds();
  Vec2 lo = c.min() + delta, hi = c.max() + delta;
  if (horizontal) {
    if (lo.x > view.xMin()) offset.x = view.xMin() - lo.x;
    else if (hi.x < view.xMax()) offset.x = view.xMax() - hi.x;
  }
  if (vertical) {
    if (hi.y < view.yMax()) offset.y = view.yMax() - hi.y;
    else if (lo.y > view.yMin()) offset.y = view.yMin() - lo.y;
  }
  return offset;
}

// Maps an overshoot to a smaller one that keeps its sign and stays below the view's size: 100 past
// the edge of a 100-unit view gives about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::abs(over) * kRubberStiffness / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

// A switched-off axis keeps its present coordinate, and a non-finite position is dropped before it
// can reach the transform.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c || !p.IsFinite()) return;
  Vec2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->SetAnchoredPosition(p);
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2& out) const {
  return RectTransform::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera, out);
}

// A press halts coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content.get()) return;
  // If the pointer can't be mapped, dragging_ stays false and the OnDrag calls that follow do
  // nothing.
  if (!LocalCursor(e, pointerStartLocal_)) return;
  contentStartPosition_ = content.get()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content.get()) return;
  Vec2 local;
  if (!LocalCursor(e, local)) return;
  // Measured from the drag's start rather than the last event, so the edge resistance below is not
  // applied on top of itself.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content.get()->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    // The offset has already put the content on the edge; subtracting the damped part lets it out
    // again. A pull 100 too far in a 100-unit view has an offset of -100 and ends about 35.5 past
    // the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content.get()) return;
  Vec2 delta = e.scrollDelta;
  // Wheel away from the user shows what is above: the content moves down.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel component drives it, so a sideways wheel can still
    // scroll a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content.get()->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped movement is corrected here; elastic content may overshoot and is sprung back by
  // LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content.get()->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  // While a drag is on, OnDrag owns the position, so spring and inertia wait until it ends.
  if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float off = TrackMath::Get(offset, a);
      float v = TrackMath::Get(velocity_, a);
      float p = TrackMath::Get(position, a);
      if (movementType == MovementType::Elastic && off != 0) {
        // The target is the present coordinate plus its correction, which is the edge itself. The
        // velocity carries over from the drag, so a fling past the edge turns back smoothly.
        p = Mathf::SmoothDamp(p, p + off, v, elasticity, dt);
        if (std::abs(v) < kStopSpeed) v = 0;
      } else if (inertia) {
        // The power of dt makes the decay independent of frame rate: at a rate of 0.135, a speed
        // of 1000 is 135 after one second however many frames that took.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < kStopSpeed) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
      TrackMath::Set(velocity_, a, v);
      TrackMath::Set(position, a, p);
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  // Blending smooths out jumps between frames: at a dt of 0.02 the new speed counts for a fifth.
  // Holding the pointer still draws the velocity towards zero, so a later release does not fling.
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vec2::Lerp(velocity_, fresh, dt * kVelocityFollow);
  }
  Vec2 now = c->anchoredPosition();
  if (!hasPrev_ || now != prevPosition_) {
    UpdateScrollbars();
    // The first frame after enabling refreshes the bars but raises no event, since there is no
    // earlier position to compare with.
    if (hasPrev_) onValueChanged(normalizedPosition());
  }
  prevPosition_ = now;
  hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect view = ViewBounds(), c = ContentBounds();
  // Content that fits leaves nothing to divide by, so the answer is just 0 or 1. Otherwise, a view
  // at 0 to 100 over content at -50 to 250 gives 50 / 200, or 0.25.
  if (c.width <= view.width) return view.xMin() > c.xMin() ? 1.0f : 0.0f;
  return (view.xMin() - c.xMin()) / (c.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect view = ViewBounds(), c = ContentBounds();
  if (c.height <= view.height) return view.yMin() > c.yMin() ? 1.0f : 0.0f;
  return (view.yMin() - c.yMin()) / (c.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

// Inverts the normalised position: for 0.25 with 200 units hidden, the content's lower edge must
// lie 50 below the view's. The difference is added to the anchored position, and velocity is
// cleared so inertia does not carry the content off again.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* ct = content.get();
  if (!ct || !std::isfinite(value)) return;
  Rect view = ViewBounds(), c = ContentBounds();
  float hidden = TrackMath::Get(c.size(), axis) - TrackMath::Get(view.size(), axis);
  float wantMin = TrackMath::Get(view.min(), axis) - value * hidden;
  float delta = wantMin - TrackMath::Get(c.min(), axis);
  Vec2 p = ct->anchoredPosition();
  TrackMath::Set(p, axis, TrackMath::Get(p, axis) + delta);
  if (p != ct->anchoredPosition()) ct->SetAnchoredPosition(p);
  velocity_ = {};
}

void ScrollRect::UpdateScrollbars() {
  Rect view = ViewBounds(), c = ContentBounds();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    h->SetSize(c.width > 0 ? Mathf::Clamp01(view.width / c.width) : 1.0f);
    // Setting the value without notice matters: the bar's listener would call SetNormalizedAxis,
    // which clears the velocity and would end inertia on its first frame.
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(c.height > 0 ? Mathf::Clamp01(view.height / c.height) : 1.0f);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::OnEnable() {
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The bar is remembered apart from the public field, so OnDisable removes the listener from
    // the bar that holds it even if the field has since been reassigned.
    hBarBound_ = h;
    hBarListener_ = h->onValueChanged.Add([this](float v) { SetHorizontalNormalizedPosition(v); });
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    vBarBound_ = v;
    vBarListener_ = v->onValueChanged.Add([this](float x) { SetVerticalNormalizedPosition(x); });
  }
  hasPrev_ = false;
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = hBarBound_.get()) h->onValueChanged.Remove(hBarListener_);
  if (Scrollbar* v = vBarBound_.get()) v->onValueChanged.Remove(vBarListener_);
  hBarBound_ = vBarBound_ = nullptr;
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
