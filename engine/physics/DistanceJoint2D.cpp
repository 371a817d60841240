/*
 * Holds two anchors at a set length through a Box2D distance joint. The length is either measured
 * in Configure, just before Create uses it, or given by SetDistance; later changes go to the live
 * joint through Apply.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void DistanceJoint2D::Configure(b2Body* own, b2Body* other) {
  AnchoredJoint2D::Configure(own, other);
  // Anchors that coincide still give b2_linearSlop, so the length is never zero.
  if (autoConfigureDistance_) distance_ = std::max(b2_linearSlop, (ConnectedWorldAnchor() - WorldAnchor()).magnitude());
}

b2Joint* DistanceJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  FillCommon(def, own, other);
  def.localAnchorA = own->GetLocalPoint(ToB2(WorldAnchor()));
  def.localAnchorB = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  def.length = distance_;
  // With distance 2 a rope gets the range 0 to 2, a rod 2 to 2.
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  def.maxLength = distance_;
  return world.CreateJoint(&def);
}

void DistanceJoint2D::Apply() const {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  j->SetLength(distance_);
  j->SetMaxLength(distance_);
  j->SetMinLength(maxDistanceOnly_ ? 0.0f : distance_);
  // Box2D leaves sleeping bodies where they lie when a length changes: a rope reeled in
  // must pull them.
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

void DistanceJoint2D::SetDistance(float d) {
  if (!NonNegative(d, "distance")) return;
  distance_ = std::max(b2_linearSlop, d);
  // Otherwise the next rebuild would measure again and overwrite this length.
  autoConfigureDistance_ = false;
  Apply();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  Rebuild();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  Apply();
}

}  // namespace engine
