#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The in-game pause and slow motion. So far the pause switch and the flag that other
// services read.
class TimeManager : public engine::Behaviour {
 public:
  static inline TimeManager* Instance = nullptr;
  // True while the player has stopped time.
  static inline bool isPaused = false;

  static void Reflect(engine::ComponentType& t);

  // Stops time, or starts it again when it is stopped. A drag in progress ends first:
  // a drag on a joint cannot go on without physics, nor a carried one with it.
  void ChangeTime();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Resume();
};

}  // namespace game
