#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Prefetch.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

// 2D affine map of the x-y plane: p' = M p + t, with M = [a c; b d].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Inverse; a degenerate map (a zero scale) inverts to the zero map plus translation.
  Affine2 Inverse() const;
};

// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// The z coordinate is a drawing depth: world z is the sum of local z values, and
// conversions between spaces use only the 2D part, so a z scale of 0 is legal.
class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  // The world turn: under a mirroring parent (an odd count of negative scales above) the
  // local turn counts mirrored, so that this turn with the lossy scale is what is drawn.
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quaternion::Euler(e)); }
  // Both at once, with one change notification; `source` adds bits that say where the
  // change came from (kPoseFromPhysics).
  void SetPositionAndRotation(Vec3 p, Quaternion q, uint32_t source = 0);
  void SetLocalPositionAndRotation(Vec3 p, Quaternion q, uint32_t source = 0);
  Vec3 lossyScale() const;

  Vec2 right() const;
  Vec2 up() const;
  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(float zDegrees, bool worldSpace = false);

  // This transform's own map into its parent's space; localToWorld is the parent's
  // localToWorld times this, so a walk down a tree can build each one from its parent's.
  Affine2 localMatrix() const;
  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;
  Vec3 TransformDirection(Vec3 v) const;
  Vec3 InverseTransformDirection(Vec3 v) const;

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // Finds a descendant by name; "a/b" walks a path of names.
  Transform* Find(const std::string& path) const;
  void DetachChildren();

  // Whether this transform or one of its ancestors changed since ClearChanged (or since
  // it was made).
  bool hasChanged() const;
  void ClearChanged();
  // Moves on with every change of this transform's own position, rotation or scale (and
  // its parent): equal stamps mean it is as it was.
  uint64_t changeStamp() const { return changedAt_; }
  // Asks the cache for the change stamp ahead of reading it (see Prefetch).
  void PrefetchChangeStamp() const { Prefetch(&changedAt_); }
  // Asks the cache for what writing a pose reads and writes when nobody listens: the local
  // pose, the parent, the listener counts and the change stamp, which lie after the lines
  // of the component's own fields.
  void PrefetchPose() const {
    auto* first = reinterpret_cast<const char*>(&localPosition_);
    PrefetchSpan(first, static_cast<size_t>(reinterpret_cast<const char*>(&changedAt_ + 1) - first));
  }

  // Changes, to a value it never had before, whenever an object in this subtree (this
  // one included) gains or loses a child, has its children reordered, is activated or
  // deactivated in the hierarchy, or gains or loses a component. What is worked out
  // from the shape of a subtree can be kept until this moves.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // From now on every change of this transform is also counted on it and on each of its
  // ancestors at the time, so whoever keeps many transforms below one object unchanged
  // reads one count of that object instead of each one's stamp. A transform stays watched.
  void Watch() { watched_ = true; }
  // How many changes watched transforms in this subtree (this one included) have had while
  // they were in it, counted round in 32 bits: equal counts a frame apart mean none moved.
  uint32_t watchedChanges() const { return watchedChanges_; }

 private:
  friend class GameObject;
  friend GameObject* CloneTree(const GameObject&, std::unordered_map<InstanceId, Object*>&);
  friend GameObject* CloneAndPlace(const GameObject*, Transform*, const Vec3*, const Quaternion*, bool);
  // Whether this transform's own scale mirrors (one of x and y negative).
  bool OwnMirror() const;
  // The world turn, and whether the map into the world mirrors, in one walk up.
  Quaternion WorldTurn(bool& mirrors) const;
  // The local turn that gives the world turn `world` under `parent` (which may be null).
  static Quaternion LocalTurnFor(const Transform* parent, Quaternion world);
  void Changed(uint32_t what);
  void NotifySubtree(uint32_t what);
  // Parent links go through these two, so the listener counts of the ancestors stay right.
  void Link(Transform* parent);
  void Unlink();
  // `poseDelta` counts the listeners among them that hear the physics write-back.
  void CountListeners(int delta, int poseDelta);
  // Moves hierarchyVersion on this transform and every ancestor.
  void HierarchyChanged();
  // First and after the scale, the two watch fields fill gaps the layout leaves anyway:
  // every game object holds a transform.
  bool watched_ = false;
  Vec3 localPosition_;
  Quaternion localRotation_;
  Vec3 localScale_ = Vec3::one();
  uint32_t watchedChanges_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Components that hear transform changes, on this object and all below it: a
  // notification skips the branches where nobody listens.
  int listenersBelow_ = 0;
  // Those of them that hear a pose written back by the physics step: after each step
  // that write-back reaches every moving body, and hardly anybody listens to it.
  int poseListenersBelow_ = 0;
  uint64_t changedAt_ = 0;
  uint64_t clearedAt_ = 0;
  uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
