#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

// The catalogue props' pictures, painted in code on first use and kept for the run. All
// are readable (their outlines become colliders) and drawn at kPropPixelsPerUnit.
inline constexpr float kPropPixelsPerUnit = 32.0f;

std::shared_ptr<engine::Sprite> WoodenCrateSprite();  // 32 x 32
std::shared_ptr<engine::Sprite> MetalBarrelSprite();  // 24 x 36, rounded rims
std::shared_ptr<engine::Sprite> RustyBarrelSprite();  // the barrel with rust blotches
std::shared_ptr<engine::Sprite> BrickSprite();        // 24 x 12
std::shared_ptr<engine::Sprite> GlassPaneSprite();    // 8 x 40, translucent
std::shared_ptr<engine::Sprite> LampSprite();         // 16 x 26: a base with a bulb
std::shared_ptr<engine::Sprite> LampBulbSprite();     // the bulb alone, white, to be tinted
std::shared_ptr<engine::Sprite> LampGlowSprite();     // a soft disc, 64 x 64

}  // namespace content
