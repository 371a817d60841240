#pragma once
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

// A viewport onto larger content, moved by dragging, the wheel or scroll bars.
// - Elastic: content dragged past an edge follows the pointer less and less, and
//   springs back (critically damped over `elasticity` seconds) when let go.
// - Inertia: after a drag the content keeps the drag's velocity, which decays by the
//   deceleration rate per second of real time.
// The normalised position is 0 at the left/bottom of the content and 1 at the
// right/top. Timing uses unscaled time, so a paused game still scrolls.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  static constexpr const char* kTypeName = "ScrollRect";
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vec2> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* viewRect() const;
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalizedAxis(float value, int axis);
  void UpdateScrollbars();
  bool LocalCursor(const PointerEventData& e, Vec2& out) const;
  static float RubberDelta(float overStretching, float viewSize);

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
  Vec2 prevPosition_;
  bool hasPrev_ = false;
  ListenerId hBarListener_ = 0, vBarListener_ = 0;
  Ref<Scrollbar> hBarBound_, vBarBound_;
};

}  // namespace engine
