#include <cmath>

#include "content/catalogue/Catalogue.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/TumbleweedGenerator.h"

using namespace engine;

namespace content {

namespace {
constexpr float kLeft = -42, kRight = 42;
constexpr float kBottom = -5;
constexpr float kPixelsPerUnit = 16;
// The oasis: a basin in the dunes with water standing in it, its surface under the lower
// (right) rim so that the water stays in.
constexpr float kOasisLeft = 9, kOasisRight = 21;
constexpr float kOasisFloor = -3.2f;
constexpr float kWaterLevel = -0.5f;
constexpr const char* kTumbleweed = "Tumbleweed";
const Color kSand{0.86f, 0.7f, 0.45f, 1};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float SmoothStep(float t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

// The height of the dunes at x, with the oasis pressed into them.
float DuneTop(float x) {
  float dunes = 0.7f * std::sin(x * 0.16f) + 0.35f * std::sin(x * 0.41f + 1.3f);
  float inBasin = SmoothStep((x - kOasisLeft) / 2.5f) * SmoothStep((kOasisRight - x) / 2.5f);
  return Lerp(dunes, kOasisFloor, inBasin);
}

std::shared_ptr<Sprite> DuneSprite() {
  int w = static_cast<int>((kRight - kLeft) * kPixelsPerUnit);
  int h = static_cast<int>((2.0f - kBottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [](int px, int py) -> Color {
    float x = kLeft + (px + 0.5f) / kPixelsPerUnit, y = kBottom + (py + 0.5f) / kPixelsPerUnit;
    float top = DuneTop(x);
    if (y > top) return Color::clear();
    float depth = top - y;
    float strata = 0.92f + 0.06f * std::sin(y * 6.0f + std::sin(x * 0.7f) * 1.5f);
    float grain = 0.9f + 0.14f * Painter::Noise(px, py, 7);
    Color c = depth < 0.25f ? Color{0.95f, 0.82f, 0.58f, 1} : kSand;
    if (depth > 3) c = Painter::Shade(kSand, 0.82f);
    return Painter::Shade(c, strata * grain);
  });
}

// Far dunes in the haze, wider than the view so they never show an end as they trail it.
std::shared_ptr<Sprite> FarDunesSprite() {
  return PaintMapSprite(960, 64, 8, [](int px, int py) -> Color {
    float x = px / 8.0f, y = py / 8.0f;
    float near = 2.5f + 1.6f * std::sin(x * 0.09f) + 0.7f * std::sin(x * 0.23f + 2);
    float far = 4.5f + 1.8f * std::sin(x * 0.05f + 1) + 0.6f * std::sin(x * 0.17f);
    if (y < near) return Painter::Shade({0.88f, 0.64f, 0.42f, 1}, 0.96f + 0.04f * Painter::Noise(px, py, 3));
    if (y < far) return {0.93f, 0.74f, 0.56f, 1};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> SunSprite() {
  return PaintMapSprite(48, 48, 8, [](int px, int py) -> Color {
    float dx = px - 23.5f, dy = py - 23.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r < 14) return {1, 0.95f, 0.75f, 1};
    if (r < 24) return {1, 0.9f, 0.6f, 0.35f * (24 - r) / 10};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> CactusSprite() {
  return PaintMapSprite(18, 34, 16, [](int x, int y) -> Color {
    bool trunk = x >= 7 && x <= 11 && y < 32 && !(y >= 31 && (x == 7 || x == 11));
    bool leftArm = (x >= 2 && x <= 4 && y >= 14 && y < 24) || (x >= 2 && x <= 8 && y >= 12 && y <= 14);
    bool rightArm = (x >= 14 && x <= 16 && y >= 18 && y < 28) || (x >= 10 && x <= 16 && y >= 16 && y <= 18);
    if (!trunk && !leftArm && !rightArm) return Color::clear();
    float ribs = (x % 2 == 0) ? 0.85f : 1.0f;
    return Painter::Shade({0.3f, 0.55f, 0.3f, 1}, ribs);
  });
}

std::shared_ptr<Sprite> TumbleweedSprite() {
  return PaintMapSprite(24, 24, 24, [](int px, int py) -> Color {
    float dx = px - 11.5f, dy = py - 11.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 11.5f) return Color::clear();
    // Tangled twigs: a few rings and spokes, the rest see-through.
    float angle = std::atan2(dy, dx);
    bool twig = std::fmod(r + 3 * std::sin(angle * 5), 3.0f) < 0.9f || std::fmod(angle * 7 + r * 0.4f, 2.0f) < 0.25f;
    if (!twig) return Color::clear();
    return Painter::Shade({0.66f, 0.5f, 0.3f, 1}, 0.8f + 0.3f * Painter::Noise(px, py, 19));
  });
}

void RegisterTumbleweed() {
  if (Templates::Has(kTumbleweed)) return;
  Templates::Register(kTumbleweed, [](GameObject& root) {
    root.AddComponent<SpriteRenderer>()->sprite = TumbleweedSprite();
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetMass(0.4f);
    body->SetAngularDrag(0.2f);
    root.AddComponent<CircleCollider2D>()->SetRadius(0.45f);
  });
}

void AddSky() {
  // From the glare at the horizon to a deeper blue overhead.
  AddSkyGradient({0.98f, 0.86f, 0.62f, 1}, {0.53f, 0.61f, 0.87f, 1}, 2);
  GameObject* sun = AddScenery("Sun", SunSprite(), {9, 6.5f, 30}, kSkyOrder);
  FollowCamera(*sun, 0.95f, 0.95f);
  GameObject* far = AddScenery("Far Dunes", FarDunesSprite(), {0, 3, 25}, kFarOrder);
  FollowCamera(*far, 0.7f, 0.85f);
}

// Each cactus rests on the dune with a body of its own, upright, so that a blast that digs
// the sand from under it lets it down onto what is left.
void AddCacti() {
  for (float x : {-27.0f, -12.5f, 4.5f, 27.0f, 35.0f}) {
    GameObject* cactus = AddScenery("Cactus", CactusSprite(), {x, DuneTop(x) + 1.1f, 1}, kPropOrder);
    auto* trunk = cactus->AddComponent<BoxCollider2D>();
    trunk->SetSize({5.0f / 16, 32.0f / 16});
    trunk->SetOffset({0.5f / 16, -1.0f / 16});
    auto* body = cactus->AddComponent<Rigidbody2D>();
    body->SetMass(40);
    body->SetFreezeRotation(true);
  }
}

// A tumbleweed every few seconds, so one rolls by soon after the map opens.
void AddTumbleweeds() {
  RegisterTumbleweed();
  GameObject* go = GameObject::Create("Tumbleweeds");
  go->SetActive(false);
  auto* generator = go->AddComponent<game::TumbleweedGenerator>();
  generator->objectPrefab = Templates::Get(kTumbleweed);
  generator->spawnIntervalMin = 6;
  generator->spawnIntervalMax = 14;
  generator->forceStrength = 2.5f;
  generator->destroyTime = 14;
  generator->shrinkDuration = 3;
  generator->camera = Camera::main();
  go->SetActive(true);
}

void BuildDesert() {
  AddSky();
  AddBedrock(kBottom, 2000, {0.55f, 0.42f, 0.3f, 1});
  GameObject* dunes = AddTerrain("Dunes", DuneSprite(), {kLeft, kBottom});
  AddBasinWater("Oasis", *dunes, {(kOasisLeft + kOasisRight) / 2, kWaterLevel}, {0.2f, 0.55f, 0.75f, 0.6f});
  AddCacti();
  AddTumbleweeds();
}

void PlaceDesertItems() {
  PlaceItem(kWoodenCrateId, {6.5f, DuneTop(6.5f) + 0.6f, 0});
  PlaceItem(kWoodenCrateId, {-3.0f, DuneTop(-3.0f) + 0.6f, 0}, 5);
  PlaceItem(kMetalBarrelId, {-6.0f, DuneTop(-6.0f) + 0.7f, 0});
}
}  // namespace

BuiltInMap DesertMap() {
  BuiltInMap map;
  map.scene = kDesertScene;
  map.thumbnail = FarDunesSprite;
  map.sky = {0.96f, 0.8f, 0.58f, 1};
  map.cameraStart = {8, 2, -10};
  map.cameraSize = 6;
  map.movementMin = {-34, -4};
  map.movementMax = {34, 20};
  map.buildWorld = BuildDesert;
  map.placeItems = PlaceDesertItems;
  return map;
}

}  // namespace content
