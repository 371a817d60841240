#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

// A joint with an anchor on its own body and one on the connected body (or in the world).
// Anchors are in the local space of each object, scale included.
class AnchoredJoint2D : public Joint2D {
 public:
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 a);
  // Auto-configured joints measure it when the joint is made, so the two anchors meet.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  // Where the two anchors are in the world now.
  Vec2 WorldAnchor() const;
  Vec2 ConnectedWorldAnchor() const;

 protected:
  void Configure(b2Body* own, b2Body* other) override;
  bool AnchorsFinite() const override { return WorldAnchor().IsFinite() && ConnectedWorldAnchor().IsFinite(); }

 private:
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
};

}  // namespace engine
