#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The scene fade every scene change passes through: the overlay covers the screen, then
// the scene loads. Without a fade animation the cover shows for one frame before the
// load, so the change never happens inside the frame that asked for it.
class TransitionLoader : public engine::Behaviour {
 public:
  bool startTransition = true;
  engine::Ref<engine::Animator> transitionAnimator;
  engine::Ref<engine::GameObject> transitionObject;
  int loadSceneID = 0;
  std::string loadSceneName;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void SetTransition(const std::string& triggerName);
  void LoadScene(int id);
  void LoadScene(const std::string& sceneName);
  // The screen is covered: time runs again and the scene loads.
  void CompleteLoad();
  void CloseTransition();

 private:
  engine::Routine CompleteNextFrame();
};

}  // namespace game
