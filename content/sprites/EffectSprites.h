#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

// The picture of a burned-out prop: the sprite darkened to soot with embers of its grain
// showing, same size, pivot and scale. Kept per source sprite for the run; null for a
// sprite without readable pixels.
std::shared_ptr<engine::Sprite> CharredSprite(const std::shared_ptr<engine::Sprite>& sprite);

}  // namespace content
