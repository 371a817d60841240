/*
 * Makes a sprite's pixels transparent where a mask covers them and can put them back. RemoveByMask
 * returns the pixels it cleared, each with its place inside the sprite's rectangle and its old
 * colour, and Restore takes that list to undo the cut. Both edit a copy of the rectangle and write
 * it back whole, so the change lands in the texture itself and not just in one renderer.
 */
#include "game/core/TextureMaskOps.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
engine::RectInt WholePixels(const engine::Sprite& sprite) {
  engine::Rect r = sprite.textureRect();
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

// Needs a non-null sprite, which both callers check beforehand.
bool Readable(const engine::Sprite* sprite) { return sprite->texture() && sprite->texture()->isReadable(); }

// Index of the mask pixel over target pixel (j, i) when the mask is stretched over the target.
size_t MaskIndex(const engine::RectInt& target, const engine::RectInt& mask, int j, int i) {
  // The product is taken in 64 bits so that it cannot overflow int. With a mask 4 wide over a
  // target 10 wide, j = 7 gives 28 / 10 = 2.
  int64_t mx = int64_t{mask.width} * j / target.width;
  int64_t my = int64_t{mask.height} * i / target.height;
  return static_cast<size_t>(my * mask.width + mx);
}
}  // namespace

void TextureMaskOps::RemoveByMask(engine::SpriteRenderer* from, const engine::Sprite* mask,
                                  std::vector<PixelData>& removed) {
  // Emptied at once, so after an early return the caller holds nothing to restore.
  removed.clear();
  if (!from || !from->sprite || !mask) return;
  const engine::Sprite& target = *from->sprite;
  if (!Readable(&target) || !Readable(mask)) {
    engine::Log::Error("Нужно включить Read/Write у текстуры целевого спрайта и у текстуры маски.");
    return;
  }
  engine::RectInt area = WholePixels(target), maskArea = WholePixels(*mask);
  // An empty target would make MaskIndex divide by zero, and an empty mask has no pixel to look
  // up.
  if (area.width < 1 || area.height < 1 || maskArea.width < 1 || maskArea.height < 1) return;
  engine::Texture2D& texture = *target.texture();
  std::vector<engine::Color32> pixels = texture.GetPixels32(area);
  std::vector<engine::Color32> maskPixels = mask->texture()->GetPixels32(maskArea);
  if (pixels.empty() || maskPixels.empty()) return;
  std::vector<PixelData> cut;
  for (int i = 0; i < area.height; ++i) {
    for (int j = 0; j < area.width; ++j) {
      engine::Color32& p = pixels[static_cast<size_t>(i) * area.width + j];
      // Pixels that are already transparent are left out, so the list holds only what this call
      // changed.
      if (maskPixels[MaskIndex(area, maskArea, j, i)].a == 0 || p.a == 0) continue;
      cut.push_back({static_cast<uint16_t>(j), static_cast<uint16_t>(i), p});
      p.a = 0;
    }
  }
  if (cut.empty()) return;
  texture.SetPixels32(area, pixels);
  texture.Apply(false, false);
  removed = std::move(cut);
}

void TextureMaskOps::Restore(engine::SpriteRenderer* from, const std::vector<PixelData>& removed) {
  if (!from || !from->sprite || removed.empty()) return;
  const engine::Sprite& target = *from->sprite;
  if (!Readable(&target)) {
    engine::Log::Error("Нужно включить Read/Write у текстуры целевого спрайта.");
    return;
  }
  engine::RectInt area = WholePixels(target);
  if (area.width < 1 || area.height < 1) return;
  engine::Texture2D& texture = *target.texture();
  std::vector<engine::Color32> pixels = texture.GetPixels32(area);
  if (pixels.empty()) return;
  // Places are checked against the current sprite, which may be smaller than the one that was cut.
  for (const PixelData& d : removed)
    if (d.x < area.width && d.y < area.height) pixels[static_cast<size_t>(d.y) * area.width + d.x] = d.color;
  texture.SetPixels32(area, pixels);
  texture.Apply(false, false);
}

}  // namespace game
