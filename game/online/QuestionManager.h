#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

// The workshop's help page: one numbered entry per question, each folding its answer
// open or shut.
class QuestionManager : public engine::Behaviour {
 public:
  struct Question {
    std::string label;
    std::string answer;
  };

  std::vector<Question> questions;
  engine::Ref<engine::Transform> questionsContainer;
  engine::Ref<engine::GameObject> questionPrefab;
  engine::Ref<engine::RectTransform> contentRect;
  engine::Ref<engine::ScrollRect> scrollRect;

  void Awake() override;
  void LoadQuestions();
  void UpdateRect();
  void CheckAndScrollToEnd();
};

}  // namespace game
