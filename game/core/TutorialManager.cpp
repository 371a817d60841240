/*
 * Opens tutorial windows, turns their pages and marks them as seen. OpenTutorial does all its
 * refusals before it touches the time scale, then picks either the animator or the first picture.
 * The page methods keep currentPage and the two arrow buttons in step, and CloseTutorial hides the
 * window and gives the saved scale back.
 */
#include "game/core/TutorialManager.h"

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

namespace {
constexpr float kStartTutorialDelay = 1.0f;  // s of game time

void SetShown(engine::GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

void TutorialManager::Reflect(engine::ComponentType& t) {
  t.Op("OpenTutorial", &TutorialManager::OpenTutorial);
  t.Op("StartTutorial", &TutorialManager::StartTutorial);
  t.Op("NextPage", &TutorialManager::NextPage);
  t.Op("PreviousPage", &TutorialManager::PreviousPage);
  t.Op("CloseTutorial", &TutorialManager::CloseTutorial);
  t.Op("ResetTutorials", &TutorialManager::ResetTutorials);
}

void TutorialManager::Awake() {
  Instance = this;
  // The method is named by the same string that Reflect registers.
  if (showStartTutorial) Invoke("StartTutorial", kStartTutorialDelay);
}

void TutorialManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TutorialManager::StartTutorial() { OpenTutorial(startTutorialID); }

void TutorialManager::OpenTutorial(int id) {
  // The range is tested before the cast and the lookup, since a negative id cast to size_t would
  // become a huge index.
  bool known = id >= 0 && id < static_cast<int>(tutorials.size()) && tutorials[static_cast<size_t>(id)];
  if (!known) {
    engine::Log::Error("Tutorial #" + std::to_string(id) + " is missing");
    return;
  }
  // A second tutorial would take the stopped time as the scale to return to and leave
  // the game paused after both are closed.
  if (isOpen_) return;
  // Switched off before either kind of tutorial is shown; only the animated branch turns it on
  // again.
  if (tutorialAnimator) tutorialAnimator->SetEnabled(false);
  std::string key = KeyOf(id);
  if (engine::Prefs::HasKey(key)) return;

  // Must be read before time is stopped: opened at 0.2, the tutorial closes back to 0.2.
  lastTime = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  currentTutorial = tutorials[static_cast<size_t>(id)];
  if (currentTutorial->isAnimated) {
    if (tutorialAnimator) {
      tutorialAnimator->SetEnabled(true);
      tutorialAnimator->SetTrigger(currentTutorial->animationTrigger);
    }
  } else {
    ShowPage(0);
  }
  currentPage = 0;
  if (currentTutorial->images.size() > 1) SetShown(nextButton.get(), true);
  SetShown(tutorialWindow.get(), true);
  isOpen_ = true;
  // Marked as seen on opening, so a tutorial that is never closed still counts as shown.
  engine::Prefs::SetInt(key, 1);
}

void TutorialManager::ShowPage(int page) {
  if (!tutorialImage || !currentTutorial) return;
  const auto& pages = currentTutorial->images;
  // A page outside the list clears the picture, which also covers a tutorial without images.
  tutorialImage->sprite = page >= 0 && page < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(page)] : nullptr;
}

void TutorialManager::NextPage() {
  if (!currentTutorial) return;
  // Three images give a last index of 2, so the second step hides the next button. No images give
  // -1, and the method returns at once.
  int last = static_cast<int>(currentTutorial->images.size()) - 1;
  if (currentPage >= last) return;
  ShowPage(++currentPage);
  SetShown(previousButton.get(), true);
  if (currentPage == last) SetShown(nextButton.get(), false);
}

void TutorialManager::PreviousPage() {
  if (!currentTutorial || currentPage <= 0) return;
  ShowPage(--currentPage);
  if (currentPage == 0) SetShown(previousButton.get(), false);
  SetShown(nextButton.get(), true);
}

void TutorialManager::CloseTutorial() {
  SetShown(tutorialWindow.get(), false);
  engine::Time::SetTimeScale(lastTime);
  isOpen_ = false;
  SetShown(previousButton.get(), false);
  SetShown(nextButton.get(), false);
}

void TutorialManager::ResetTutorials() {
  // Keys are rebuilt from the list's indices, such as Tutorial#3 for index 3 with the default
  // prefix; other preferences are left alone.
  for (int i = 0; i < static_cast<int>(tutorials.size()); ++i)
    if (engine::Prefs::HasKey(KeyOf(i))) engine::Prefs::DeleteKey(KeyOf(i));
}

}  // namespace game
