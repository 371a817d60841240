/*
 * Keeps a rectangle's anchors, pivot, size and anchored position in step with the local position
 * of its Transform. Apply writes the position worked out from the anchors into the Transform;
 * SyncFromTransform reads back one that was set on the Transform directly. written_ holds the last
 * position the two agreed on and so shows whether the Transform has moved since. The setters of
 * single properties sync before they change a field, so that a direct move is not lost. Static
 * helpers map screen points into rectangles.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
Vec2 Clamp01(Vec2 v) { return {Mathf::Clamp01(v.x), Mathf::Clamp01(v.y)}; }
Vec2 Finite(Vec2 v, Vec2 fallback) { return v.IsFinite() ? v : fallback; }
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform::RectTransform() { receivesTransformChanges_ = true; }

// The getter is used for the anchored position so that a direct move of the source's Transform is
// included. The flag is set here as well because the default constructor does not run for a copy.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition()),
      written_(other.written_) {
  receivesTransformChanges_ = true;
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

// The point anchoredPosition is measured from, in the parent's local space: the pivot's fraction
// of the way between the anchors. With a parent from -50 to 50, anchors 0 and 1 and pivot 0.25, it
// is -25.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  Vec2 lo = parent.min() + Vec2::Scale(parent.size(), anchorMin_);
  Vec2 hi = parent.min() + Vec2::Scale(parent.size(), anchorMax_);
  return Lerp(lo, hi, pivot_);
}

Rect RectTransform::rect() const { return rectIn(parentRect()); }

Rect RectTransform::rectIn(const Rect& parent) const {
  Vec2 span = Vec2::Scale(parent.size(), anchorMax_ - anchorMin_);
  Vec2 size = span + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SyncFromTransform() const {
  Transform* t = transform();
  if (!t) return;
  Vec3 lp = t->localPosition();
  Vec2 now{lp.x, lp.y};
  // An unmoved Transform keeps the stored value. Reading back regardless would turn a resize of
  // the parent into a new anchored position, where Apply should move the rectangle instead.
  if (now == written_) return;
  anchoredPosition_ = now - AnchorReference(parentRect());
  written_ = now;
}

Vec2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::Apply() {
  Transform* t = transform();
  if (!t) return;
  Vec2 p = anchoredPosition_ + AnchorReference(parentRect());
  // Set before the Transform is written, so that code reading the anchored position during the
  // write finds no difference to read back.
  written_ = p;
  Vec3 lp = t->localPosition();
  if (lp.x != p.x || lp.y != p.y) {
    writing_ = true;
    t->SetLocalPosition({p.x, p.y, lp.z});
    writing_ = false;
  }
}

// Goes parent first, since a child's reference point depends on this rectangle. The descent stops
// at a child without a RectTransform.
void RectTransform::Refresh() {
  SyncFromTransform();
  Apply();
  Transform* t = transform();
  if (!t) return;
  for (Transform* child : t->children())
    if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->Refresh();
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SyncFromTransform();
  // A vector that is not finite leaves the old value. Max is then raised to min where needed, so
  // the anchors stay within 0 to 1 and in order: min 0.6 with max 0.4 gives 0.6 for both.
  anchorMin_ = Clamp01(Finite(min, anchorMin_));
  anchorMax_ = Vec2::Max(anchorMin_, Clamp01(Finite(max, anchorMax_)));
  Refresh();
}

void RectTransform::SetPivot(Vec2 v) {
  SyncFromTransform();
  pivot_ = Finite(v, pivot_);
  Refresh();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  SyncFromTransform();
  sizeDelta_ = Finite(v, sizeDelta_);
  Refresh();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  SyncFromTransform();
  anchoredPosition_ = Finite(v, anchoredPosition_);
  Apply();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2::one() - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
  // Moves the lower-left corner and leaves the upper-right one in place. With position 0, size 100
  // and pivot 0.5, moving the corner from -50 to -30 gives size 80 and position 10, so the far
  // edge stays at 50. offsetMin() also syncs before the fields change.
  Vec2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  anchoredPosition_ += Vec2::Scale(delta, Vec2::one() - pivot_);
  Refresh();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 delta = v - offsetMax();
  sizeDelta_ += delta;
  anchoredPosition_ += Vec2::Scale(delta, pivot_);
  Refresh();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {};
  anchoredPosition_ = {};
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  // The reverse of rectIn: in a parent 200 wide with anchors spanning half of it, a size of 150 is
  // stored as a sizeDelta of 50.
  float span = i == 0 ? parentRect().width * (anchorMax_.x - anchorMin_.x)
                      : parentRect().height * (anchorMax_.y - anchorMin_.y);
  Vec2 sd = sizeDelta_;
  (i == 0 ? sd.x : sd.y) = size - span;
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
  bool fromMax = edge == RectEdge::Right || edge == RectEdge::Top;
  float anchor = fromMax ? 1.0f : 0.0f;
  SyncFromTransform();
  Vec2 pos = anchoredPosition_;
  if (horizontal) {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    // The inset is turned into a pivot position. With inset 10, size 40 and pivot 0.25, x is 20
    // from the left edge and -40 from the right.
    pos.x = (fromMax ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x);
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    pos.y = (fromMax ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y);
  }
  anchoredPosition_ = pos;
  Refresh();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  // Corner order is lower left, upper left, upper right, lower right.
  return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
          Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  if (Transform* t = transform())
    for (Vec3& c : corners) c = t->TransformPoint(c);
  return corners;
}

Vec3 RectTransform::ScreenToWorld(Vec2 screen, const Camera* camera) {
  // Without a camera, screen and world coordinates are taken as the same.
  if (!camera) return {screen.x, screen.y, 0};
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

Vec2 RectTransform::WorldToScreen(Vec3 world, const Camera* camera) {
  if (!camera) return {world.x, world.y};
  Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

namespace {
bool WorldToLocal(const Affine2& localToWorld, Vec3 world, Vec2& local) {
  if (std::abs(localToWorld.Determinant()) < 1e-12f) return false;  // a zero-scaled rectangle has no inside
  // What InverseTransformPoint gives in x and y, from the one walk up the parents.
  local = localToWorld.Inverse().Apply({world.x, world.y});
  return local.IsFinite();
}

bool Inside(const Rect& r, Vec2 local) {
  // Edges count as inside, so a point on the border shared by two touching rectangles is in both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}
}  // namespace

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                       Vec2& local) {
  if (!rect || !rect->transform()) return false;
  return WorldToLocal(rect->transform()->localToWorld(), ScreenToWorld(screen, camera), local);
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  return Inside(rect->rect(), local);
}

// Takes a matrix and rectangle worked out beforehand, which spares the walk up the parents for
// each point tested.
bool RectTransform::PlacedRectangleContains(const Affine2& localToWorld, const Rect& rect, Vec3 world) {
  Vec2 local;
  return WorldToLocal(localToWorld, world, local) && Inside(rect, local);
}

void RectTransform::Awake() { Refresh(); }

// Once OnTransformChanged has made written_ infinite, this sync finds a difference and works out
// the anchored position under the new parent.
void RectTransform::OnTransformParentChanged() { SyncFromTransform(); }

void RectTransform::OnTransformChanged(uint32_t changes) {
  if (writing_) return;
  // A new parent keeps the local position Transform chose; read the anchored position
  // back against the new parent's rectangle.
  if (changes & kParentChanged) written_ = {Mathf::Infinity, Mathf::Infinity};
}

}  // namespace engine
