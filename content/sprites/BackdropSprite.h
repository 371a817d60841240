#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

// An 8 x 4 unit tile of far hills under a clear sky, seamless left to right, for a tiled
// backdrop behind the sandbox; painted once and kept for the run.
std::shared_ptr<engine::Sprite> BackdropSprite();

}  // namespace content
