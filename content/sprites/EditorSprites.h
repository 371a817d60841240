#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace content {

std::shared_ptr<engine::Sprite> EditorHandleSprite();  // 16 x 16: a white disc with a dark rim, to be tinted
std::shared_ptr<engine::Sprite> EditorPlainSprite();   // 16 x 16 white, 16 pixels per unit
std::shared_ptr<engine::Sprite> EditorArrowSprite();   // 16 x 48: a white shaft with a head, pointing up

}  // namespace content
