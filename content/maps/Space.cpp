/*
 * Describes a low-gravity map and supplies the functions that build it. SpaceMap only fills in
 * settings and function pointers; the world appears when buildWorld runs, and the items when
 * placeItems does. SurfaceTop is the one source for the ground's shape: the terrain picture is cut
 * along it and the loose items are set down by it, so a change to the craters moves both. The
 * field's centre and size are likewise shared by its trigger, label and floating items.
 */
#include <algorithm>
#include <cmath>

#include "content/catalogue/Catalogue.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/ChaoticSpaceBody.h"
#include "game/items/devices/GravitationZeroTrigger.h"

using namespace engine;

namespace content {

namespace {
constexpr float kLeft = -42, kRight = 42;
constexpr float kBottom = -6;
constexpr float kPixelsPerUnit = 16;
// The moon's pull, about a sixth of the usual.
constexpr Vec2 kGravity{0, -1.62f};
// Where nothing falls at all: a glowing field over the crater on the right.
constexpr Vec2 kFieldCentre{16, 2.2f};
constexpr Vec2 kFieldSize{8, 6};
const Color kRock{0.55f, 0.55f, 0.58f, 1};

struct Crater {
  float x, radius, depth;
};
// With these values no two craters overlap, rims included. Where they did, SurfaceTop would add
// their effects together.
const Crater kCraters[] = {{-25, 3.5f, 1.2f}, {-9, 2, 0.7f}, {17, 4.5f, 1.6f}, {31, 2.5f, 0.9f}};

float SurfaceTop(float x) {
  float top = 0.3f * std::sin(x * 0.21f) + 0.2f * std::sin(x * 0.53f + 0.7f);
  for (const Crater& c : kCraters) {
    float d = std::abs(x - c.x) / c.radius;
    if (d < 1) top -= c.depth * (1 - d * d);
    // The raised rim around the bowl.
    else if (d < 1.4f) top += 0.3f * c.depth * (1 - std::abs(d - 1.2f) / 0.2f);
  }
  return top;
}

std::shared_ptr<Sprite> RegolithSprite() {
  int w = static_cast<int>((kRight - kLeft) * kPixelsPerUnit);
  // The picture reaches from -6 up to 2, which is 128 rows. The ground peaks below 1, so its top
  // is not cut off; a higher rim or wave must stay under 2.
  int h = static_cast<int>((2.0f - kBottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [](int px, int py) -> Color {
    // Half a pixel is added to sample each pixel at its centre.
    float x = kLeft + (px + 0.5f) / kPixelsPerUnit, y = kBottom + (py + 0.5f) / kPixelsPerUnit;
    float top = SurfaceTop(x);
    if (y > top) return Color::clear();
    float dust = 0.85f + 0.2f * Painter::SmoothNoise(static_cast<float>(px), static_cast<float>(py), 9, 5);
    float pits = Painter::Noise(px, py, 13) < 0.04f ? 0.75f : 1.0f;
    // The top 0.2 units, about three pixels, are paler than the rock beneath.
    Color c = top - y < 0.2f ? Color{0.72f, 0.72f, 0.75f, 1} : kRock;
    return Painter::Shade(c, dust * pits);
  });
}

std::shared_ptr<Sprite> StarsSprite() {
  return PaintMapSprite(640, 360, 16, [](int px, int py) -> Color {
    float n = Painter::Noise(px, py, 77);
    // The brighter stars must be tested first, as their noise values also pass the 0.993 test
    // below.
    if (n > 0.998f) return {1, 1, 1, 1};
    if (n > 0.993f) return {0.7f, 0.75f, 0.9f, 0.8f};
    float haze = Painter::SmoothNoise(static_cast<float>(px), static_cast<float>(py), 80, 8);
    return {0.05f + 0.1f * haze, 0.04f + 0.03f * haze, 0.12f + 0.12f * haze, 1};
  });
}

std::shared_ptr<Sprite> PlanetSprite() {
  return PaintMapSprite(96, 64, 8, [](int px, int py) -> Color {
    float dx = px - 47.5f, dy = py - 31.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    // A tilted ring in front of the lower half, behind the upper.
    float ringR = std::sqrt(dx * dx + (dy * 3.2f + dx * 0.5f) * (dy * 3.2f + dx * 0.5f));
    bool ring = ringR > 34 && ringR < 44;
    if (ring && (dy < 0 || r > 22)) return {0.85f, 0.75f, 0.55f, 0.85f};
    if (r < 22) {
      float band = 0.85f + 0.15f * std::sin(dy * 0.6f + std::sin(dx * 0.1f));
      // Light falls from the lower left: the factor is about 1.09 at that edge of the disc and
      // 0.46 at the opposite one.
      float light = 1.0f - 0.45f * (dx + dy + 22) / 44;
      return Painter::Shade({0.85f, 0.55f, 0.35f, 1}, band * std::max(0.35f, light));
    }
    return Color::clear();
  });
}

std::shared_ptr<Sprite> RockSprite(uint32_t seed) {
  return PaintMapSprite(20, 20, 16, [seed](int px, int py) -> Color {
    float dx = px - 9.5f, dy = py - 9.5f;
    // The radius varies with the angle, which makes a lumpy outline. The angle times 6 spans about
    // -18.8 to 18.8, so adding 20 keeps the noise coordinate positive.
    float bumps = 7 + 2.5f * Painter::SmoothNoise(std::atan2(dy, dx) * 6 + 20, 0, 2, seed);
    if (std::sqrt(dx * dx + dy * dy) > bumps) return Color::clear();
    return Painter::Shade({0.5f, 0.47f, 0.45f, 1}, 0.75f + 0.35f * Painter::Noise(px, py, seed));
  });
}

std::shared_ptr<Sprite> SatelliteSprite() {
  return PaintMapSprite(40, 16, 16, [](int x, int y) -> Color {
    bool body = x >= 16 && x < 24 && y >= 3 && y < 13;
    bool panel = (x < 14 || x >= 26) && y >= 5 && y < 11;
    // The panels leave two columns free on either side of the body, which the strut bridges on row
    // 8.
    bool strut = y == 8 && (x == 14 || x == 15 || x == 24 || x == 25);
    if (body) return {0.85f, 0.8f, 0.55f, 1};
    if (panel) return (x % 4 == 0 || y == 5 || y == 10) ? Color{0.6f, 0.6f, 0.65f, 1} : Color{0.2f, 0.3f, 0.65f, 1};
    if (strut) return {0.6f, 0.6f, 0.6f, 1};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> FieldSprite() {
  return PaintMapSprite(64, 56, 8, [](int px, int py) -> Color {
    // Distance to the nearest border in units of 6 pixels. The extra opacity is 0.25 on the
    // border, half that 3 pixels in, and gone from 6 pixels on.
    float edge = std::min({px, 63 - px, py, 55 - py}) / 6.0f;
    float shimmer = 0.5f + 0.5f * std::sin((px + py) * 0.35f);
    float a = 0.1f + 0.08f * shimmer + (edge < 1 ? 0.25f * (1 - edge) : 0);
    return {0.55f, 0.35f, 0.95f, a};
  });
}

// The smaller fraction makes the planet seem nearer: when the camera moves 10 units, the planet
// slides 1 unit across the view and the stars only 0.3.
void AddSky() {
  GameObject* stars = AddScenery("Stars", StarsSprite(), {0, 4, 40}, kSkyOrder);
  FollowCamera(*stars, 0.97f, 0.97f);
  GameObject* planet = AddScenery("Planet", PlanetSprite(), {7, 6.5f, 35}, kFarOrder);
  FollowCamera(*planet, 0.9f, 0.9f);
}

// Rocks and an old satellite tumbling about above the surface; drawn behind the items,
// they never touch anything.
void AddDriftingBodies() {
  for (uint32_t i = 0; i < 7; ++i) {
    bool satellite = i == 3;
    // Starting points run from x = -26 to 25 at heights 5, 7 and 9, all inside the bounds set
    // below. The lower bound of 4 keeps the paths well above the ground, which stays under 1.
    float x = -26.0f + 8.5f * static_cast<float>(i);
    GameObject* body = AddScenery(satellite ? "Satellite" : "Space Rock", satellite ? SatelliteSprite() : RockSprite(i + 1),
                                  {x, 5.0f + static_cast<float>(i % 3) * 2.0f, 10}, kNearOrder);
    auto* drift = body->AddComponent<game::ChaoticSpaceBody>();
    drift->speed = satellite ? 1.2f : 0.8f + 0.25f * static_cast<float>(i % 3);
    drift->spinSpeed = satellite ? 12 : 25.0f + 10.0f * static_cast<float>(i % 4);
    drift->boundsMin = {-36, 4};
    drift->boundsMax = {36, 13};
    // Called last, once speed, spin and bounds all hold their final values.
    drift->Validate();
  }
}

void AddZeroGravityField() {
  GameObject* field = AddZone("Zero Gravity Field", kFieldCentre, kFieldSize);
  field->AddComponent<game::GravitationZeroTrigger>();
  // Drawn at the water's order, the glow lies over the items inside the field, so its sprite has
  // to stay mostly transparent. It is placed in world coordinates first and parented afterwards.
  GameObject* glow = AddScenery("Field Glow", FieldSprite(), {kFieldCentre.x, kFieldCentre.y, 1}, kWaterOrder);
  glow->transform()->SetParent(field->transform(), true);
  AddWorldLabel("NO GRAVITY", {kFieldCentre.x, kFieldCentre.y - kFieldSize.y / 2 + 0.5f}, 0.5f,
                {0.8f, 0.7f, 1, 1});
}

void BuildSpace() {
  AddSky();
  // The bedrock's top meets the terrain's lower edge, leaving no gap once the ground is dug
  // through. It reaches 2000 units each way, far past the terrain's 42.
  AddBedrock(kBottom, 2000, {0.3f, 0.3f, 0.33f, 1});
  AddTerrain("Regolith", RegolithSprite(), {kLeft, kBottom});
  AddDriftingBodies();
  AddZeroGravityField();
}

void PlaceSpaceItems() {
  // The first two start inside the field, which spans x 12 to 20 and y -0.8 to 5.2. The other two
  // start just above the ground: at x = 2 the surface is about 0.32, so the brick begins near
  // 0.62.
  PlaceItem(kWoodenCrateId, {kFieldCentre.x - 1, kFieldCentre.y, 0}, 20);
  PlaceItem(kMetalBarrelId, {kFieldCentre.x + 2, kFieldCentre.y + 0.5f, 0}, -30);
  PlaceItem(kWoodenCrateId, {-3, SurfaceTop(-3) + 0.6f, 0});
  PlaceItem(kBrickId, {2, SurfaceTop(2) + 0.3f, 0});
}

std::shared_ptr<Sprite> SpaceThumbnail() { return PlanetSprite(); }
}  // namespace

BuiltInMap SpaceMap() {
  BuiltInMap map;
  map.scene = kSpaceScene;
  map.thumbnail = SpaceThumbnail;
  map.sky = {0.03f, 0.03f, 0.08f, 1};
  map.cameraStart = {10, 3, -10};
  map.cameraSize = 6;
  // The limits stop 8 units short of the terrain's ends at -42 and 42.
  map.movementMin = {-34, -4};
  map.movementMax = {34, 22};
  map.gravity = kGravity;
  map.buildWorld = BuildSpace;
  map.placeItems = PlaceSpaceItems;
  return map;
}

}  // namespace content
