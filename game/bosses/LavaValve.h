#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

class WaterBehaviour;

// A valve that floods a pit with lava: opening turns it, shows the falling stream, sounds
// the alarm and then raises the pool; closing turns it back, stops the rise and drains
// the stream away.
class LavaValve : public engine::Behaviour {
 public:
  static constexpr float kCooldown = 5;
  static constexpr float kTurnSeconds = 2.5f;

  engine::Ref<WaterBehaviour> waterBehaviour;
  engine::Ref<engine::GameObject> lavaObject;
  engine::Ref<engine::Animator> animator;
  float openAngle = 90;
  float lavaDownPosY = 0;
  float lavaFallDuration = 6;
  engine::AudioClip::Ptr interactSound, alarmSound;
  std::vector<engine::Ref<engine::Animator>> alertAnimators;
  std::string alertString = "Alert";
  bool isCooldown = false;
  bool isActivated = false;
  engine::Vec2 lavaStartPos;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void OpenValve();
  void CloseValve();
  void SetAlert(bool value);

  void Awake() override;

 private:
  engine::Routine Cooldown();
  void TurnScaling();
  void SetRising(bool value);
  static bool IsCurrentTurn(const engine::Ref<LavaValve>& self, int turn);
  // The pool is rising on this valve's word.
  bool lavaRising = false;
  // Counts the valve's turns; pending steps of an earlier turn do nothing.
  int valveTurn = 0;
};

}  // namespace game
