#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The game scene's announcement of the next interstitial advertisement: an icon that
// warms from white to red as the spawn target nears, then the 3-2-1 countdown.
class WarningText : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::GameObject> _adIconObject;
  engine::Ref<engine::Image> _adIconImage;
  engine::Color _iconColorFar{1, 1, 1, 1};
  engine::Color _iconColorMid{1, 0.92156863f, 0.015686275f, 1};
  engine::Color _iconColorClose{1, 0, 0, 1};

  void Start() override;

  void UpdateWarning(int difference);
  void ShowCountdownNumber(int number);
  void Hide();
};

}  // namespace game
