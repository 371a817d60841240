/*
 * Keeps one tiled sprite covering the camera's view. Start reads the tile size from the sprite and
 * stores where the sprite and the camera began; after that LateUpdate resizes the sprite and
 * places it at a parallax offset from those two points. A tile size of 0, left when Start found no
 * sprite, stops both later steps.
 */
#include "game/tools/InfiniteTiledBackground.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/tools/InfiniteFloor.h"

namespace game {

void InfiniteTiledBackground::Start() {
  sr = GetComponent<engine::SpriteRenderer>();
  cam = SceneCamera();
  if (sr && sr->drawMode != engine::SpriteDrawMode::Tiled)
    engine::Log::Warning(gameObject()->name + ": режим отрисовки спрайта не Tiled, бесконечный фон работать не будет");
  if (!sr || !sr->sprite) {
    engine::Log::Error(gameObject()->name + ": не назначен спрайт");
    SetEnabled(false);
    return;
  }
  engine::Rect rect = sr->sprite->rect();
  tileWidth = rect.width / sr->sprite->pixelsPerUnit();
  tileHeight = rect.height / sr->sprite->pixelsPerUnit();
  startPos = transform()->position();
  if (cam) startCamPos = cam->transform()->position();
}

void InfiniteTiledBackground::ResizeToViewport() {
  if (!cam || !sr || tileWidth <= 0 || tileHeight <= 0) return;
  float ortho = cam->orthographicSize;
  // Rounds up to whole tiles and adds the margin: a view 20 units wide with tiles of 6 gives
  // ceil(3.33) = 4, plus 2, so 36 units.
  float width = tileWidth * (std::ceil(2 * ortho * cam->aspect() / tileWidth) + static_cast<float>(marginTiles));
  float height = fitHeight ? tileHeight * (std::ceil(2 * ortho / tileHeight) + static_cast<float>(marginTiles)) : sr->size.y;
  engine::Vec2 wanted{width, height};
  if ((sr->size - wanted).sqrMagnitude() >= 1e-10f) sr->size = wanted;
}

void InfiniteTiledBackground::LateUpdate() {
  if (!cam || tileWidth <= 0 || tileHeight <= 0) return;
  engine::Vec3 c = cam->transform()->position();
  ResizeToViewport();
  float bx = startPos.x + (c.x - startCamPos.x) * strengthX;
  // Moving by whole tiles leaves the pattern in place and the centre within half a tile of the
  // camera. With tiles of 4, strength 0.5, both starts at 0 and the camera at 10, bx is 5,
  // Round(1.25) is 1 and x becomes 9.
  float x = bx + tileWidth * engine::Mathf::Round((c.x - bx) / tileWidth);
  float y = startPos.y + (c.y - startCamPos.y) * strengthY;
  if (fitHeight) y += tileHeight * engine::Mathf::Round((c.y - y) / tileHeight);
  transform()->SetPosition({x, y, startPos.z});
}

}  // namespace game
