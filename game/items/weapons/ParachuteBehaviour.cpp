/*
 * Opens a canopy when the body falls fast enough and closes it again after a slow fall or a set
 * time. Update watches the vertical speed and calls Open or Close, which can also be invoked as
 * operations. Braking and canopy are animated by separate tweens: the umbrella's intensity under
 * this component, the canopy's scale under its own object. Each change of state has to stop the
 * tweens of the one before.
 */
#include "game/items/weapons/ParachuteBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/items/weapons/UmbrellaBehaviour.h"

namespace game {

void ParachuteBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Open", &ParachuteBehaviour::Open);
  t.Op("Close", &ParachuteBehaviour::Close);
  t.Op("CloseImmediate", &ParachuteBehaviour::CloseImmediate);
}

void ParachuteBehaviour::Awake() {
  if (!rb) rb = GetComponentInParent<engine::Rigidbody2D>();
  // Must be read before CloseImmediate sets the scale to 0, or Open would grow the canopy to
  // nothing.
  if (parachuteObject) canopyScale_ = parachuteObject->transform()->localScale();
  CloseImmediate();
}

void ParachuteBehaviour::CloseImmediate() {
  _isOpen = false;
  engine::Tweens::Kill(this);
  if (parachuteObject) {
    engine::Tweens::Kill(parachuteObject.get());
    parachuteObject->transform()->SetLocalScale({0, 0, 0});
    parachuteObject->SetActive(false);
  }
  if (umbrella) {
    umbrella->SetIntensity(0);
    umbrella->SetEnabled(false);
  }
}

void ParachuteBehaviour::Update() {
  if (!rb) return;
  float vy = rb->velocity().y;
  if (!_isOpen) {
    // Falling makes vy negative: with an openFallSpeed of 10, a vy of -12 opens the canopy, while
    // a fast rise does not.
    if (-vy >= openFallSpeed) Open();
    return;
  }
  float since = engine::Time::time() - _openedAt;
  // Checked ahead of closeDelay, so a short autoCloseDuration wins; 0 or less turns it off.
  if (autoCloseDuration > 0 && since >= autoCloseDuration) {
    Close();
    return;
  }
  // Gives the canopy time after opening, during which slow falling is not counted.
  if (since < closeDelay) return;
  // Only an unbroken slow fall counts. With a closeFallSpeed of 2, a vy of -1 adds time, while -3
  // or +1 starts the count over.
  if (vy <= 0 && -vy <= closeFallSpeed) _slowTimer += engine::Time::deltaTime();
  else _slowTimer = 0;
  if (_slowTimer >= slowDuration) Close();
}

void ParachuteBehaviour::Open() {
  if (_isOpen) return;
  _isOpen = true;
  _openedAt = engine::Time::time();
  _slowTimer = 0;
  if (umbrella) {
    umbrella->SetEnabled(true);
    umbrella->SetIntensity(0);
    // The lambdas hold their own Ref and test it on each call, since the umbrella may be gone
    // before the tween ends.
    engine::Ref<UmbrellaBehaviour> target = umbrella;
    engine::Tweens::To<float>([target] { return target ? target->_intensity : 0.0f; },
                              [target](float t) {
                                if (target) target->SetIntensity(t);
                              },
                              1.0f, openTweenDuration, this)
        .SetEase(openEase);
  }
  if (!parachuteObject) return;
  engine::Transform* canopy = parachuteObject->transform();
  parachuteObject->SetActive(true);
  canopy->SetLocalScale({0, 0, 0});
  // A shrink left over from Close would end by switching the canopy and the umbrella off, so it
  // has to go before the new tween starts.
  engine::Tweens::Kill(parachuteObject.get());
  engine::Tweens::Scale(canopy, canopyScale_, openTweenDuration).SetEase(openEase);
  // Placed once per opening; Update does not move it afterwards.
  if (deployPoint) canopy->SetPosition(deployPoint->position());
}

void ParachuteBehaviour::Close() {
  if (!_isOpen) return;
  _isOpen = false;
  // An opening still under way must not raise the braking again.
  engine::Tweens::Kill(this);
  // Braking stops at once, though the umbrella stays enabled until the canopy has shrunk.
  if (umbrella) umbrella->SetIntensity(0);
  if (!parachuteObject) return;
  engine::Ref<engine::GameObject> canopy = parachuteObject;
  engine::Ref<UmbrellaBehaviour> brake = umbrella;
  engine::Tweens::Kill(canopy.get());
  engine::Tweens::Scale(canopy->transform(), engine::Vec3{0, 0, 0}, closeTweenDuration)
      .SetEase(closeEase)
      .OnComplete([canopy, brake] {
        if (canopy) canopy->SetActive(false);
        if (brake) brake->SetEnabled(false);
      });
}

}  // namespace game
