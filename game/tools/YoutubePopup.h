#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A popup that slides in from the side a while after the scene starts.
class YoutubePopup : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> popupPanel;
  float animationDuration = 1.0f;
  // Seconds of game time before it slides.
  float delay = 3.0f;
  float horizontalShift = 500.0f;
  engine::Vec2 startScreenPosition;
  engine::Vec2 offScreenPosition;

  void Start() override;
};

}  // namespace game
