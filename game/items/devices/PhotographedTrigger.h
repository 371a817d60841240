/*
 * Declares the conditions a photo must meet, the event it fires and the subscription that OnEnable
 * and OnDisable manage.
 */
#pragma once
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/render/Camera.h"

namespace game {

// A prop that reacts when a photo-mode photo shows it well enough.
class PhotographedTrigger : public engine::Behaviour {
 public:
  using OnPhotographed = engine::BoundEvent;

  bool requireFullyInFrame = false;
  // A share of the frame's area from 0 to 1; zero or less turns this test off.
  float minFrameCoverage = 0;
  bool triggerOnce = false;
  OnPhotographed onPhotographed;
  // Set by each accepted photo, but it blocks later ones only with triggerOnce.
  bool hasFired = false;

  PhotographedTrigger() = default;
  PhotographedTrigger(const PhotographedTrigger& other);
  PhotographedTrigger& operator=(const PhotographedTrigger& other);

  bool HasFired() const { return hasFired; }

  void OnEnable() override;
  void OnDisable() override;

  void OnPhotoCaptured(engine::Camera* camera);
  bool IsInFrame(const engine::Camera& camera) const;
  engine::Bounds WorldBounds() const;

 private:
  // Zero means not subscribed.
  engine::ListenerId listener_ = 0;
};

}  // namespace game
