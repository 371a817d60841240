#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/InputField.h"

namespace game {

// The workshop's search box; its text filters the held works by title or author.
class WorkshopSearch : public engine::Behaviour {
 public:
  engine::Ref<engine::InputField> inputField;
  std::string prevSearch;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void OnSearch();
  // The box's text in lower case, or "" when it is blank (white space only).
  std::string GetInputSearch() const;
  void SetInput(const std::string& text);
  bool CompareSearch(const std::string& input) const;
};

}  // namespace game
