#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

// A 1 x 2 unit tile of ground (soil under a strip of grass) for tiled floors two units
// deep; painted once and kept for the run.
std::shared_ptr<engine::Sprite> GroundSprite();
// A 4 x 4 unit tile of the same soil without grass, for the earth under such a floor.
std::shared_ptr<engine::Sprite> SoilSprite();

}  // namespace content
