/*
 * Builds sound, picture and clock devices out of painted sprites, child objects and behaviours. A
 * sprite function colours a small pixel grid; a build function gives the root its body, hangs the
 * moving or glowing parts on it as children, then adds the behaviour and hands it pointers to
 * those parts. Where a device can be activated, the behaviour's method is bound by name at the
 * end. RegisterMediaDevices ties each builder to a template name and enters the same name in the
 * catalogue. The photo camera depends on the printed photo's template, and both filming cameras
 * leave out the layer that the monitor's picture sits on.
 */
#include "content/catalogue/MediaDevices.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/sprites/PropSprites.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/tools/ContextButton.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/CameraBehaviour.h"
#include "game/items/devices/CameraMonitorBehaviour.h"
#include "game/items/devices/ClockBehaviour.h"
#include "game/items/devices/DisplayBehaviour.h"
#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "game/items/devices/PhotoCamera.h"
#include "game/items/devices/RadioBehaviour.h"
#include "game/items/devices/TripodBehaviour.h"
#include "game/items/devices/TVBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kVideoCamera = "Video Camera";
constexpr const char* kTv = "TV";
constexpr const char* kWallClock = "Wall Clock";
constexpr const char* kDisplay = "Display";
constexpr const char* kMusicPlayer = "Music Player";
constexpr const char* kRadio = "Radio";
constexpr const char* kNoteBlock = "Note Block";
constexpr const char* kPhotoCamera = "Photo Camera";
constexpr const char* kPrintedPhoto = "Photo";

// The monitor's screen lives on a layer its own camera does not film, so the camera
// never draws the picture it is drawing into.
constexpr int kScreenLayer = 31;

// Measures how far a pixel lies beyond the box shrunk by r on each side, and accepts it within
// distance r; along straight edges one of the two distances is zero. With r = 2, corner pixel (0,
// 0) gives 4 + 4 = 8, above 4, so it is cut, while (2, 0) gives 4 and stays. Pixels outside the
// box also fail, so callers may pass shifted coordinates.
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
    // Tapers the lens by row. Rows 4 and 9 allow five columns past x = 17 and end at x = 22, while
    // the rows between them reach the last column, 23.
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
    // The legs are three pixels wide, centred on columns 10 and 33, which mirror each other in the
    // 44 pixel width. Row 0 is the bottom of the picture.
    bool leg = y < 4 && (std::abs(x - 10) < 2 || std::abs(x - 33) < 2);
    if (leg) return {0.12f, 0.1f, 0.08f};
    // The cabinet starts above the four leg rows, so the rounded box is tested with y moved down
    // by 4 and the height cut by 4.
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
    // Coordinates run from -0.5 to 0.5 whatever the picture's size, so the face scales with it.
    // The ellipse below reaches 0.3 sideways and about 0.37 up and down; the eyes sit 0.12 to each
    // side of the middle and 0.08 above it.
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
    // Turns the angle into twelfths of a circle, so a whole number falls every 30 degrees:
    // straight up, a quarter turn, gives 3. The test below accepts 0.12 of a step, or 3.6 degrees,
    // to either side, and marks only the three pixels inside the rim.
    float a = std::atan2(v, u) * 6 / 3.14159265f;  // twelve ticks around the rim
    bool tick = r > d / 2.0f - 5 && std::fabs(a - std::round(a)) < 0.12f;
    return tick ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.95f, 0.93f, 0.86f, 1};
  });
}

// A hand drawn from the pivot along +x.
std::shared_ptr<Sprite> HandSprite(int length, int thickness, Color c) {
  // The canvas is twice the hand's length and only its right half is coloured, which puts the
  // inner end of the hand at the middle of the picture. For a length of 8, columns 8 to 15 of 16
  // are painted. Returns null when no canvas can be made.
  auto painter = Painter::Create(length * 2, thickness);
  if (!painter) return nullptr;
  painter->Paint([=](int x, int) { return x >= length ? c : Color::clear(); });
  return painter->ToSprite(kPropPixelsPerUnit);
}

// Glowing letters of a short word on the display, five by seven dots each.
std::shared_ptr<Sprite> DisplayTextSprite() {
  // Seven strings per letter, top row first; the lookup below counts on that number and order.
  static const char* kGlyphs[] = {"10001", "10001", "10001", "11111", "10001", "10001", "10001",   // H
                                  "01110", "00100", "00100", "00100", "00100", "00100", "01110"};  // I
  constexpr int w = 14, h = 9;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // Each letter has a cell seven pixels wide, five dots and two blank, starting at x = 1, and
    // rows are flipped because y grows upwards. Pixel (10, 7) is row 0, glyph 1, column 2, which
    // reads the third character of the eighth string.
    int row = 7 - y, glyph = (x - 1) / 7, col = (x - 1) % 7;
    // Must come before the table is read: at x = 0 the column is -1, and the top and bottom pixel
    // rows give rows -1 and 7.
    if (x < 1 || row < 0 || row >= 7 || glyph > 1 || col >= 5) return Color::clear();
    return kGlyphs[glyph * 7 + row][col] == '1' ? Color{0.3f, 1, 0.45f, 1} : Color::clear();
  });
}

// Makes two bodies, the camera on the root and the monitor as its child. The picture's path runs
// from the hidden camera through CameraBehaviour on the root to the quad on the monitor, and the
// switch on the monitor holds links back to the camera and its recording light.
void BuildVideoCamera(GameObject& root) {
  BuildItemBody(root, VideoCameraSprite(), game::MaterialType::Metal, 1.5f);
  GameObject* light = DeviceChild(root, "Recording light", FlatSprite(2, 2, {1, 0.15f, 0.1f, 1}), 1, {-0.04f, 0.04f, 0});
  GameObject* hidden = GameObject::Create("Hidden camera", root.transform());
  auto* camera = hidden->AddComponent<Camera>();
  camera->orthographicSize = 3;
  // Clears the one bit of kScreenLayer and keeps the other layers visible. It works together with
  // the SetLayer call on the screen below; changing one without the other would let the camera
  // film its own picture.
  camera->cullingMask = ~(1 << kScreenLayer);

  GameObject* monitor = GameObject::Create("Monitor", root.transform());
  monitor->transform()->SetLocalPosition({1.4f, 0.05f, 0});
  BuildItemBody(*monitor, MonitorSprite(), game::MaterialType::Metal, 3);
  GameObject* screen = GameObject::Create("Screen", monitor->transform());
  screen->SetLayer(kScreenLayer);
  auto* picture = screen->AddComponent<QuadRenderer>();
  // The same 34 by 24 pixels as the Background plate, so the two cover the same area of the
  // casing.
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
  // Bound to the monitor rather than the root, so it is the monitor that the player activates. The
  // method is given as a string, which the compiler cannot check against the class.
  BindActivation(*monitor, screenSwitch, "Interact");
}

void BuildTv(GameObject& root) {
  BuildItemBody(root, TvSprite(), game::MaterialType::Wood, 12);
  // The cabinet fills rows 4 to 35 of a picture 36 high, so its middle is row 20 while the
  // picture's is 18. The screen layers are raised by those two pixels.
  Vec3 centre{0, 2.0f / kPropPixelsPerUnit, 0};
  GameObject* screenOff = DeviceChild(root, "Screen", FlatSprite(34, 24, {0.08f, 0.1f, 0.09f, 1}), 1, centre);
  (void)screenOff;
  // Three pictures of one size lie on the same spot, at sorting orders 1, 2 and 3. The dark screen
  // stays on, and each layer above hides those below while it is active; both upper ones start
  // switched off.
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

// Has no activation binding, unlike its neighbours here: the behaviour gets the two hands and
// nothing to switch. The longer, thinner minute hand is drawn over the hour hand.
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
  // Text and indicator both start hidden, so a new display is dark until its behaviour turns them
  // on.
  text->SetActive(false);
  GameObject* indicator = DeviceChild(root, "Indicator", FlatSprite(1, 1, {0.3f, 1, 0.45f, 1}), 1,
                                {8.5f / kPropPixelsPerUnit, -5.0f / kPropPixelsPerUnit, 0});
  indicator->SetActive(false);
  auto* display = root.AddComponent<game::DisplayBehaviour>();
  display->textObject = text;
  display->indicator = indicator;
  // This behaviour is switched through TurnActive, not the Interact that the TV and radio use, so
  // the string cannot be copied from one device to another.
  BindActivation(root, display, "TurnActive");
}

std::shared_ptr<Sprite> SpeakerSprite(int d) {
  return PaintItemSprite(d, d, [=](int x, int y) -> Color {
    float u = x + 0.5f - d / 2.0f, v = y + 0.5f - d / 2.0f;
    // Distance as a share of the radius, so the cap, cone and bright outer ring keep their
    // proportions at either size used here, 12 for the music player and 10 for the radio.
    float r = std::sqrt(u * u + v * v) / (d / 2.0f);
    if (r > 1) return Color::clear();
    if (r < 0.3f) return {0.32f, 0.32f, 0.34f, 1};
    return Painter::Shade({0.1f, 0.1f, 0.11f}, r > 0.85f ? 1.6f : 0.9f + 0.3f * r);
  });
}

std::shared_ptr<Sprite> BoomboxSprite() {
  constexpr int w = 40, h = 22;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // Four rows above the body: a bar along the top row, and a post two pixels wide at each end,
    // columns 8 to 9 and 30 to 31. What lies between them stays clear.
    bool handle = y >= 18 && x >= 8 && x < 32 && (y == h - 1 || x < 10 || x >= 30);
    if (handle) return {0.15f, 0.15f, 0.16f, 1};
    if (y >= 18 || !InRoundedBox(x, y, w, 18, 3)) return Color::clear();
    bool deck = x >= 16 && x < 24 && y >= 5 && y < 12;
    // The comparison counts as 0 or 1, so each third row is shaded 1.02 and the others 0.92, which
    // gives faint ribs.
    return Painter::Shade(deck ? Color{0.3f, 0.32f, 0.36f} : Color{0.62f, 0.12f, 0.14f}, 0.92f + 0.1f * (y % 3 == 0));
  });
}

std::shared_ptr<Sprite> RadioSprite() {
  constexpr int w = 34, h = 20;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool antenna = x == w - 5 && y >= 16;
    if (antenna) return {0.6f, 0.6f, 0.62f, 1};
    if (y >= 16 || !InRoundedBox(x, y, w, 16, 3)) return Color::clear();
    bool window = x >= 18 && x < 31 && y >= 8 && y < 13;
    if (window) return {0.06f, 0.12f, 0.08f, 1};
    return Painter::Shade({0.55f, 0.45f, 0.3f}, 0.9f + 0.12f * Painter::SmoothNoise(float(x), float(y), 4, 31));
  });
}

std::shared_ptr<Sprite> NoteBlockSprite() {
  constexpr int d = 20;
  return PaintItemSprite(d, d, [](int x, int y) -> Color {
    bool edge = x == 0 || y == 0 || x == d - 1 || y == d - 1;
    bool stem = x == 11 && y >= 6 && y < 15;
    // A flattened note head, columns 7 to 11 and rows 5 to 7. Its right edge is column 11, the
    // stem's column, so the two join.
    bool head = (x - 9) * (x - 9) + (y - 6) * (y - 6) * 2 <= 6;
    // The flag widens downwards from the stem: one pixel on row 14, two on row 13 and three on row
    // 12.
    bool flag = y >= 12 && y < 15 && x > 11 && x <= 11 + (15 - y);
    if (stem || head || flag) return {0.1f, 0.08f, 0.06f, 1};
    return Painter::Shade({0.52f, 0.33f, 0.2f}, edge ? 0.65f : 0.95f + 0.1f * Painter::Noise(x, y, 8));
  });
}

// The small green light shared by the music player and the radio. It starts switched off, and the
// caller must hand the returned object to its behaviour, or nothing here will light it.
GameObject* Indicator(GameObject& root, Vec3 at) {
  GameObject* light = DeviceChild(root, "Indicator", FlatSprite(2, 2, {0.2f, 1, 0.3f, 1}), 3, at);
  light->SetActive(false);
  return light;
}

// The pitches of C major from the note block's sample up: C4 D4 E4 F4 G4 A4 B4 C5.
constexpr float kC4 = 261.63f, kD4 = 293.66f, kE4 = 329.63f, kF4 = 349.23f, kG4 = 392.0f, kA4 = 440.0f,
                kB4 = 493.88f, kC5 = 523.25f;

void BuildMusicPlayer(GameObject& root) {
  BuildItemBody(root, BoomboxSprite(), game::MaterialType::Other, 3);
  // The left speaker is kept because the behaviour needs its transform; the right one is
  // decoration and is not passed on.
  GameObject* speaker = DeviceChild(root, "Speaker", SpeakerSprite(12), 1, {-12.0f / kPropPixelsPerUnit, -2.0f / kPropPixelsPerUnit, 0});
  DeviceChild(root, "Right speaker", SpeakerSprite(12), 1, {12.0f / kPropPixelsPerUnit, -2.0f / kPropPixelsPerUnit, 0});
  // BuildItemBody must have run by now, since it supplies the PhysicalBehaviour that is used here
  // without a null check.
  auto* physical = root.GetComponent<game::PhysicalBehaviour>();
  auto* pitch = root.AddComponent<game::ParameterBehaviour>();
  pitch->physicalBehaviour = physical;
  pitch->hasFloatParameter = true;
  pitch->floatChangingText = "Pitch";
  // Starts at the sample's normal pitch. The range below keeps the value above zero and at most at
  // 3.
  pitch->_float = 1;
  pitch->minValue = 0.1f;
  pitch->maxValue = 3;
  auto* player = root.AddComponent<game::MusicPlayerBehaviour>();
  player->indicator = Indicator(root, {0, 6.0f / kPropPixelsPerUnit, 0});
  player->parameterBehaviour = pitch;
  player->speakerTransform = speaker->transform();
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(player, "Interact", false);
  game::ContextButton::StartButtons load;
  load.buttonText = "Load music";
  load.onClick.AddPersistent(player, "LoadMusic");
  // The button is moved into the list, so load must be complete before this step and not be used
  // after it.
  physical->contextButtons.push_back(std::move(load));
}

void BuildRadio(GameObject& root) {
  BuildItemBody(root, RadioSprite(), game::MaterialType::Wood, 2);
  GameObject* speaker = DeviceChild(root, "Speaker", SpeakerSprite(10), 1, {-8.0f / kPropPixelsPerUnit, -0.5f / kPropPixelsPerUnit, 0});
  GameObject* eq = GameObject::Create("Equaliser", root.transform());
  auto* line = eq->AddComponent<LineRenderer>();
  // The two points set below are relative to the radio, so the line travels and turns with it.
  line->useWorldSpace = false;
  line->sortingOrder = 2;
  line->colorGradient = Gradient::Constant({0.35f, 1, 0.45f, 1});
  line->SetPositionCount(2);
  // Measured from the middle of the 34 by 20 picture, this point falls at column 19.5 and row
  // 11.5, inside the dark window that RadioSprite paints.
  line->SetPosition(0, {2.5f / kPropPixelsPerUnit, 1.5f / kPropPixelsPerUnit, 0});
  line->SetPosition(1, {14.5f / kPropPixelsPerUnit, 1.5f / kPropPixelsPerUnit, 0});
  auto* radio = root.AddComponent<game::RadioBehaviour>();
  radio->sounds = {MelodyClip("Morning song", {kC4, kE4, kG4, kC5, kG4, kE4, kC4, 0}, 0.4f, 0.3f),
                   MelodyClip("Evening song", {kA4, kG4, kF4, kE4, kD4, kE4, kC4, 0}, 0.5f, 0.3f),
                   MelodyClip("Dance", {kC4, kC4, kG4, kG4, kA4, kA4, kG4, 0, kF4, kF4, kE4, kE4, kD4, kD4, kC4, 0}, 0.3f, 0.3f),
                   MelodyClip("Walk", {kE4, kD4, kC4, kD4, kE4, kE4, kE4, 0, kB4, kA4, kG4, 0}, 0.35f, 0.3f)};
  radio->tapeSound = NoiseClip("Tape", 0.4f, 0.15f, 41);
  radio->indicator = Indicator(root, {-13.0f / kPropPixelsPerUnit, 5.0f / kPropPixelsPerUnit, 0});
  radio->speakerTransform = speaker->transform();
  radio->eqLineRenderer = line;
  BindActivation(root, radio, "Interact");
}

void BuildNoteBlock(GameObject& root) {
  BuildItemBody(root, NoteBlockSprite(), game::MaterialType::Wood, 2);
  // A second copy of the block's picture over the first. The behaviour gets this child, so what it
  // does to the child leaves the root's own sprite and collider as they are.
  GameObject* face = DeviceChild(root, "Face", NoteBlockSprite(), 1);
  auto* block = root.AddComponent<game::NoteBlockBehaviour>();
  block->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  // Recorded at C4, the lowest of the pitches listed above, so the other notes lie upwards from
  // it.
  block->baseNoteClip = MelodyClip("Note", {kC4}, 0.9f, 0.5f);
  block->dynamicObject = face;
  block->particle = AsDust(BurstParticles(root, "Notes", 6, {0.2f, 0.2f, 0.25f, 1}));
  // Negative gravity makes the particles drift up instead of falling.
  block->particle->main.gravityModifier = -0.2f;
  BindActivation(root, block, "PlayNote");
  game::ContextButton::StartButtons choose;
  choose.buttonText = "Choose note";
  choose.onClick.AddPersistent(block, "ChoosePianoNote");
  root.GetComponent<game::PhysicalBehaviour>()->contextButtons.push_back(std::move(choose));
}

std::shared_ptr<Sprite> PhotoCameraSprite() {
  constexpr int w = 26, h = 18;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool top = y >= 14 && x >= 4 && x < 11;
    if (y >= 14 && !top) return Color::clear();
    if (y < 14 && !InRoundedBox(x, y, w, 14, 2)) return Color::clear();
    // The lens centre lies between columns 15 and 16. Its two circles are tested before the strap,
    // so the lens covers the strap rows that cross it.
    float u = x - 15.5f, v = y - 7;
    float r = std::sqrt(u * u + v * v);
    if (r < 3) return {0.2f, 0.28f, 0.4f, 1};
    if (r < 5) return {0.08f, 0.08f, 0.09f, 1};
    bool strap = y >= 4 && y < 6;
    return Painter::Shade(strap ? Color{0.35f, 0.24f, 0.15f} : Color{0.16f, 0.16f, 0.17f}, top ? 0.8f : 1.0f);
  });
}

std::shared_ptr<Sprite> TripodSprite() {
  constexpr int w = 24, h = 30;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    // The legs start together at the top and move out by 0.38 pixels per row. At row 0 the spread
    // is 29 x 0.38 = 11.02, which paints the two outermost columns on each side of the 24 pixel
    // picture.
    float spread = (h - 1 - y) * 0.38f;
    bool leg = std::fabs(std::fabs(x + 0.5f - w / 2.0f) - spread) < 1.0f || (std::fabs(x + 0.5f - w / 2.0f) < 1 && y > 4);
    bool head = y >= h - 3 && std::abs(x - w / 2) < 4;
    if (head) return {0.12f, 0.12f, 0.13f, 1};
    return leg ? Color{0.45f, 0.46f, 0.5f, 1} : Color::clear();
  });
}

// The blank white card a photo is printed on, until a picture replaces it.
std::shared_ptr<Sprite> BlankPhotoSprite() {
  auto painter = Painter::Create(57, 83);
  if (!painter) return nullptr;
  painter->Paint([](int x, int y) -> Color {
    bool picture = x >= 3 && x < 54 && y >= 3 && y < 80;
    return picture ? Color{0.82f, 0.84f, 0.86f, 1} : Color{0.98f, 0.98f, 0.97f, 1};
  });
  // The card has a tenth of the photo's pixel density. If kPixelsPerUnit is 100, 57 by 83 pixels
  // come out at 5.7 by 8.3 units, the size of the collider in BuildPrintedPhoto; the three numbers
  // have to change together.
  return painter->ToSprite(static_cast<float>(game::PhotoBehaviour::kPixelsPerUnit) / 10);
}

void BuildPrintedPhoto(GameObject& root) {
  root.AddComponent<SpriteRenderer>()->sprite = BlankPhotoSprite();
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(0.05f);
  auto* card = root.AddComponent<BoxCollider2D>();
  card->SetSize({5.7f, 8.3f});
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = game::MaterialType::Other;
  // Printed copies are made by the camera, not the spawn menu, so they carry their
  // catalogue id from here: saves need it to bring them back.
  physical->itemID = kPrintedPhotoId;
  auto* photo = root.AddComponent<game::PhotoBehaviour>();
  photo->spriteRenderer = root.GetComponent<SpriteRenderer>();
  photo->collider = card;
  photo->rb = body;
  // The size the camera prints at when it is not resized.
  root.transform()->SetLocalScale({0.4f, 0.4f, 1});
}

void BuildPhotoCamera(GameObject& root) {
  BuildItemBody(root, PhotoCameraSprite(), game::MaterialType::Metal, 1);
  GameObject* stand = GameObject::Create("Tripod", root.transform());
  // The camera's picture ends 9 pixels below its middle and the stand's top lies 15 above its own,
  // so an offset of 22 makes them overlap by two pixels and leaves no gap.
  stand->transform()->SetLocalPosition({0, -22.0f / kPropPixelsPerUnit, 0});
  BuildItemBody(*stand, TripodSprite(), game::MaterialType::Metal, 2);
  auto* mount = root.AddComponent<FixedJoint2D>();
  mount->SetConnectedBody(stand->GetComponent<Rigidbody2D>());
  auto* tripod = root.AddComponent<game::TripodBehaviour>();
  // The camera and its stand overlap where they meet, so their colliders are listed here to stop
  // them pushing each other apart against the joint.
  tripod->objectsToDisableCollision = {root.GetComponent<Collider2D>(), stand->GetComponent<Collider2D>()};
  tripod->mainJoint = mount;

  GameObject* lens = GameObject::Create("Capture camera", root.transform());
  auto* capture = lens->AddComponent<Camera>();
  // The same mask as the video camera's, so a photo that includes a monitor leaves out its live
  // picture.
  capture->cullingMask = ~(1 << kScreenLayer);
  GameObject* slot = GameObject::Create("Print slot", root.transform());
  // Nine pixels up is the top edge of the 18 pixel high camera picture.
  slot->transform()->SetLocalPosition({-4.0f / kPropPixelsPerUnit, 9.0f / kPropPixelsPerUnit, 0});
  GameObject* flash = DeviceChild(root, "Flash", FlatSprite(5, 3, {1, 1, 0.92f, 1}), 2,
                                  {-5.0f / kPropPixelsPerUnit, 8.0f / kPropPixelsPerUnit, 0});
  // The light sits on the flash object itself, so switching that object off darkens the light
  // along with the sprite.
  auto* light = flash->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->intensity = 3;
  light->pointLightOuterRadius = 6;

  auto* camera = root.AddComponent<game::PhotoCamera>();
  camera->captureCamera = capture;
  // Looked up by name when the camera is built, so the photo's template must be registered by
  // then.
  camera->photoPrefab = Templates::Get(kPrintedPhoto);
  camera->printSlot = slot->transform();
  camera->indicatorObject = flash;
  camera->indicatorLight = light;
  camera->shotSound = NoiseClip("Shutter", 0.08f, 0.5f, 51);
  camera->printSound = MelodyClip("Printer", {90, 95, 90, 95, 90, 95, 90, 95}, 0.12f, 0.15f);
  camera->particle = AsSparks(BurstParticles(root, "Flash sparks", 10, {1, 1, 0.85f, 1}));
  BindActivation(root, camera, "Use");
}

// Fixes the category for the devices; an item that belongs elsewhere calls AddCatalogueItem
// directly, as the printed photo does.
void AddDevice(int32_t id, const char* name, const std::string& description, std::shared_ptr<Sprite> icon) {
  AddCatalogueItem(id, name, description, std::move(icon), game::ItemCategory::Energetic);
}

}  // namespace

// Templates come first, catalogue entries after, so a name can already be resolved when its entry
// appears. The same name constant is used in both places and links the two.
void RegisterMediaDevices() {
  Templates::Register(kVideoCamera, BuildVideoCamera);
  Templates::Register(kTv, BuildTv);
  Templates::Register(kWallClock, BuildWallClock);
  Templates::Register(kDisplay, BuildDisplay);
  Templates::Register(kMusicPlayer, BuildMusicPlayer);
  Templates::Register(kRadio, BuildRadio);
  Templates::Register(kNoteBlock, BuildNoteBlock);
  // Registered ahead of the photo camera, whose builder asks for this template.
  Templates::Register(kPrintedPhoto, BuildPrintedPhoto);
  Templates::Register(kPhotoCamera, BuildPhotoCamera);
  AddDevice(kVideoCameraId, kVideoCamera, "A video camera that shows what it sees on its monitor. Activate the monitor to switch it.", VideoCameraSprite());
  AddDevice(kTvId, kTv, "An old TV set. Activate it to switch it on.", TvSprite());
  AddDevice(kWallClockId, kWallClock, "A clock that tells the time of your device.", ClockFaceSprite());
  AddDevice(kMusicPlayerId, kMusicPlayer, "Plays a sound file of your own on a loop. Load one from its menu, set its pitch, activate it to play or pause.", BoomboxSprite());
  AddDevice(kRadioId, kRadio, "A radio playing its songs in a shuffled order. Activate it to switch it.", RadioSprite());
  AddDevice(kNoteBlockId, kNoteBlock, "Plays one note when activated. Choose the note from its menu.", NoteBlockSprite());
  AddDevice(kPhotoCameraId, kPhotoCamera, "A camera on a tripod. Activate it to take a photo of what is in front of it.", PhotoCameraSprite());
  // Listed as a prop, not a device. The id is the one BuildPrintedPhoto writes into each copy, and
  // the two must stay equal for a saved photo to be found again.
  AddCatalogueItem(kPrintedPhotoId, kPrintedPhoto, "A printed photo. The photo camera prints them.", BlankPhotoSprite(), game::ItemCategory::Prop);
  // Repeats the size and colour from BuildDisplay, so a change to the casing there has to be made
  // here too, or the icon will no longer match the item.
  AddDevice(kDisplayId, kDisplay, "A small display. Activate it to show its text.", CasingSprite(20, 13, {0.12f, 0.13f, 0.14f}));
}

}  // namespace content
