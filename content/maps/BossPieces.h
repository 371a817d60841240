#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content {

// Scene glue of the boss maps.

// A boss's arrival: when its object is first activated it glides down from `rise` above
// where it stands over `seconds`, then `arrived` runs (the scene event that starts the fight).
class BossArrival : public engine::Behaviour {
 public:
  engine::Vec3 rise{0, 6, 0};
  float seconds = 3;
  std::function<void()> arrived;
  void Start() override;
};

// Runs `run` the first time its object becomes active: a scene event bound to a switch that
// the game's own components flip.
class OnFirstActivation : public engine::Behaviour {
 public:
  std::function<void()> run;
  void Start() override {
    if (run) run();
  }
};

// A tap target in the world: a press on its trigger runs `pressed` with the target (the
// pointer reaches it as it reaches a keypad).
engine::GameObject* AddTapTarget(const std::string& name, engine::Vec3 at, float radius,
                                 std::function<void(engine::GameObject&)> pressed);

// An animator whose bool `parameter` switches the `path` child between rest and a pulsing
// scale (a claw closing, a jaw opening) while it is set.
engine::Animator* AddPulseAnimator(engine::GameObject& host, const std::string& parameter, const std::string& path,
                                   float scaleX, float scaleY);

// A looping emitter of soft glowing motes around its object, stopped until played when
// `playing` is false.
engine::ParticleSystem* AddMotes(engine::GameObject& host, const std::string& name, engine::Color color, float rate,
                                 float radius, bool playing);

}  // namespace content
