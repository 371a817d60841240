#include "game/bosses/LavaValve.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/items/devices/WaterBehaviour.h"

namespace game {

namespace Tweens = engine::Tweens;

void LavaValve::Reflect(engine::ComponentType& t) { t.Op("Interact", &LavaValve::Interact); }

void LavaValve::Awake() {
  if (engine::GameObject* lava = lavaObject.get()) {
    engine::Vec3 p = lava->transform()->position();
    lavaStartPos = {p.x, p.y};
    lava->SetActive(false);
  }
}

void LavaValve::Interact() {
  if (isCooldown) return;
  StartCoroutine(Cooldown());
  bool wasOpen = isActivated;
  isActivated = !isActivated;
  if (wasOpen) CloseValve();
  else OpenValve();
  // Pitch 0 keeps the source's own pitch.
  AudioManager::SpawnSource(transform()->position(), interactSound, 0, 1, 1);
}

engine::Routine LavaValve::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(kCooldown);
  isCooldown = false;
}

void LavaValve::TurnScaling() {
  if (waterBehaviour) waterBehaviour->TurnScaling();
}

// The pool's rise is a switch that flips: it is flipped only when it must change, so a
// valve shut before the rise began does not start it.
void LavaValve::SetRising(bool value) {
  if (lavaRising == value) return;
  lavaRising = value;
  TurnScaling();
}

// Each turn of the valve outdates the steps the turn before it left pending: a stream
// shown, a rise started or a drained stream put away after the valve has turned again.
bool LavaValve::IsCurrentTurn(const engine::Ref<LavaValve>& self, int turn) { return self && self->valveTurn == turn; }

void LavaValve::OpenValve() {
  if (animator) animator->applyRootMotion = false;
  engine::Ref<LavaValve> self = this;
  int turn = ++valveTurn;
  Tweens::Rotate(transform(), openAngle, kTurnSeconds).OnComplete([self, turn] {
    if (!IsCurrentTurn(self, turn)) return;
    if (self->lavaObject) self->lavaObject->SetActive(true);
    self->SetAlert(true);
    Tweens::DelayedCall(
        self->lavaFallDuration,
        [self, turn] {
          if (IsCurrentTurn(self, turn)) self->SetRising(true);
        },
        false, self.get());
  });
}

void LavaValve::CloseValve() {
  if (animator) animator->applyRootMotion = true;
  Tweens::Rotate(transform(), 0, kTurnSeconds);
  engine::Ref<LavaValve> self = this;
  int turn = ++valveTurn;
  Tweens::DelayedCall(
      2.25f,
      [self, turn] {
        if (!IsCurrentTurn(self, turn)) return;
        self->SetAlert(false);
        self->SetRising(false);
      },
      false, this);
  engine::GameObject* lava = lavaObject.get();
  if (!lava) return;
  engine::Ref<engine::GameObject> lavaRef = lava;
  engine::Vec3 p = lava->transform()->position();
  Tweens::Move(lava->transform(), {p.x, lavaDownPosY, p.z}, 5.0f).OnComplete([self, lavaRef, turn] {
    if (!IsCurrentTurn(self, turn) || !lavaRef) return;
    lavaRef->SetActive(false);
    lavaRef->transform()->SetPosition({self->lavaStartPos.x, self->lavaStartPos.y, 0});
  });
}

void LavaValve::SetAlert(bool value) {
  for (auto& alert : alertAnimators)
    if (alert) alert->SetBool(alertString, value);
  if (value) AudioManager::PlayOnManager(alarmSound);
}

}  // namespace game
