#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Tutorial.h"

namespace game {

// Shows each tutorial once per installation, remembered in the preference store under
// the prefix and the tutorial's id. An open tutorial stops time; closing it brings back
// the time scale it found.
class TutorialManager : public engine::Behaviour {
 public:
  static inline TutorialManager* Instance = nullptr;

  bool showStartTutorial = true;
  // By tutorial id; an empty entry is a tutorial the scene does not have.
  std::vector<Tutorial::Ptr> tutorials;
  int startTutorialID = 0;
  Tutorial::Ptr currentTutorial;
  engine::Ref<engine::Image> tutorialImage;
  engine::Ref<engine::GameObject> tutorialWindow;
  // Enabled only while an animated tutorial plays.
  engine::Ref<engine::Animator> tutorialAnimator;
  engine::Ref<engine::GameObject> previousButton;
  engine::Ref<engine::GameObject> nextButton;
  std::string prefsName = "Tutorial#";
  float lastTime = 1.0f;
  int currentPage = 0;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  // Shows the tutorial unless it was shown before, or while another one is open (that
  // one keeps the time scale to come back to; this one opens when next asked).
  void OpenTutorial(int id);
  void StartTutorial();
  void NextPage();
  void PreviousPage();
  void CloseTutorial();
  // Every tutorial opens once more.
  void ResetTutorials();

  bool isOpen() const { return isOpen_; }
  std::string KeyOf(int id) const { return prefsName + std::to_string(id); }

 private:
  void ShowPage(int page);

  bool isOpen_ = false;
};

}  // namespace game
