#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// Shows each tutorial window once per installation; an open tutorial stops time.
class TutorialManager : public engine::Behaviour {
 public:
  static inline TutorialManager* Instance = nullptr;

  // The preference key of tutorial n is this prefix followed by n.
  std::string prefix = "Tutorial_";
  // Tutorial windows by id.
  std::vector<engine::Ref<engine::GameObject>> tutorials;
  // The time scale before the open tutorial stopped time.
  float savedTimeScale = 1.0f;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void OpenTutorial(int id);
};

}  // namespace game
