/*
 * Declares a list row that shows a message's heading and passes clicks to an action supplied by
 * its owner, so the row needs no knowledge of the page it opens.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LoreComputerMessageSO.h"

namespace game {

// One row of the lore computer's list: the message's date and title.
class LoreComputerMessageView : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  // RestoreColor writes this value; it is not read from the image, so a differently tinted prefab
  // needs it set to match.
  engine::Color defaultColor = engine::Color::white();

  static std::string BuildTitle(const LoreComputerMessageSO& message);

  void Setup(const LoreComputerMessageSO& message, std::function<void()> action);
  void SetClickedColor(engine::Color color);
  void RestoreColor();
};

}  // namespace game
