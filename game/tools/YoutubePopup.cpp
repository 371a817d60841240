/*
 * Slides the panel sideways from its starting place after a delay, overshooting a little before it
 * settles; without a panel nothing happens.
 */
#include "game/tools/YoutubePopup.h"

#include "engine/tween/Tweens.h"

namespace game {

void YoutubePopup::Start() {
  if (!popupPanel) return;
  startScreenPosition = popupPanel->anchoredPosition();
  engine::Ref<engine::RectTransform> panel = popupPanel;
  // From x = -300, the default shift ends at 200.
  engine::Vec2 end{startScreenPosition.x + horizontalShift, startScreenPosition.y};
  engine::Tweens::To<engine::Vec2>(
      [panel] { return panel ? panel->anchoredPosition() : engine::Vec2{}; },
      [panel](engine::Vec2 v) {
        if (panel) panel->SetAnchoredPosition(v);
      },
      end, animationDuration, popupPanel.get())
      .SetDelay(delay)
      .SetEase(engine::EaseType::OutBack);
}

}  // namespace game
