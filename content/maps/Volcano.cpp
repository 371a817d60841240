#include <algorithm>
#include <cmath>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DevicePieces.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/LavaValve.h"
#include "game/core/IgnoreParentScale.h"
#include "game/core/SpriteSizeSync.h"
#include "game/items/devices/CodelockBehaviour.h"
#include "game/items/devices/LavaBehaviour.h"
#include "game/items/devices/LavaLiquidBehaviour.h"
#include "game/items/devices/LavaSpitter.h"
#include "game/items/devices/WaterBehaviour.h"

using namespace engine;

namespace content {

namespace {
constexpr float kLeft = -42, kRight = 42;
constexpr float kBottom = -7;
constexpr float kPixelsPerUnit = 16;
// The pit in the middle of the crater floor, and the lava that stands in it.
constexpr float kPitLeft = -5, kPitRight = 5;
constexpr float kPitFloor = -5;
constexpr float kLavaBottom = kPitFloor - 0.3f;
constexpr float kLavaStartDepth = 1.3f;
// Risen to its full height the lava stands just under the crater's rim.
constexpr float kLavaFullDepth = 4.6f;
constexpr float kLavaRiseSpeed = 0.3f;  // units a second
// The pipe's mouth over the pit, and the valve on the pipe at the right.
constexpr Vec2 kOutlet{2, 6};
constexpr Vec2 kValve{7.5f, 1.3f};
constexpr float kPipeTop = 6.4f;
const Color kBasalt{0.22f, 0.19f, 0.19f, 1};
const Color kLava{1.0f, 0.42f, 0.08f, 1};
const Color kPipe{0.45f, 0.42f, 0.4f, 1};
constexpr const char* kAlert = "Alert";
constexpr const char* kLavaDrop = "Lava Drop";
constexpr const char* kLavaDropSplash = "Lava Drop Splash";

float SmoothStep(float t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

float GroundTop(float x) {
  float rough = 0.25f * std::sin(x * 0.33f) + 0.15f * std::sin(x * 0.9f + 2) + 0.02f * x * x / 40;
  float inPit = SmoothStep((x - kPitLeft) / 1.2f) * SmoothStep((kPitRight - x) / 1.2f);
  return rough + (kPitFloor - rough) * inPit;
}

std::shared_ptr<Sprite> BasaltSprite() {
  int w = static_cast<int>((kRight - kLeft) * kPixelsPerUnit);
  int h = static_cast<int>((6.0f - kBottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [](int px, int py) -> Color {
    float x = kLeft + (px + 0.5f) / kPixelsPerUnit, y = kBottom + (py + 0.5f) / kPixelsPerUnit;
    float top = GroundTop(x);
    if (y > top) return Color::clear();
    float cracks = Painter::SmoothNoise(static_cast<float>(px), static_cast<float>(py), 6, 41);
    // Cracks glow near the pit, where the rock is hottest.
    float heat = std::max(0.0f, 1 - std::abs(x) / 11) * (cracks > 0.78f ? 1.0f : 0.0f);
    Color rock = Painter::Shade(kBasalt, 0.8f + 0.35f * Painter::Noise(px, py, 43));
    return {rock.r + heat * 0.7f, rock.g + heat * 0.2f, rock.b, 1};
  });
}

// The cone on the horizon with its plume of ash.
std::shared_ptr<Sprite> FarVolcanoSprite() {
  return PaintMapSprite(320, 120, 16, [](int px, int py) -> Color {
    float x = (px - 160) / 8.0f, y = py / 8.0f;
    float cone = 7.5f - std::max(std::abs(x) - 2.2f, 0.0f) * 0.55f;
    if (y < cone && y < 7.5f) {
      bool glow = std::abs(x) < 2.2f && y > 7.1f - 0.5f * Painter::Noise(px, 0, 9);
      return glow ? Color{0.95f, 0.4f, 0.1f, 1} : Painter::Shade({0.16f, 0.1f, 0.1f, 1}, 0.9f + 0.1f * Painter::Noise(px, py, 5));
    }
    float plume = Painter::SmoothNoise(static_cast<float>(px), static_cast<float>(py), 10, 17);
    float width = 2 + (y - 7.5f) * 0.35f;
    if (y >= 7.5f && std::abs(x - (y - 7.5f) * 0.4f) < width * (0.6f + 0.6f * plume))
      return {0.2f, 0.16f, 0.16f, 0.85f};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> LavaStreamSprite() {
  return PaintMapSprite(10, 160, 16, [](int x, int y) -> Color {
    float edge = std::abs(x - 4.5f) / 4.5f;
    float flow = 0.85f + 0.25f * Painter::SmoothNoise(static_cast<float>(x), static_cast<float>(y), 4, 3);
    return Painter::Shade({1.0f, 0.55f - 0.25f * edge, 0.1f, 1}, flow);
  }, {0.5f, 1});
}

// Crust and bubbles on the molten surface, over the pool's glow. Distances wrap at the
// tile's edges, so the pattern runs on without a seam however often it repeats.
std::shared_ptr<Sprite> LavaCrustSprite() {
  constexpr int kTile = 32;
  struct Spot {
    float x, y, r;
    bool crust;
  };
  static const Spot kSpots[] = {{5, 7, 4, true},    {20, 4, 3, false}, {26, 18, 5, true},
                                {11, 22, 3, false}, {17, 13, 2, false}, {3, 28, 3, true}};
  return PaintMapSprite(kTile, kTile, kTile, [](int px, int py) -> Color {
    for (const Spot& s : kSpots) {
      float dx = std::abs(px + 0.5f - s.x), dy = std::abs(py + 0.5f - s.y);
      dx = std::min(dx, kTile - dx);
      dy = std::min(dy, kTile - dy);
      if (dx * dx + dy * dy <= s.r * s.r) return s.crust ? Color{0.55f, 0.14f, 0.04f, 0.55f} : Color{1, 0.8f, 0.35f, 0.45f};
    }
    return Color::clear();
  }, {0.5f, 0});
}

std::shared_ptr<Sprite> ValveWheelSprite() {
  return PaintMapSprite(24, 24, 16, [](int px, int py) -> Color {
    float dx = px - 11.5f, dy = py - 11.5f, r = std::sqrt(dx * dx + dy * dy);
    bool rim = r > 9 && r < 11.5f;
    bool hub = r < 3;
    bool spoke = r < 10 && (std::abs(dx) < 1.2f || std::abs(dy) < 1.2f);
    if (rim || spoke) return {0.75f, 0.12f, 0.1f, 1};
    if (hub) return {0.55f, 0.55f, 0.55f, 1};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> AlarmLampSprite() {
  return PaintMapSprite(12, 10, 16, [](int x, int y) -> Color {
    if (y < 3) return {0.3f, 0.3f, 0.32f, 1};
    float dx = x - 5.5f, dy = y - 3.0f;
    return dx * dx + dy * dy < 30 ? Color{0.55f, 0.08f, 0.06f, 1} : Color::clear();
  }, {0.5f, 0});
}

std::shared_ptr<Sprite> RedGlowSprite() {
  return PaintMapSprite(32, 32, 16, [](int px, int py) -> Color {
    float dx = px - 15.5f, dy = py - 15.5f, r = std::sqrt(dx * dx + dy * dy) / 16;
    return r < 1 ? Color{1, 0.15f, 0.1f, 0.8f * (1 - r) * (1 - r)} : Color::clear();
  });
}

// Off while quiet; while the bool is set the glow blinks twice a second.
std::shared_ptr<AnimatorController> AlarmController() {
  auto quiet = std::make_shared<AnimationClip>();
  quiet->name = "Quiet";
  quiet->SetSteps(AnimatedProperty::Active("Glow"), {{0, 0}});
  auto blink = std::make_shared<AnimationClip>();
  blink->name = "Blink";
  blink->loop = true;
  blink->SetSteps(AnimatedProperty::Active("Glow"), {{0, 1}, {0.25f, 0}, {0.5f, 0}});
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter(kAlert, AnimatorParameterType::Bool);
  int off = c->AddState("Quiet", quiet), on = c->AddState("Alert", blink);
  c->AddTransition(off, on).When(AnimatorConditionMode::If, kAlert);
  c->AddTransition(on, off).When(AnimatorConditionMode::IfNot, kAlert);
  return c;
}

Animator* AddAlarmLamp(Vec2 foot) {
  AddSolid("Alarm Post", {foot.x, foot.y + 1.5f}, {0.15f, 3}, kPipe, kPropOrder - 1)
      ->GetComponent<Collider2D>()
      ->SetEnabled(false);
  GameObject* lamp = AddScenery("Alarm Lamp", AlarmLampSprite(), {foot.x, foot.y + 3, 0}, kPropOrder);
  GameObject* glow = AddScenery("Glow", RedGlowSprite(), {foot.x, foot.y + 3.3f, 0}, kPropOrder + 1);
  glow->transform()->SetParent(lamp->transform(), true);
  auto* light = glow->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1, 0.2f, 0.1f, 1};
  light->pointLightOuterRadius = 5;
  glow->SetActive(false);
  auto* animator = lamp->AddComponent<Animator>();
  animator->controller = AlarmController();
  return animator;
}

std::shared_ptr<Sprite> LavaDropSprite() {
  return PaintMapSprite(6, 6, 16, [](int px, int py) -> Color {
    float dx = px - 2.5f, dy = py - 2.5f, r = std::sqrt(dx * dx + dy * dy) / 3;
    return r < 1 ? Color{1, 0.75f - 0.4f * r, 0.2f, 1} : Color::clear();
  });
}

// A few embers where a drop lands; the drop removes the splash after a moment.
void BuildLavaDropSplash(GameObject& root) {
  ParticleSystem* embers = OneShotBurst(root, 8, kLava);
  embers->main.startSpeed = MinMaxCurve(0.8f, 2.0f);
  embers->main.startLifetime = MinMaxCurve(0.2f, 0.5f);
  embers->main.startSize = MinMaxCurve(0.04f, 0.08f);
  embers->main.gravityModifier = 0.5f;
}

// A glowing drop the pool throws up: where it first lands on something lava eats, it burns
// a round hole into it and dents its outline; then it cools and shrinks away.
void BuildLavaDrop(GameObject& root) {
  auto* look = root.AddComponent<SpriteRenderer>();
  look->sprite = LavaDropSprite();
  look->sortingOrder = kWaterOrder + 2;  // over the lava it leaves
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(0.05f);
  root.AddComponent<CircleCollider2D>()->SetRadius(0.15f);
  auto* drop = root.AddComponent<game::LavaLiquidBehaviour>();
  drop->impactRadius = 0.25f;
  drop->indentDepth = 0.1f;
  drop->impactVFX = Templates::Get(kLavaDropSplash);
  drop->impactSFX = NoiseClip("Lava drop sizzle", 0.3f, 0.3f, 317);
}

void RegisterLavaDrop() {
  if (Templates::Has(kLavaDrop)) return;
  Templates::Register(kLavaDropSplash, BuildLavaDropSplash);
  Templates::Register(kLavaDrop, BuildLavaDrop);
}

// The pool spits a drop every few seconds from anywhere over the pit.
void AddLavaSpitter(game::WaterBehaviour* pool) {
  RegisterLavaDrop();
  auto* spitter = GameObject::Create("Lava Spitter")->AddComponent<game::LavaSpitter>();
  spitter->transform()->SetPosition({(kPitLeft + kPitRight) / 2, kLavaBottom, 0});
  spitter->lava = pool;
  spitter->dropPrefab = Templates::Get(kLavaDrop);
  spitter->halfWidth = (kPitRight - kPitLeft) / 2 - 1;
}

AudioClip::Ptr SirenClip() {
  return MelodyClip("Lava siren", {880, 660, 880, 660, 880, 660}, 0.3f, 0.5f);
}

game::WaterBehaviour* AddLavaPool() {
  game::WaterBehaviour* pool = AddWaterBody("Lava Pool", {0, kLavaBottom}, {kPitRight - kPitLeft - 1, kLavaStartDepth}, kLava);
  pool->maxHeight = kLavaFullDepth;
  pool->scaleSpeed = kLavaRiseSpeed;
  // Lava is thick: things sink slowly and bob up only a little.
  pool->drag = 6;
  pool->displacementAmount = 0.15f;
  pool->audioClips = {NoiseClip("Lava plop", 0.3f, 0.3f, 307)};
  auto* lava = pool->gameObject()->AddComponent<game::LavaBehaviour>();
  lava->waterBehaviour = pool;
  lava->burnSound = NoiseClip("Lava sizzle", 0.5f, 0.25f, 311);
  // The crust keeps its size as the pool rises: its tiles, one unit each, repeat over the
  // risen depth instead of stretching with the pool's scale.
  GameObject* crust = GameObject::Create("Lava Crust", pool->transform());
  crust->SetActive(false);
  auto* look = crust->AddComponent<SpriteRenderer>();
  look->sprite = LavaCrustSprite();
  look->sortingOrder = kWaterOrder + 1;
  look->drawMode = SpriteDrawMode::Tiled;
  look->size = {1, 1};
  crust->AddComponent<game::IgnoreParentScale>()->captureWorldScaleOnEnable = false;
  auto* follow = crust->AddComponent<game::SpriteSizeSync>();
  follow->spriteRenderer = look;
  follow->mainTransform = pool->transform();
  crust->SetActive(true);
  auto* light = GameObject::Create("Lava Glow", pool->transform())->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1, 0.45f, 0.15f, 1};
  light->pointLightOuterRadius = 9;
  return pool;
}

void AddPipe() {
  float top = kPipeTop;
  AddSolid("Pipe", {(kOutlet.x + kValve.x) / 2, top}, {kValve.x - kOutlet.x + 0.6f, 0.6f}, kPipe);
  AddSolid("Pipe Riser", {kValve.x, top / 2}, {0.6f, top}, kPipe)->GetComponent<Collider2D>()->SetEnabled(false);
  AddSolid("Pipe Mouth", {kOutlet.x, top - 0.5f}, {0.8f, 0.5f}, Painter::Shade(kPipe, 0.8f));
}

// A tap on the wheel turns the valve: the lock needs no code and passes the press on.
void AddValve(game::WaterBehaviour* pool, const std::vector<Animator*>& alarms) {
  GameObject* stream = AddScenery("Lava Stream", LavaStreamSprite(), {kOutlet.x, kPipeTop - 0.7f, 0}, kWaterOrder - 1);
  GameObject* wheel = AddScenery("Lava Valve", ValveWheelSprite(), {kValve.x, kValve.y, 0}, kPropOrder + 2);
  wheel->SetActive(false);
  auto* area = wheel->AddComponent<CircleCollider2D>();
  area->SetRadius(0.75f);
  area->SetIsTrigger(true);
  auto* valve = wheel->AddComponent<game::LavaValve>();
  valve->waterBehaviour = pool;
  valve->lavaObject = stream;
  valve->lavaDownPosY = kPitFloor;
  valve->lavaFallDuration = 3;
  valve->interactSound = NoiseClip("Valve squeal", 0.6f, 0.3f, 313);
  valve->alarmSound = SirenClip();
  for (Animator* alarm : alarms) valve->alertAnimators.push_back(alarm);
  auto* press = wheel->AddComponent<game::CodelockBehaviour>();
  press->noPasswordRequired = true;
  press->onAccesGranted.AddPersistent(valve, "Interact");
  wheel->SetActive(true);
  AddWorldLabel("LAVA VALVE", {kValve.x - 2.1f, kValve.y}, 0.4f, {1, 0.8f, 0.6f, 1});
}

void AddSky() {
  // Lit red from below by the lava, dark with ash above.
  AddSkyGradient({0.45f, 0.16f, 0.1f, 1}, {0.12f, 0.06f, 0.06f, 1}, 3);
  GameObject* far = AddScenery("Far Volcano", FarVolcanoSprite(), {-1, 4.5f, 30}, kFarOrder);
  FollowCamera(*far, 0.75f, 0.85f);
}

void BuildVolcano() {
  AddSky();
  AddBedrock(kBottom, 2000, Painter::Shade(kBasalt, 0.7f));
  AddTerrain("Crater Floor", BasaltSprite(), {kLeft, kBottom});
  game::WaterBehaviour* pool = AddLavaPool();
  AddLavaSpitter(pool);
  std::vector<Animator*> alarms{AddAlarmLamp({-6.5f, GroundTop(-6.5f)}), AddAlarmLamp({10.5f, GroundTop(10.5f)})};
  AddPipe();
  AddValve(pool, alarms);
}

void PlaceVolcanoItems() {
  PlaceItem(kWoodenCrateId, {-8, GroundTop(-8) + 0.6f, 0});
  PlaceItem(kWoodenCrateId, {-1, kPitFloor + 2, 0}, 15);
  PlaceItem(kMetalBarrelId, {9, GroundTop(9) + 0.7f, 0});
}

std::shared_ptr<Sprite> VolcanoThumbnail() { return FarVolcanoSprite(); }
}  // namespace

BuiltInMap VolcanoMap() {
  BuiltInMap map;
  map.scene = kVolcanoScene;
  map.thumbnail = VolcanoThumbnail;
  map.sky = {0.3f, 0.1f, 0.07f, 1};
  // The pit in view and the valve right of the middle, clear of the tool bar's rows.
  map.cameraStart = {3, 1, -10};
  map.cameraSize = 6.5f;
  map.movementMin = {-34, -6};
  map.movementMax = {34, 20};
  map.buildWorld = BuildVolcano;
  map.placeItems = PlaceVolcanoItems;
  return map;
}

}  // namespace content
