/*
 * Stores a joint's two anchors in local space and turns them into world points on request. Setters
 * end in Rebuild, while Configure measures the connected anchor from this object's own one.
 */
#include "engine/physics/AnchoredJoint2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void AnchoredJoint2D::SetAnchor(Vec2 a) {
  if (!Finite(a, "anchor")) return;
  anchor_ = a;
  Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(Vec2 a) {
  if (!Finite(a, "connectedAnchor")) return;
  connectedAnchor_ = a;
  // Otherwise Configure would overwrite the given anchor.
  autoConfigure_ = false;
  Rebuild();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigure_ = value;
  Rebuild();
}

Vec2 AnchoredJoint2D::WorldAnchor() const { return transform()->TransformPoint(anchor_); }

Vec2 AnchoredJoint2D::ConnectedWorldAnchor() const {
  Rigidbody2D* rb = connectedBody();
  return rb ? Vec2(rb->transform()->TransformPoint(connectedAnchor_)) : connectedAnchor_;
}

void AnchoredJoint2D::Configure(b2Body* own, b2Body* other) {
  if (!autoConfigure_) return;
  Vec2 world = WorldAnchor();
  Rigidbody2D* rb = connectedBody();
  // With no connected body the anchor is a world point.
  connectedAnchor_ = rb ? Vec2(rb->transform()->InverseTransformPoint(world)) : world;
}

}  // namespace engine
