#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class QuestionManager;

// One question of the help page; a tap folds its answer open or shut and turns the arrow.
class QuestionBehaviour : public engine::Behaviour {
 public:
  engine::Ref<QuestionManager> questionManager;
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> answerText;
  engine::Ref<engine::CanvasGroup> downArrow;
  engine::Ref<engine::CanvasGroup> upArrow;
  std::vector<engine::Ref<engine::RectTransform>> contentSizeFitters;
  bool isLastQuestion = false;
  // The entry's press area; each copy binds its own to TurnAnswer when it wakes.
  engine::Ref<engine::Button> button;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void TurnAnswer();
};

}  // namespace game
