#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/StoredData.h"

namespace game {

// While on, gives a short pulse once every period (its number parameter, in seconds),
// the first one a period after switching on, and turns its wheel meanwhile.
class RepeaterBehaviour : public engine::Behaviour {
 public:
  engine::Ref<StoredData> storedData;
  std::string storedDataKey;
  engine::Ref<engine::Transform> rotationElement;
  float tickTime = 0.3f;
  engine::AudioClip::Ptr tickSound;
  float rotationDefaultSpeed = 50;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<SignalSource> signalSource;
  bool isActivated = false;
  engine::Coroutine tickCoroutine;
  engine::Ref<engine::AudioSource> audioSource;
  bool beepSoundState = false;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void Update() override;

  void Interact();
  void TurnBeepSound();
  void UpdateBeepSoundState();

 private:
  float Period() const { return parameterBehaviour ? parameterBehaviour->_float : 1.0f; }
  void Toggle();
  engine::Routine Tick();
  engine::Routine EndPulse();
};

}  // namespace game
