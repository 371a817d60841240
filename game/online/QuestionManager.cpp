/*
 * Builds a list of questions from one template and folds each answer open or shut on a tap.
 * QuestionManager clones the template for each question, fills the clone and only then activates
 * it; QuestionBehaviour binds its button and starts folded. A tap runs TurnAnswer, which switches
 * the answer, swaps the arrows, rebuilds the layout and, for the last question, asks the manager
 * to scroll down.
 */
#include "game/online/QuestionManager.h"

#include "engine/object/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/online/QuestionBehaviour.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopTween.h"

namespace game {

void QuestionManager::Awake() {
  if (questionPrefab) questionPrefab->SetActive(false);
  LoadQuestions();
}

void QuestionManager::LoadQuestions() {
  if (!questionPrefab || !questionsContainer) return;
  for (size_t i = 0; i < questions.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(questionPrefab.get(), questionsContainer.get());
    if (auto* entry = go->GetComponent<QuestionBehaviour>()) {
      entry->questionManager = this;
      // Numbering starts at 1, so index 0 gives "1. " before the label.
      if (entry->questionText) entry->questionText->text = std::to_string(i + 1) + ". " + questions[i].label;
      if (entry->answerText) entry->answerText->text = questions[i].answer;
      entry->isLastQuestion = i + 1 == questions.size();
    }
    go->SetActive(true);
  }
  UpdateRect();
}

void QuestionManager::UpdateRect() {
  if (contentRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect.get());
}

void QuestionManager::CheckAndScrollToEnd() {
  engine::Ref<QuestionManager> self = this;
  WorkshopTween::Delay(0.05f, [self] {
    // The manager or its rects may be gone when the delay ends, so they are tested here and not
    // before the wait.
    if (!self || !self->scrollRect || !self->contentRect) return;
    engine::RectTransform* viewport =
        self->scrollRect->viewport ? self->scrollRect->viewport.get()
                                   : self->scrollRect->gameObject()->GetComponent<engine::RectTransform>();
    // Position 0 is the bottom of the scroll range. Content that fits the viewport is not moved.
    if (viewport && self->contentRect->rect().height > viewport->rect().height)
      self->scrollRect->SetVerticalNormalizedPosition(0.0f);
  }, gameObject());
}

void QuestionBehaviour::Reflect(engine::ComponentType& t) { t.Op("TurnAnswer", &QuestionBehaviour::TurnAnswer); }

void QuestionBehaviour::Awake() {
  engine::Ref<QuestionBehaviour> self = this;
  if (button) button->onClick += [self] {
    if (self) self->TurnAnswer();
  };
  if (answerText) answerText->gameObject()->SetActive(false);
  if (upArrow) upArrow->gameObject()->SetActive(false);
  if (downArrow) {
    downArrow->gameObject()->SetActive(true);
    downArrow->alpha = 1.0f;
  }
}

void QuestionBehaviour::TurnAnswer() {
  if (answerText) answerText->gameObject()->SetActive(!answerText->gameObject()->activeSelf());
  if (WorkshopManager::Instance) WorkshopManager::Instance->PlayClickSound();
  if (downArrow && upArrow) {
    // Stops fades left from an earlier tap before new ones start on the same groups.
    engine::Tweens::Kill(downArrow.get());
    engine::Tweens::Kill(upArrow.get());
    bool downShown = downArrow->gameObject()->activeSelf();
    engine::Ref<engine::CanvasGroup> from = downShown ? downArrow : upArrow;
    engine::Ref<engine::CanvasGroup> to = downShown ? upArrow : downArrow;
    // The fades run in sequence: the second starts when the first ends, 0.2 seconds in all. Either
    // arrow may be destroyed meanwhile, hence the checks.
    WorkshopTween::Fade(from.get(), 0.0f, 0.1f, [from, to] {
      if (from) from->gameObject()->SetActive(false);
      if (!to) return;
      to->alpha = 0.0f;
      to->gameObject()->SetActive(true);
      WorkshopTween::Fade(to.get(), 1.0f, 0.1f);
    });
  }
  // The answer was already switched above, so these rebuilds measure the entry's new height.
  for (auto& fitter : contentSizeFitters)
    if (fitter) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(fitter.get());
  if (isLastQuestion && questionManager) questionManager->CheckAndScrollToEnd();
}

}  // namespace game
