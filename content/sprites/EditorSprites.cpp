/*
 * Draws small white shapes from per-pixel functions, each into its own texture, and wraps them as
 * sprites pivoted at their centre. Each picture is painted on the first request and shared by
 * later callers through a function-local static.
 */
#include "content/sprites/EditorSprites.h"

#include <cmath>
#include <functional>

#include "engine/render/Texture2D.h"

using namespace engine;

namespace content {

namespace {
using Shader = std::function<Color(int x, int y)>;

std::shared_ptr<Sprite> Paint(int width, int height, float pixelsPerUnit, const Shader& shade) {
  auto texture = *Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, shade(x, y));
  texture->Apply();
  return Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f},
                        pixelsPerUnit);
}
}  // namespace

std::shared_ptr<Sprite> EditorHandleSprite() {
  static std::shared_ptr<Sprite> sprite = Paint(16, 16, 32, [](int x, int y) {
    // Adding 0.5 measures from pixel centres, so the disc is symmetric about the line between
    // pixels 7 and 8.
    float d = std::hypot(x + 0.5f - 8, y + 0.5f - 8);
    if (d > 7.5f) return Color::clear();
    return d > 6 ? Color{0.1f, 0.1f, 0.12f, 1} : Color::white();
  });
  return sprite;
}

std::shared_ptr<Sprite> EditorPlainSprite() {
  static std::shared_ptr<Sprite> sprite = Paint(16, 16, 16, [](int, int) { return Color::white(); });
  return sprite;
}

std::shared_ptr<Sprite> EditorArrowSprite() {
  static std::shared_ptr<Sprite> sprite = Paint(16, 48, 32, [](int x, int y) {
    float fromMiddle = std::fabs(x + 0.5f - 8);
    // The head narrows by half a pixel per side each row: all 16 columns at row 32, two at row 46,
    // none at row 47.
    bool head = y >= 32 && fromMiddle <= (47 - y) * 0.5f;
    bool shaft = y < 32 && fromMiddle <= 2;
    return head || shaft ? Color::white() : Color::clear();
  });
  return sprite;
}

}  // namespace content
