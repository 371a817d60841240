/*
 * Holds two anchors at a set distance with a Box2D distance joint, springy or rigid depending on
 * the frequency. Fill derives the length, range and stiffness for both Create and Apply, so a new
 * joint and a live update start from the same numbers.
 */
#include "engine/physics/SpringJoint2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void SpringJoint2D::Configure(b2Body* own, b2Body* other) {
  AnchoredJoint2D::Configure(own, other);
  // The floor keeps coincident anchors from giving a zero length.
  if (autoConfigureDistance_) distance_ = std::max(b2_linearSlop, (ConnectedWorldAnchor() - WorldAnchor()).magnitude());
}

void SpringJoint2D::Fill(b2DistanceJointDef& def, b2Body* a, b2Body* b) const {
  def.length = distance_;
  if (frequency_ > 0.0f) {
    def.minLength = 0.0f;
    def.maxLength = b2_maxFloat;
    // Stiffness and damping depend on both bodies' masses, so the same frequency gives different
    // values for heavier bodies.
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
  } else {
    // At frequency 0 equal minimum and maximum lengths ask for a rigid rod.
    def.minLength = def.maxLength = distance_;
    def.stiffness = def.damping = 0.0f;
  }
}

b2Joint* SpringJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  FillCommon(def, own, other);
  def.localAnchorA = own->GetLocalPoint(ToB2(WorldAnchor()));
  def.localAnchorB = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  Fill(def, own, other);
  return world.CreateJoint(&def);
}

void SpringJoint2D::Apply() const {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  // A scratch definition that only carries Fill's results to the setters.
  b2DistanceJointDef def;
  Fill(def, j->GetBodyA(), j->GetBodyB());
  j->SetLength(def.length);
  j->SetMinLength(def.minLength);
  j->SetMaxLength(def.maxLength);
  j->SetStiffness(def.stiffness);
  j->SetDamping(def.damping);
}

void SpringJoint2D::SetDistance(float d) {
  if (!NonNegative(d, "distance")) return;
  distance_ = std::max(b2_linearSlop, d);
  // Otherwise the next Configure would measure the anchors and overwrite this distance.
  autoConfigureDistance_ = false;
  Apply();
}

void SpringJoint2D::SetAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  Rebuild();
}

void SpringJoint2D::SetFrequency(float hz) {
  if (!NonNegative(hz, "frequency")) return;
  frequency_ = hz;
  Apply();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  if (!Finite(ratio, "dampingRatio")) return;
  dampingRatio_ = std::max(0.0f, ratio);
  Apply();
}

}  // namespace engine
