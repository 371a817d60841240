#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

// The pictures of the player's tools in the world, painted once per run.
std::shared_ptr<engine::Sprite> PinSprite();             // 8 x 8: a steel nail head
std::shared_ptr<engine::Sprite> UnbreakablePinSprite();  // 8 x 8: a brass one
std::shared_ptr<engine::Sprite> RemovalHandleSprite();   // 16 x 16: a red disc with a cross

}  // namespace content
