/*
 * Builds tweens out of small closures and hands them to the tween service. Each factory ends in
 * Custom, which registers the tween at once; settings chained on the returned handle still apply
 * because the tween reads them later. The transform helpers capture a Ref and also name the
 * transform as target. The tween checks that target before running the closures, which is why they
 * dereference the Ref without a test.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/base/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenService.h"

namespace engine {
namespace Tweens {

namespace {
TweenHandle Rotation(Transform* transform, float zDegrees, float duration, bool local) {
  // A null transform gives an empty handle, so chained setters do nothing.
  if (!transform) return {};
  Ref<Transform> ref(transform);
  return Custom(duration, transform, [ref, zDegrees, local] {
    Transform* t = ref.get();
    Vec3 e = local ? t->localEulerAngles() : t->eulerAngles();
    // The end angle is rebuilt from the signed shortest difference: from 350 to 10 that is +20, so
    // endZ is 370 and the turn goes forward by 20 instead of back by 340.
    float endZ = e.z + Mathf::DeltaAngle(e.z, zDegrees);
    return std::function<void(float)>([ref, e, endZ, local](float k) {
      // Unclamped so that back eases can swing past the end; x and y keep the angles read at the
      // start.
      Vec3 now{e.x, e.y, Mathf::LerpUnclamped(e.z, endZ, k)};
      if (local) ref->SetLocalEulerAngles(now);
      else ref->SetEulerAngles(now);
    });
  });
}
}  // namespace

TweenHandle Custom(float duration, Object* target, Tween::Begin begin) {
  auto tween = std::make_shared<Tween>(duration, target, std::move(begin));
  // The service and the handle share ownership, so the tween runs on even if the caller discards
  // the handle.
  TweenService::Get().Add(tween);
  return TweenHandle(tween);
}

TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime, Object* target) {
  // With no begin function there is nothing to apply, and the tween merely counts time until
  // onComplete. Even at 0 seconds, fn waits for the service's next advance of the tween and is not
  // called from here.
  return Custom(seconds, target, nullptr)
      .OnComplete(std::move(fn))
      .SetUpdate(realTime ? UpdateKind::Unscaled : UpdateKind::Normal);
}

TweenHandle Move(Transform* transform, Vec3 end, float duration) {
  if (!transform) return {};
  Ref<Transform> ref(transform);
  return To<Vec3>([ref] { return ref->position(); }, [ref](Vec3 p) { ref->SetPosition(p); }, end, duration, transform);
}

TweenHandle MoveLocal(Transform* transform, Vec3 end, float duration) {
  if (!transform) return {};
  Ref<Transform> ref(transform);
  return To<Vec3>([ref] { return ref->localPosition(); }, [ref](Vec3 p) { ref->SetLocalPosition(p); }, end, duration,
                  transform);
}

TweenHandle Scale(Transform* transform, Vec3 end, float duration) {
  if (!transform) return {};
  Ref<Transform> ref(transform);
  return To<Vec3>([ref] { return ref->localScale(); }, [ref](Vec3 s) { ref->SetLocalScale(s); }, end, duration,
                  transform);
}

TweenHandle Scale(Transform* transform, float end, float duration) {
  // The same factor goes to z as well, so a flat object's z scale changes too.
  return Scale(transform, Vec3{end, end, end}, duration);
}

TweenHandle Rotate(Transform* transform, float zDegrees, float duration) {
  return Rotation(transform, zDegrees, duration, false);
}

TweenHandle RotateLocal(Transform* transform, float zDegrees, float duration) {
  return Rotation(transform, zDegrees, duration, true);
}

int Kill(Object* target, bool complete) { return TweenService::Get().Kill(target, complete); }
bool IsTweening(Object* target) { return TweenService::Get().IsTweening(target); }
void KillAll(bool complete) { TweenService::Get().KillAll(complete); }

}  // namespace Tweens
}  // namespace engine
