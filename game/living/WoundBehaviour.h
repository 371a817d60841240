#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Texture2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// Paints wounds into a body part's texture. So far the link to its physical object and
// the painted pixels that saved scenes carry.
class WoundBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  std::shared_ptr<engine::Texture2D> woundedTexture;
  std::vector<engine::Vec2Int> paintedPixels;

  void PaintPixel(engine::Vec2Int pixel, engine::Color color) {
    if (woundedTexture) woundedTexture->SetPixel(pixel.x, pixel.y, color);
  }
  // Once per pixel; pixels outside the texture are not painted and not kept.
  void AddPaintedPixel(engine::Vec2Int pixel) {
    if (!woundedTexture || pixel.x < 0 || pixel.y < 0 || pixel.x >= woundedTexture->width() ||
        pixel.y >= woundedTexture->height())
      return;
    for (engine::Vec2Int p : paintedPixels)
      if (p.x == pixel.x && p.y == pixel.y) return;
    paintedPixels.push_back(pixel);
  }

  // Fresh editable skin textures and the sprite over them, for a piece of a broken part;
  // they come with the wound painting.
  void CreateTextures() {}
  void CreateSprite() {}
};

}  // namespace game
