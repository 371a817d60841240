#include "content/catalogue/StringLights.h"

#include <memory>
#include <vector>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/PropEffects.h"
#include "content/sprites/Painter.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/ItemCategory.h"
#include "game/core/StringLightsColor.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kStringLights = "String Lights";
constexpr int kBattenPixels = 96;
constexpr float kHalfSpan = 1.45f;  // where the string hangs from, either side of the middle
constexpr float kSag = 0.4f;
constexpr int kStringPoints = 17;
constexpr float kBulbsPerUnit = 2.5f;

// Along the line the picture repeats once per bulb: a round bulb glowing in _GlowColor
// (brighter than white where the colour is strong) on a thin cord in the line's colour.
const char* kStringLightsShader = R"(#pragma name Brellow/StringLights
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _GlowColor 2 1.7 1.2 2
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _GlowColor;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec2 p = vec2(fract(v_uv.x) - 0.5, v_uv.y - 0.5);
  float bulb = 1.0 - smoothstep(0.16, 0.3, length(p * vec2(1.0, 0.6)));
  float cord = 1.0 - smoothstep(0.06, 0.12, abs(p.y));
  float a = max(cord * v_color.a, bulb);
  if (a <= 0.0) discard;
  o_color = vec4(mix(v_color.rgb, _GlowColor.rgb, bulb), a);
}
#endif
)";

std::shared_ptr<Material> StringLightsMaterial() {
  static std::shared_ptr<Material> material = SpriteShaderMaterial("Brellow/StringLights", kStringLightsShader);
  return material;
}

std::shared_ptr<Sprite> BattenSprite() {
  return PaintItemSprite(kBattenPixels, 4, [](int x, int y) -> Color {
    bool hook = (x < 3 || x >= kBattenPixels - 3) && y < 2;
    if (hook) return {0.75f, 0.75f, 0.72f};
    return Painter::Shade({0.55f, 0.38f, 0.22f}, 0.8f + 0.05f * static_cast<float>(y));
  });
}

// The batten with its string and bulbs in the warm white most copies start in, for the menu.
std::shared_ptr<Sprite> IconSprite() {
  constexpr int kHeight = 20;
  return PaintItemSprite(kBattenPixels, kHeight, [](int x, int y) -> Color {
    if (y >= kHeight - 3) return Painter::Shade({0.55f, 0.38f, 0.22f}, 0.85f);
    float t = (static_cast<float>(x) + 0.5f) / kBattenPixels * 2 - 1;
    float string = kHeight - 4 - (kHeight - 8) * (1 - t * t);
    float dy = static_cast<float>(y) - string;
    bool bulb = x % 12 >= 4 && x % 12 < 8 && dy > -3 && dy < 2;
    if (bulb) return {1.0f, 0.85f, 0.5f, 1};
    if (dy > -1 && dy < 0.5f) return {0.85f, 0.82f, 0.78f, 1};
    return Color::clear();
  });
}

// A parabola from one end of the batten to the other, in the batten's own space, so the
// string swings and turns with it.
std::vector<Vec3> Sagging() {
  std::vector<Vec3> points;
  for (int i = 0; i < kStringPoints; ++i) {
    float t = static_cast<float>(i) / (kStringPoints - 1) * 2 - 1;
    points.push_back({t * kHalfSpan, -0.05f - kSag * (1 - t * t), 0});
  }
  return points;
}

void BuildStringLights(GameObject& root) {
  BuildItemBody(root, BattenSprite(), game::MaterialType::Wood, 1.5f);
  GameObject* string = GameObject::Create("String", root.transform());
  auto* line = string->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  std::vector<Vec3> points = Sagging();
  line->SetPositions(points);
  line->widthMultiplier = 0.16f;
  line->textureMode = LineTextureMode::Tile;
  line->textureScale = {kBulbsPerUnit, 1};
  line->SetSharedMaterial(StringLightsMaterial());
  line->sortingOrder = 2;
  auto* colour = root.AddComponent<game::StringLightsColor>();
  colour->lineRenderer = line;
  colour->colors = {{1.0f, 0.85f, 0.55f, 1}, {1.0f, 0.25f, 0.2f, 1}, {0.3f, 1.0f, 0.35f, 1},
                    {0.3f, 0.5f, 1.0f, 1}, {1.0f, 0.4f, 0.9f, 1}};
}

}  // namespace

void RegisterStringLights() {
  Templates::Register(kStringLights, BuildStringLights);
  AddCatalogueItem(kStringLightsId, kStringLights, "A string of coloured bulbs on a batten. Pin it up to dress a scene.",
                   IconSprite(), game::ItemCategory::Prop);
}

}  // namespace content
