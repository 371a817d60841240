#pragma once
#include <array>

#include "engine/base/Rect.h"
#include "engine/object/Component.h"

namespace engine {

class Camera;
struct Affine2;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The layout half of a UI object's transform, a component beside its Transform.
//
// The object's rectangle is placed inside its parent's rectangle by anchors (fractions
// of the parent rectangle), sized by sizeDelta (what it adds to the anchors' span) and
// hung on its pivot (a fraction of its own rectangle). From these the component writes
// the Transform's local x and y, so drawing, hit tests and child transforms all go
// through the ordinary Transform maths. Rotation, scale and z stay the Transform's own.
// A Transform moved by other code (a tween, SetParent keeping the world position) is
// taken as the truth: the anchored position is read back from it.
//
// Rectangles are in the object's local space with the pivot at the origin. An object
// without a parent RectTransform hangs its rectangle on its Transform's origin.
class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  RectTransform();
  RectTransform(const RectTransform& other);
  RectTransform& operator=(const RectTransform& other) = default;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  // Edges' distances from their anchors: lower-left corner minus the lower-left anchor,
  // upper-right corner minus the upper-right anchor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Anchors and offsets so the rectangle fills its parent's.
  void Stretch();

  Rect rect() const;
  // The rectangle this would have inside a parent rectangle of that size; rect() is
  // rectIn(parentRect()).
  Rect rectIn(const Rect& parent) const;
  // The parent's rectangle in the parent's local space (zero-sized at the origin for a
  // root).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners ordered bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // Screen points: a null camera means world units are screen pixels (overlay canvases).
  static Vec3 ScreenToWorld(Vec2 screen, const Camera* camera);
  static Vec2 WorldToScreen(Vec3 world, const Camera* camera);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                 Vec2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera);
  // The same test for a world point, with the rectangle and its localToWorld already
  // worked out (a walk down a tree does so for every object at once).
  static bool PlacedRectangleContains(const Affine2& localToWorld, const Rect& rect, Vec3 world);
  bool ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
    return RectangleContainsScreenPoint(this, screen, camera);
  }

  // Rewrites the Transform (and the children's) from the current values; the frame's
  // layout pass and the canvas call it after the parent's rectangle changed.
  void Refresh();

  void Awake() override;
  void OnTransformParentChanged() override;
  void OnTransformChanged(uint32_t changes) override;

 private:
  Vec2 AnchorReference(const Rect& parent) const;
  void Apply();
  void SyncFromTransform() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchoredPosition_;
  mutable Vec2 written_;  // the local x and y this component last wrote
  bool writing_ = false;
};

}  // namespace engine
