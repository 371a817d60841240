#include "content/catalogue/MediaDevices.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/sprites/PropSprites.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/CameraBehaviour.h"
#include "game/items/devices/CameraMonitorBehaviour.h"
#include "game/items/devices/ClockBehaviour.h"
#include "game/items/devices/DisplayBehaviour.h"
#include "game/items/devices/TVBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kVideoCamera = "Video Camera";
constexpr const char* kTv = "TV";
constexpr const char* kWallClock = "Wall Clock";
constexpr const char* kDisplay = "Display";

// The monitor's screen lives on a layer its own camera does not film, so the camera
// never draws the picture it is drawing into.
constexpr int kScreenLayer = 31;

bool InRoundedBox(int x, int y, int w, int h, int r) {
  int dx = std::max({r - x, x - (w - 1 - r), 0});
  int dy = std::max({r - y, y - (h - 1 - r), 0});
  return dx * dx + dy * dy <= r * r;
}

std::shared_ptr<Sprite> CasingSprite(int w, int h, Color body) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    if (!InRoundedBox(x, y, w, h, 2)) return Color::clear();
    bool edge = !InRoundedBox(x, y, w, h, 3) || x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return Painter::Shade(body, edge ? 0.7f : 0.95f + 0.1f * Painter::Noise(x, y, 5));
  });
}

std::shared_ptr<Sprite> VideoCameraSprite() {
  constexpr int w = 24, h = 14;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool body = x >= 2 && x < 17 && y >= 2 && y < 12;
    bool lens = x >= 17 && y >= 4 && y < 10 && (x - 17) <= (y < 7 ? y - 1 : 12 - y) + 2;
    if (lens) return Painter::Shade({0.15f, 0.17f, 0.22f}, 0.8f + 0.05f * (x - 17));
    if (!body) return Color::clear();
    bool edge = x == 2 || x == 16 || y == 2 || y == 11;
    return Painter::Shade({0.22f, 0.23f, 0.26f}, edge ? 0.7f : 1.0f);
  });
}

std::shared_ptr<Sprite> MonitorSprite() { return CasingSprite(40, 30, {0.18f, 0.19f, 0.21f}); }

std::shared_ptr<Sprite> TvSprite() {
  constexpr int w = 44, h = 36;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool leg = y < 4 && (std::abs(x - 10) < 2 || std::abs(x - 33) < 2);
    if (leg) return {0.12f, 0.1f, 0.08f};
    if (y < 4 || !InRoundedBox(x, y - 4, w, h - 4, 4)) return Color::clear();
    return Painter::Shade({0.42f, 0.27f, 0.15f}, 0.9f + 0.15f * Painter::SmoothNoise(float(x), float(y), 3, 17));
  });
}

std::shared_ptr<Sprite> StaticPictureSprite(int w, int h, uint32_t seed) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    float v = 0.35f + 0.6f * Painter::Noise(x, y, seed);
    return {v, v, v * 1.05f, 1};
  });
}

// A pale face peering out of the static: the picture that only sometimes comes on.
std::shared_ptr<Sprite> SecretPictureSprite(int w, int h) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
    bool face = u * u * 4 + v * v * 2.6f < 0.36f;
    bool eye = (std::fabs(std::fabs(u) - 0.12f) < 0.05f) && std::fabs(v - 0.08f) < 0.05f;
    bool mouth = std::fabs(v + 0.15f) < 0.03f && std::fabs(u) < 0.12f;
    float n = 0.1f * Painter::Noise(x, y, 99);
    if (face && !eye && !mouth) return {0.78f + n, 0.8f + n, 0.82f + n, 1};
    return {0.05f + n, 0.06f + n, 0.07f + n, 1};
  });
}

std::shared_ptr<Sprite> ClockFaceSprite() {
  constexpr int d = 32;
  return PaintItemSprite(d, d, [](int x, int y) -> Color {
    float u = x + 0.5f - d / 2.0f, v = y + 0.5f - d / 2.0f;
    float r = std::sqrt(u * u + v * v);
    if (r > d / 2.0f) return Color::clear();
    if (r > d / 2.0f - 2) return {0.25f, 0.2f, 0.15f, 1};
    float a = std::atan2(v, u) * 6 / 3.14159265f;  // twelve ticks around the rim
    bool tick = r > d / 2.0f - 5 && std::fabs(a - std::round(a)) < 0.12f;
    return tick ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.95f, 0.93f, 0.86f, 1};
  });
}

// A hand drawn from the pivot along +x.
std::shared_ptr<Sprite> HandSprite(int length, int thickness, Color c) {
  auto painter = Painter::Create(length * 2, thickness);
  if (!painter) return nullptr;
  painter->Paint([=](int x, int) { return x >= length ? c : Color::clear(); });
  return painter->ToSprite(kPropPixelsPerUnit);
}

// Glowing letters of a short word on the display, five by seven dots each.
std::shared_ptr<Sprite> DisplayTextSprite() {
  static const char* kGlyphs[] = {"10001", "10001", "10001", "11111", "10001", "10001", "10001",   // H
                                  "01110", "00100", "00100", "00100", "00100", "00100", "01110"};  // I
  constexpr int w = 14, h = 9;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    int row = 7 - y, glyph = (x - 1) / 7, col = (x - 1) % 7;
    if (x < 1 || row < 0 || row >= 7 || glyph > 1 || col >= 5) return Color::clear();
    return kGlyphs[glyph * 7 + row][col] == '1' ? Color{0.3f, 1, 0.45f, 1} : Color::clear();
  });
}

void BuildVideoCamera(GameObject& root) {
  BuildItemBody(root, VideoCameraSprite(), game::MaterialType::Metal, 1.5f);
  GameObject* light = DeviceChild(root, "Recording light", FlatSprite(2, 2, {1, 0.15f, 0.1f, 1}), 1, {-0.04f, 0.04f, 0});
  GameObject* hidden = GameObject::Create("Hidden camera", root.transform());
  auto* camera = hidden->AddComponent<Camera>();
  camera->orthographicSize = 3;
  camera->cullingMask = ~(1 << kScreenLayer);

  GameObject* monitor = GameObject::Create("Monitor", root.transform());
  monitor->transform()->SetLocalPosition({1.4f, 0.05f, 0});
  BuildItemBody(*monitor, MonitorSprite(), game::MaterialType::Metal, 3);
  GameObject* screen = GameObject::Create("Screen", monitor->transform());
  screen->SetLayer(kScreenLayer);
  auto* picture = screen->AddComponent<QuadRenderer>();
  picture->size = {34.0f / kPropPixelsPerUnit, 24.0f / kPropPixelsPerUnit};
  picture->sortingOrder = 1;
  GameObject* background = DeviceChild(*monitor, "Background", FlatSprite(34, 24, {0.05f, 0.06f, 0.08f, 1}), 1);
  GameObject* indicator = DeviceChild(*monitor, "Indicator", FlatSprite(2, 2, {0.2f, 1, 0.3f, 1}), 2,
                                {16.0f / kPropPixelsPerUnit, -13.5f / kPropPixelsPerUnit, 0});

  auto* behaviour = root.AddComponent<game::CameraBehaviour>();
  behaviour->camera = camera;
  behaviour->monitorMeshRenderer = picture;
  behaviour->monitor = monitor;
  auto* screenSwitch = monitor->AddComponent<game::CameraMonitorBehaviour>();
  screenSwitch->indicator = indicator;
  screenSwitch->renderImage = screen;
  screenSwitch->background = background;
  screenSwitch->cameraIndicator = light;
  screenSwitch->camera = &root;
  screenSwitch->cameraBehaviour = behaviour;
  BindActivation(*monitor, screenSwitch, "Interact");
}

void BuildTv(GameObject& root) {
  BuildItemBody(root, TvSprite(), game::MaterialType::Wood, 12);
  Vec3 centre{0, 2.0f / kPropPixelsPerUnit, 0};
  GameObject* screenOff = DeviceChild(root, "Screen", FlatSprite(34, 24, {0.08f, 0.1f, 0.09f, 1}), 1, centre);
  (void)screenOff;
  GameObject* picture = DeviceChild(root, "Picture", StaticPictureSprite(34, 24, 3), 2, centre);
  picture->SetActive(false);
  GameObject* secret = DeviceChild(root, "Hidden picture", SecretPictureSprite(34, 24), 3, centre);
  secret->SetActive(false);
  GameObject* indicator = DeviceChild(root, "Indicator", FlatSprite(2, 2, {1, 0.3f, 0.2f, 1}), 2,
                                {18.0f / kPropPixelsPerUnit, -10.0f / kPropPixelsPerUnit, 0});
  indicator->SetActive(false);
  auto* tv = root.AddComponent<game::TVBehaviour>();
  tv->mainImage = picture;
  tv->indicator = indicator;
  tv->secretImage = secret;
  tv->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  tv->tvSound = NoiseClip("TV static", 2, 0.25f, 11);
  BindActivation(root, tv, "Interact");
}

void BuildWallClock(GameObject& root) {
  BuildItemBody(root, ClockFaceSprite(), game::MaterialType::Wood, 1);
  GameObject* hour = DeviceChild(root, "Hour hand", HandSprite(8, 2, {0.1f, 0.1f, 0.1f, 1}), 1);
  GameObject* minute = DeviceChild(root, "Minute hand", HandSprite(12, 1, {0.15f, 0.15f, 0.15f, 1}), 2);
  auto* clock = root.AddComponent<game::ClockBehaviour>();
  clock->hourHand = hour->transform();
  clock->minuteHand = minute->transform();
}

void BuildDisplay(GameObject& root) {
  BuildItemBody(root, CasingSprite(20, 13, {0.12f, 0.13f, 0.14f}), game::MaterialType::Metal, 1);
  GameObject* text = DeviceChild(root, "Text", DisplayTextSprite(), 1);
  text->SetActive(false);
  GameObject* indicator = DeviceChild(root, "Indicator", FlatSprite(1, 1, {0.3f, 1, 0.45f, 1}), 1,
                                {8.5f / kPropPixelsPerUnit, -5.0f / kPropPixelsPerUnit, 0});
  indicator->SetActive(false);
  auto* display = root.AddComponent<game::DisplayBehaviour>();
  display->textObject = text;
  display->indicator = indicator;
  BindActivation(root, display, "TurnActive");
}

void AddDevice(int32_t id, const char* name, const std::string& description, std::shared_ptr<Sprite> icon) {
  AddCatalogueItem(id, name, description, std::move(icon), game::ItemCategory::Energetic);
}

}  // namespace

void RegisterMediaDevices() {
  Templates::Register(kVideoCamera, BuildVideoCamera);
  Templates::Register(kTv, BuildTv);
  Templates::Register(kWallClock, BuildWallClock);
  Templates::Register(kDisplay, BuildDisplay);
  AddDevice(kVideoCameraId, kVideoCamera, "A video camera that shows what it sees on its monitor. Activate the monitor to switch it.", VideoCameraSprite());
  AddDevice(kTvId, kTv, "An old TV set. Activate it to switch it on.", TvSprite());
  AddDevice(kWallClockId, kWallClock, "A clock that tells the time of your device.", ClockFaceSprite());
  AddDevice(kDisplayId, kDisplay, "A small display. Activate it to show its text.", CasingSprite(20, 13, {0.12f, 0.13f, 0.14f}));
}

}  // namespace content
