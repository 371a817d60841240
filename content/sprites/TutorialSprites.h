#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace content {

// The pictures of the tutorial pop-ups, 240 x 150 each, painted once per run.
using TutorialPages = std::vector<std::shared_ptr<engine::Sprite>>;
// Spawning from the inventory, the context menu on a double tap, the tool bar.
const TutorialPages& StartTutorialPages();
const TutorialPages& LiquidTutorialPages();   // pouring from one container into another
const TutorialPages& ControlTutorialPages();  // the two joysticks that steer a character
const TutorialPages& SliceTutorialPages();    // a stroke across an object cuts it

// The inline pictures of the statistics page, 32 x 32, registered for text under `key`.
void RegisterStatisticPicture(const std::string& key, int kind);

}  // namespace content
