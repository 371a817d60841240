/*
 * Stores each object's pose relative to its parent and computes world values on demand by walking
 * up the parents. Setters write the local fields and end in Changed, which stamps the change and
 * tells listeners in the subtree. Link and Unlink keep the child lists, listener counts and
 * hierarchy versions in step, and SetParent builds on them. Positions pass through 2D matrices
 * while z is simply added up; rotations take a separate path that accounts for mirroring.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

Affine2 Affine2::Inverse() const {
  float det = Determinant();
  // A transform flattened by a zero scale has no inverse; the zero linear part avoids dividing by
  // zero.
  if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, -tx, -ty};
  float inv = 1.0f / det;
  // With scale 2 and tx 6, det is 4 and inv 0.25, so r.a is 0.5 and r.tx is -3: x 1 maps to 8, and
  // 8 maps back to 1.
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// Only the local pose is copied. Parent, children, listener counts and stamps keep their member
// defaults, so the copy starts outside the tree.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

namespace {
// Orders changes and clears; a descendant reads its ancestors' stamps instead of every
// change being written down the whole subtree.
uint64_t s_changeClock = 0;
}  // namespace

void Transform::Changed(uint32_t what) {
  changedAt_ = ++s_changeClock;
  if (watched_)
    for (Transform* t = this; t; t = t->parent_) ++t->watchedChanges_;
  NotifySubtree(what);
}

void Transform::NotifySubtree(uint32_t what) {
  bool fromPhysics = (what & kPoseFromPhysics) != 0;
  // The counts cover this object and everything below it, so a subtree without interested
  // listeners is skipped whole. Changes from physics use the narrower count.
  int below = fromPhysics ? poseListenersBelow_ : listenersBelow_;
  if (below == 0) return;
  if (GameObject* go = gameObject()) {
    // By index: a listener may add or remove components while it is told.
    auto& listeners = go->transformListeners_;
    for (size_t i = 0; i < listeners.size(); ++i)
      if (!(what & listeners[i].ignored)) listeners[i].component->OnTransformChanged(what);
    if (below == (fromPhysics ? go->poseListenerCount() : static_cast<int>(listeners.size()))) return;  // none further down
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifySubtree(what);
}

// An ancestor's change counts as well. If this was cleared at clock 7 and the parent moves at 8,
// the answer is true; clearing again stores 8, and it is false until stamp 9.
bool Transform::hasChanged() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changedAt_ > clearedAt_) return true;
  return false;
}

void Transform::ClearChanged() { clearedAt_ = s_changeClock; }

void Transform::CountListeners(int delta, int poseDelta) {
  for (Transform* t = this; t; t = t->parent_) {
    t->listenersBelow_ += delta;
    t->poseListenersBelow_ += poseDelta;
  }
}

namespace {
uint64_t s_hierarchyClock = 0;
}  // namespace

// The same stamp goes to this transform and all its ancestors, so a version kept at any level
// reveals a change in the tree below it.
void Transform::HierarchyChanged() {
  uint64_t now = ++s_hierarchyClock;
  for (Transform* t = this; t; t = t->parent_) t->hierarchyVersion_ = now;
}

// The transform must have no parent yet: this doesn't take it out of an old parent's list. It
// neither converts the pose nor notifies anyone.
void Transform::Link(Transform* parent) {
  parent_ = parent;
  if (!parent) return;
  parent->children_.push_back(this);
  parent->CountListeners(listenersBelow_, poseListenersBelow_);
  HierarchyChanged();
}

void Transform::Unlink() {
  if (!parent_) return;
  parent_->HierarchyChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Takes the whole subtree's listeners off the old ancestors. Left in, they would make
  // NotifySubtree walk branches where nobody listens.
  parent_->CountListeners(-listenersBelow_, -poseListenersBelow_);
  parent_ = nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!p.IsFinite()) return;
  localPosition_ = p;
  Changed(kPositionChanged);
}

void Transform::SetLocalRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
  // localMatrix and the inverse turns rely on a unit quaternion.
  localRotation_ = q.normalized();
  Changed(kRotationChanged);
}

void Transform::SetLocalScale(Vec3 s) {
  if (!s.IsFinite()) return;
  localScale_ = s;
  Changed(kScaleChanged);
}

Affine2 Transform::localMatrix() const {
  // The 2D part of rotation * scale: the top-left 2x2 of the 3D rotation matrix, columns
  // scaled by x and y. A turn about y (a mirror) folds into the sign of the x column.
  const Quaternion& q = localRotation_;
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z), r01 = 2 * (q.x * q.y - q.w * q.z);
  float r10 = 2 * (q.x * q.y + q.w * q.z), r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  // Passed column by column. A quarter turn about z with scale (2, 1) gives r00 = 0 and r10 = 1,
  // so the x axis maps to (0, 2).
  return {r00 * localScale_.x, r10 * localScale_.x, r01 * localScale_.y, r11 * localScale_.y,
          localPosition_.x, localPosition_.y};
}

Affine2 Transform::localToWorld() const {
  Affine2 local = localMatrix();
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  Vec2 p = parent_->localToWorld().Apply({localPosition_.x, localPosition_.y});
  // The parent's scale and turn don't touch z: local z 2 under a parent at z 5 is 7, whatever the
  // parent's scale.
  return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Transform::SetPosition(Vec3 p) {
  if (!p.IsFinite()) return;
  if (!parent_) {
    localPosition_ = p;
  } else {
    Vec2 l = parent_->worldToLocal().Apply({p.x, p.y});
    localPosition_ = {l.x, l.y, p.z - parent_->position().z};
  }
  Changed(kPositionChanged);
}

namespace {
// A turn seen in a mirror (x to -x): about z and y it runs the other way, about x it is the
// same. The mirror is its own inverse, and it keeps products: mirrored(a * b) is
// mirrored(a) * mirrored(b).
Quaternion Mirrored(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }
}  // namespace

// Two negative scales make a half turn, not a mirror, so only a single negative one counts.
bool Transform::OwnMirror() const { return (localScale_.x < 0) != (localScale_.y < 0); }

// Under a mirroring parent a child's own turn is drawn mirrored (the parent's map is
// R * M, and M * R(a) = R(-a) * M), so the world turn takes it mirrored: with the mirror on
// the object's own x axis it gives the drawn picture, and a body turned by physics is drawn
// turning its way.
Quaternion Transform::WorldTurn(bool& mirrors) const {
  if (!parent_) {
    mirrors = OwnMirror();
    return localRotation_;
  }
  bool parentMirrors = false;
  Quaternion above = parent_->WorldTurn(parentMirrors);
  // Two mirrors cancel out, hence the inequality.
  mirrors = parentMirrors != OwnMirror();
  // Under an unturned mirroring parent, a local turn of 30 degrees about z comes out as -30 in the
  // world.
  return (above * (parentMirrors ? Mirrored(localRotation_) : localRotation_)).normalized();
}

Quaternion Transform::rotation() const {
  bool mirrors = false;
  return WorldTurn(mirrors);
}

// Solves WorldTurn for the local turn: the parent's turn is taken off first, then the mirror is
// undone by applying it again. Under the same mirroring parent, world -30 gives local 30.
Quaternion Transform::LocalTurnFor(const Transform* parent, Quaternion world) {
  if (!parent) return world;
  bool mirrors = false;
  Quaternion local = Quaternion::Inverse(parent->WorldTurn(mirrors)) * world;
  return mirrors ? Mirrored(local) : local;
}

void Transform::SetRotation(Quaternion q) { SetLocalRotation(LocalTurnFor(parent_, q)); }

void Transform::SetPositionAndRotation(Vec3 p, Quaternion q, uint32_t source) {
  if (!parent_) {
    SetLocalPositionAndRotation(p, q, source);
    return;
  }
  Vec2 l = parent_->worldToLocal().Apply({p.x, p.y});
  SetLocalPositionAndRotation({l.x, l.y, p.z - parent_->position().z}, LocalTurnFor(parent_, q), source);
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quaternion q, uint32_t source) {
  // One bad component rejects position and rotation together, so the pose is never half applied.
  if (!p.IsFinite() || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
  localPosition_ = p;
  localRotation_ = q.normalized();
  // One call reports both changes, and `source` travels with them so that NotifySubtree can leave
  // out listeners that ignore it.
  Changed(kPositionChanged | kRotationChanged | source);
}

// A plain product of the scales up the chain; turns between the levels are not taken into account.
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Taken from the rotation alone, so a negative scale on this object doesn't flip its right or up.
Vec2 Transform::right() const { return rotation() * Vec3{1, 0, 0}; }
Vec2 Transform::up() const { return rotation() * Vec3{0, 1, 0}; }

void Transform::Translate(Vec3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : Vec3(TransformDirection(delta))));
}

void Transform::Rotate(float zDegrees, bool worldSpace) {
  Quaternion r = Quaternion::Euler(0, 0, zDegrees);
  // Multiplying on the left turns about the world's z axis, on the right about the object's own.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec2 w = localToWorld().Apply({p.x, p.y});
  return {w.x, w.y, position().z + p.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  Vec2 l = worldToLocal().Apply({p.x, p.y});
  return {l.x, l.y, p.z - position().z};
}

// Vectors take scale and turn but no translation, whereas directions only turn: at scale 2 without
// a turn, (1, 0) becomes (2, 0) as a vector and stays (1, 0) as a direction.
Vec3 Transform::TransformVector(Vec3 v) const {
  Vec2 w = localToWorld().ApplyVector({v.x, v.y});
  return {w.x, w.y, v.z};
}

Vec3 Transform::InverseTransformVector(Vec3 v) const {
  Vec2 l = worldToLocal().ApplyVector({v.x, v.y});
  return {l.x, l.y, v.z};
}

Vec3 Transform::TransformDirection(Vec3 v) const { return rotation() * v; }
Vec3 Transform::InverseTransformDirection(Vec3 v) const { return Quaternion::Inverse(rotation()) * v; }

// A transform counts as its own child here, which also makes SetParent refuse to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Can't parent \"" + name + "\" under one of its own children");
    return;
  }
  GameObject* go = gameObject();
  // Read before Unlink, since these values are computed through the old parent.
  Vec3 worldPos = position(), worldScale = lossyScale();
  Quaternion worldRot = rotation();
  int oldScene = go->scene().handle;
  Unlink();
  Link(newParent);
  if (!newParent) go->sceneHandle_ = oldScene;  // a new root stays in the scene it was in
  // The fields are written directly, not through the setters, so listeners hear of the move once,
  // from the Changed call at the end.
  if (worldPositionStays) {
    Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::one();
    // World scale 6 under parent scale 2 gives local 3. Under a parent scale near zero the world
    // value is kept as the local one.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    localRotation_ = LocalTurnFor(newParent, worldRot).normalized();
    if (newParent) {
      Vec2 l = newParent->worldToLocal().Apply({worldPos.x, worldPos.y});
      localPosition_ = {l.x, l.y, worldPos.z - newParent->position().z};
    } else {
      localPosition_ = worldPos;
    }
  }
  go->RefreshActive();
  // Walks a copy of the list, because a callback that adds a component could reallocate the
  // original.
  std::vector<Component*> listeners;
  for (auto& c : go->components_) listeners.push_back(c.get());
  for (Component* c : listeners) c->OnTransformParentChanged();
  Changed(kParentChanged | kPositionChanged | kRotationChanged | kScaleChanged);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds");
    return nullptr;
  }
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index means the place in the final order: moving A in [A, B, C] to 1
  // leaves [B, C] and then gives [B, A, C]. An index past the end puts it last.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  parent_->HierarchyChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

namespace {
// Views into the path, so that a lookup made every frame (animation bindings) allocates
// nothing.
Transform* FindBelow(const Transform& t, std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : t.children()) {
    if (child->gameObject()->name != head) continue;
    if (slash == std::string_view::npos) return child;
    // If the rest of the path isn't found here, the search goes on: for "Arm/Hand", a second child
    // named Arm is tried when the first has no Hand.
    if (Transform* found = FindBelow(*child, path.substr(slash + 1))) return found;
  }
  return nullptr;
}
}  // namespace

Transform* Transform::Find(const std::string& path) const { return FindBelow(*this, path); }

void Transform::DetachChildren() {
  // A copy, because each SetParent erases the child from children_.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
