#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"

namespace game {

class UIGameButtonBehaviour;

// One page of on-screen game buttons: a grid of buttons under `content`, and the
// buttons dragged off that grid, which stay tied to the page.
class UIButtonsContent : public engine::Behaviour {
 public:
  // Shown only on the pages of a loaded save.
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Transform> content;
  bool isButtonsFromSave = false;
  std::vector<engine::Ref<UIGameButtonBehaviour>> dockedButtons;

  // Buttons in the grid; one that is being destroyed no longer holds a slot.
  int GridButtonCount() const;
};

}  // namespace game
