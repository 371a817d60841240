#pragma once
#include <functional>
#include <type_traits>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

// The tween service's entry points. Every tween may name a target object: when that
// object is destroyed the tween is dropped without calling its callbacks, and
// Kill/IsTweening find tweens by it (a game object also finds the tweens of its
// components). The default ease is OutQuad.
namespace Tweens {

// Calls fn once after `seconds` of game time, or of real time (running while paused).
TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false, Object* target = nullptr);

// The general tween: `begin` runs when the tween starts and returns the function that
// applies an eased progress. Helpers for other components build on this.
TweenHandle Custom(float duration, Object* target, Tween::Begin begin);

// Tweens any value with + - and * float (float, Vec2, Vec3, Color) from what getter
// reads at the start to endValue, writing through setter. Back eases overshoot.
template <typename T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
               T endValue, float duration, Object* target = nullptr) {
  return Custom(duration, target, [getter = std::move(getter), setter = std::move(setter), endValue]() {
    T start = getter();
    return std::function<void(float)>([setter, start, endValue](float t) { setter(start + (endValue - start) * t); });
  });
}

// Transform tweens, targeted at the transform. Rotations turn about z by the shorter way.
TweenHandle Move(Transform* transform, Vec3 end, float duration);
TweenHandle MoveLocal(Transform* transform, Vec3 end, float duration);
TweenHandle Scale(Transform* transform, Vec3 end, float duration);
TweenHandle Scale(Transform* transform, float end, float duration);
TweenHandle Rotate(Transform* transform, float zDegrees, float duration);
TweenHandle RotateLocal(Transform* transform, float zDegrees, float duration);

// Stops every tween on target; with `complete` each first jumps to its end and calls
// OnComplete. Returns how many were stopped.
int Kill(Object* target, bool complete = false);
bool IsTweening(Object* target);
void KillAll(bool complete = false);

}  // namespace Tweens

}  // namespace engine
