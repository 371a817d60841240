#include <cmath>
#include <memory>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/Doors.h"
#include "content/catalogue/Grenades.h"
#include "content/maps/BackgroundBake.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "content/ui/LoreComputerWindow.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/bosses/DoorKnocking.h"
#include "game/bosses/JointDoor.h"
#include "game/bosses/SecretNuclearTrigger.h"
#include "game/items/devices/CodelockBehaviour.h"
#include "game/items/devices/FireTrigger.h"
#include "game/items/devices/HealTrigger.h"
#include "game/items/devices/LoreComputerMessageSO.h"
#include "game/items/devices/SlidingDoorBehaviour.h"
#include "game/items/devices/ActionBombTrigger.h"
#include "game/items/devices/ButtonTrigger.h"
#include "game/items/devices/HelloTrigger.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/living/HumanoidBehaviour.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "content/catalogue/Humans.h"
#include "game/items/devices/FlashingObjectBehaviour.h"
#include "game/tools/FlickerLight2D.h"

using namespace engine;

namespace content {

namespace {
constexpr float kLeft = -42, kRight = 42;
constexpr float kBottom = -8;
constexpr float kPixelsPerUnit = 16;
// The base: a hall from the hinged gate to the blast door, and a store room behind it.
constexpr float kHallLeft = -16, kBlastDoorX = 4, kStoreRight = 12;
constexpr float kRoof = 6;
constexpr float kGateHeight = 3.4f, kBlastDoorHeight = 3.6f;
constexpr float kWall = 0.5f;
// The sealed bunker under the east field: a room in the ground behind a plug of earth.
constexpr float kVaultLeft = 23, kVaultRight = 33, kVaultFloor = -5.5f;
constexpr const char* kDoorCode = "1947";
constexpr int kIgnoreRaycastLayer = 2;
// The floor button's plate rests this high and sinks this far when stood on.
constexpr float kButtonRest = 0.22f, kButtonTravel = 0.12f;
const Color kConcrete{0.4f, 0.41f, 0.43f, 1};
const Color kEarth{0.4f, 0.34f, 0.28f, 1};
const Color kMetal{0.36f, 0.4f, 0.44f, 1};

bool InVault(float x, float y) { return x > kVaultLeft && x < kVaultRight && y > kVaultFloor && y < 0; }

Color EarthAt(int px, int py, float depth) {
  Color c = depth < 0.3f ? Color{0.42f, 0.5f, 0.3f, 1} : kEarth;
  return Painter::Shade(c, 0.88f + 0.2f * Painter::Noise(px, py, 61));
}

std::shared_ptr<Sprite> GroundSprite(bool plug) {
  float left = plug ? kVaultLeft : kLeft, right = plug ? kVaultRight : kRight;
  float bottom = plug ? kVaultFloor : kBottom;
  int w = static_cast<int>((right - left) * kPixelsPerUnit), h = static_cast<int>((0 - bottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [=](int px, int py) -> Color {
    float x = left + (px + 0.5f) / kPixelsPerUnit, y = bottom + (py + 0.5f) / kPixelsPerUnit;
    if (InVault(x, y) != plug) return Color::clear();
    return EarthAt(static_cast<int>(x * kPixelsPerUnit), static_cast<int>(y * kPixelsPerUnit), -y);
  });
}

std::shared_ptr<Sprite> HillsSprite() {
  return PaintMapSprite(640, 80, 8, [](int px, int py) -> Color {
    float x = px / 8.0f, y = py / 8.0f;
    float ridge = 4 + 2.5f * std::sin(x * 0.07f) + 1.2f * std::sin(x * 0.19f + 1);
    if (y < ridge) return Painter::Shade({0.32f, 0.38f, 0.42f, 1}, 0.95f + 0.05f * Painter::Noise(px, py, 63));
    return Color::clear();
  });
}

std::shared_ptr<Sprite> TerminalSprite() {
  return PaintMapSprite(40, 36, 32, [](int x, int y) -> Color {
    bool desk = y < 14 && x >= 0 && x < 40 && (y >= 11 || x < 3 || x >= 37);
    bool monitor = y >= 16 && y < 34 && x >= 8 && x < 32;
    bool screen = y >= 18 && y < 32 && x >= 10 && x < 30;
    bool stand = y >= 14 && y < 16 && x >= 18 && x < 22;
    if (screen) return ((y / 3) % 2 == 0 && x < 10 + (y * 7) % 17) ? Color{0.4f, 1, 0.5f, 1} : Color{0.05f, 0.2f, 0.1f, 1};
    if (monitor || stand) return {0.25f, 0.26f, 0.28f, 1};
    if (desk) return {0.45f, 0.35f, 0.25f, 1};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> KeypadSprite() {
  return PaintMapSprite(14, 20, 32, [](int x, int y) -> Color {
    if (x == 0 || y == 0 || x == 13 || y == 19) return {0.15f, 0.15f, 0.17f, 1};
    if (y >= 14 && y < 18 && x >= 2 && x < 12) return {0.1f, 0.3f, 0.15f, 1};
    bool key = (x - 2) % 4 < 2 && (y - 2) % 3 < 2 && x >= 2 && x < 12 && y >= 2 && y < 13;
    return key ? Color{0.8f, 0.8f, 0.75f, 1} : Color{0.3f, 0.32f, 0.35f, 1};
  });
}

std::shared_ptr<Sprite> RadiationSignSprite() {
  return PaintMapSprite(32, 32, 32, [](int px, int py) -> Color {
    float dx = px - 15.5f, dy = py - 15.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 15) return Color::clear();
    float a = std::atan2(dy, dx) * 180 / 3.14159f + 90;
    bool blade = r > 4 && r < 13 && std::fmod(a + 360, 120.0f) < 60;
    if (r < 3 || blade) return {0.1f, 0.1f, 0.1f, 1};
    return {0.95f, 0.8f, 0.1f, 1};
  });
}

std::shared_ptr<Sprite> CrossSignSprite() {
  return PaintMapSprite(16, 16, 16, [](int x, int y) -> Color {
    bool cross = (x >= 6 && x < 10) || (y >= 6 && y < 10);
    return cross ? Color{0.2f, 0.8f, 0.3f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
  });
}

std::shared_ptr<Sprite> FlameSprite() {
  return PaintMapSprite(24, 20, 16, [](int x, int y) -> Color {
    float cx = std::abs(x - 11.5f), height = 20 - cx * 1.6f - 3 * Painter::Noise(x, 0, 67);
    if (y > height) return Color::clear();
    float t = y / 20.0f;
    return {1, 0.85f - 0.6f * t, 0.2f - 0.2f * t, 0.9f};
  });
}

// A small dome lamp; lit, its glass glows.
std::shared_ptr<Sprite> BeaconSprite(bool lit) {
  return PaintMapSprite(8, 6, 16, [lit](int x, int y) -> Color {
    if (y < 2) return lit ? Color::clear() : Color{0.25f, 0.25f, 0.27f, 1};
    float dx = x - 3.5f, dy = y - 1.5f;
    if (dx * dx + dy * dy > 16) return Color::clear();
    return lit ? Color{1, 0.3f, 0.2f, 1} : Color{0.45f, 0.12f, 0.1f, 1};
  });
}

// The plate of a floor button and the small lamp that shows it pressed.
std::shared_ptr<Sprite> PlateSprite() {
  return PaintMapSprite(20, 3, 16, [](int x, int y) -> Color {
    return Painter::Shade({0.75f, 0.2f, 0.15f, 1}, (y == 2 || x == 0 || x == 19) ? 1.1f : 0.85f);
  });
}

std::shared_ptr<Sprite> BunkerThumbnail() { return RadiationSignSprite(); }

void AddSky() {
  // Dusk: pale at the horizon, deepening overhead.
  AddSkyGradient({0.75f, 0.6f, 0.6f, 1}, {0.25f, 0.25f, 0.45f, 1}, 3);
  GameObject* hills = AddScenery("Far Hills", HillsSprite(), {0, 3.5f, 30}, kFarOrder);
  FollowCamera(*hills, 0.7f, 0.85f);
  if (GameObject* sky = GameObject::Find("Sky")) KeepOutOfBake(*sky, "follows the view");
  KeepOutOfBake(*hills, "drifts with the view at its own pace");
}

// A flat picture behind the base, its colour painted into its texture rather than tinting
// a white one: the hall's baked picture stores the painted steps of 255 as they are, so a
// lamp's light multiplies the same value on the picture as on the piece.
GameObject* Backdrop(const std::string& name, Vec2 from, Vec2 to, Color color) {
  GameObject* wall = AddSolid(name, (from + to) / 2, to - from, Color::white(), kNearOrder);
  wall->GetComponent<Collider2D>()->SetEnabled(false);
  wall->GetComponent<SpriteRenderer>()->sprite = PaintMapSprite(4, 4, 4, [color](int, int) { return color; });
  return wall;
}

constexpr float kCeilingLightIntensity = 0.6f;

// The lamp's fixture is a picture on the hall's wall; its light stays a light of its own.
Light2D* AddCeilingLight(Vec2 at, Transform& hall) {
  GameObject* lamp = Backdrop("Ceiling Lamp", {at.x - 0.4f, at.y - 0.15f}, {at.x + 0.4f, at.y}, {1, 0.95f, 0.8f, 1});
  lamp->transform()->SetParent(&hall, true);
  auto* light = GameObject::Create("Light", lamp->transform())->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1, 0.95f, 0.8f, 1};
  light->pointLightOuterRadius = 5;
  light->intensity = kCeilingLightIntensity;
  return light;
}

// The store room's old lamp has a loose contact: calm a while, then it stutters.
void MakeFlicker(Light2D& light) {
  light.gameObject()->SetActive(false);
  auto* flicker = light.gameObject()->AddComponent<game::FlickerLight2D>();
  flicker->baseIntensity = kCeilingLightIntensity;
  flicker->flickerIntensityRange = 0.35f;
  light.gameObject()->SetActive(true);
}

// A gate hung from the top of its opening: a tap swings it up and lets it down again.
void AddHingedGate() {
  GameObject* gate = GameObject::Create("Hinged Gate");
  gate->transform()->SetPosition({kHallLeft, kGateHeight / 2, 0});
  gate->SetActive(false);
  auto* picture = gate->AddComponent<SpriteRenderer>();
  picture->sprite = PaintMapSprite(6, 54, 16, [](int x, int y) {
    return Painter::Shade(kMetal, (y % 9 == 0 || x == 0) ? 0.7f : 1.0f);
  });
  picture->sortingOrder = kPropOrder;
  auto* body = gate->AddComponent<Rigidbody2D>();
  body->SetMass(40);
  gate->AddComponent<BoxCollider2D>()->SetSize({0.35f, kGateHeight});
  auto* hinge = gate->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({0, kGateHeight / 2});
  hinge->SetUseLimits(true);
  hinge->SetLimits({0, 0});
  auto* door = gate->AddComponent<game::JointDoor>();
  door->joint = hinge;
  door->openAngle = -90;
  door->hasSpeed = true;
  door->speed = 120;
  auto* press = gate->AddComponent<game::CodelockBehaviour>();
  press->noPasswordRequired = true;
  press->onAccesGranted.AddPersistent(door, "Interact");
  gate->SetActive(true);
}

void AddBaseShell(Transform& hall) {
  Backdrop("Hall Wall", {kHallLeft, 0}, {kStoreRight, kRoof}, {0.3f, 0.32f, 0.34f, 1})->transform()->SetParent(&hall, true);
  AddSolid("Roof", {(kHallLeft + kStoreRight) / 2, kRoof + kWall / 2}, {kStoreRight - kHallLeft + kWall, kWall}, kConcrete);
  AddSolid("Gate Lintel", {kHallLeft, (kRoof + kGateHeight) / 2}, {kWall, kRoof - kGateHeight}, kConcrete);
  AddSolid("Blast Door Lintel", {kBlastDoorX, (kRoof + kBlastDoorHeight) / 2}, {kWall, kRoof - kBlastDoorHeight},
           kConcrete);
  AddSolid("Store Wall", {kStoreRight, kRoof / 2}, {kWall, kRoof}, kConcrete);
  AddCeilingLight({-10, kRoof}, hall);
  AddCeilingLight({-2, kRoof}, hall);
  MakeFlicker(*AddCeilingLight({8, kRoof}, hall));
  AddHingedGate();
}

// A blast at the sealed hatch bursts it: it drops into the floor.
void AddHatchBlastZone(GameObject& hatch) {
  hatch.SetActive(false);
  auto* burst = hatch.AddComponent<game::SlidingDoorBehaviour>();
  burst->openVector = {0, -2.7f, 0};
  burst->openSpeed = 6;
  hatch.SetActive(true);
  Vec3 at = hatch.transform()->position();
  // The zone reaches out into the room: a bomb set down against the hatch lies in it.
  GameObject* zone = AddZone("Hatch Blast Zone", {at.x - 0.6f, at.y}, {4.2f, 3});
  zone->AddComponent<game::ActionBombTrigger>()->onExplodeLocal.AddPersistent(burst, "Open");
}

// Something knocks now and then behind the store room's sealed hatch.
void AddKnockingHatch(Transform& hall) {
  GameObject* hatch = Backdrop("Sealed Hatch", {kStoreRight - 2.2f, 0.2f}, {kStoreRight - 0.6f, 2.8f}, kMetal);
  hatch->GetComponent<SpriteRenderer>()->sortingOrder = kNearOrder + 1;
  hatch->transform()->SetParent(&hall, true);
  KeepOutOfBake(*hatch, "drops into the floor when a blast bursts it");
  auto* source = hatch->AddComponent<AudioSource>();
  source->playOnAwake = false;
  hatch->SetActive(false);
  auto* knocking = hatch->AddComponent<game::DoorKnocking>();
  knocking->sounds = {MelodyClip("Knock knock", {80, 0, 80, 0, 80}, 0.1f, 0.9f),
                      MelodyClip("Heavy knock", {60, 0, 0, 60}, 0.12f, 1.0f)};
  knocking->audioSource = source;
  knocking->cooldown = {6, 14};
  hatch->SetActive(true);
  AddHatchBlastZone(*hatch);
}

// The blast door slides up into the wall once the keypad beside it takes the code.
void AddBlastDoor() {
  GameObject* door = AddSolid("Blast Door", {kBlastDoorX, kBlastDoorHeight / 2}, {kWall * 0.8f, kBlastDoorHeight},
                              Painter::Shade(kMetal, 0.8f), kPropOrder - 1);
  door->SetActive(false);
  auto* sliding = door->AddComponent<game::SlidingDoorBehaviour>();
  sliding->openVector = {0, kBlastDoorHeight - 0.3f, 0};
  sliding->openSpeed = 1.5f;
  door->SetActive(true);

  Vec2 at{kBlastDoorX - 0.9f, 1.6f};
  GameObject* pad = AddScenery("Keypad", KeypadSprite(), {at.x, at.y, 0}, kPropOrder + 1);
  pad->SetActive(false);
  pad->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.7f});
  pad->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* source = pad->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* lock = pad->AddComponent<game::CodelockBehaviour>();
  lock->dialogueText = "Enter the door code";
  lock->rightPassword = kDoorCode;
  lock->audioSource = source;
  lock->rightPasswordSound = MelodyClip("Access granted", {660, 880, 1320}, 0.12f, 0.5f);
  lock->wrongPasswordSound = MelodyClip("Access denied", {180, 0, 180}, 0.15f, 0.6f);
  lock->informationText = AddWorldLabel("", {at.x, at.y + 0.75f}, 0.3f, {0.6f, 1, 0.6f, 1});
  lock->onAccesGranted.AddPersistent(sliding, "Open");
  pad->SetActive(true);
}

std::shared_ptr<game::LoreComputerMessagesDatabase> StationLog() {
  auto log = std::make_shared<game::LoreComputerMessagesDatabase>();
  auto add = [&](const char* date, const char* author, const char* title, const char* status, const char* text) {
    log->messages.push_back(std::make_shared<game::LoreComputerMessageSO>(
        game::LoreComputerMessageSO{date, author, title, status, text}));
  };
  add("03.11.1962", "Quartermaster Ilse Brandt", "Store room code", "Read",
      "The store room code has been reset to 1947, the year the station was founded.\n\n"
      "Keep the device in there locked away. It is not a toy.");
  add("17.02.1963", "Dr. Aurel Voss", "The east field", "Unread",
      "We sealed the vault under the east field. No shovel will reach it in time: the plug is "
      "rigged to fall away only when the ground feels a blast of the old kind, the kind we keep "
      "in the store room.\n\nMay nobody ever need it.");
  add("02.05.1963", "Night watch", "Knocking", "Unread",
      "The knocking behind the hatch in the store room started again last night. "
      "Maintenance says there is nothing behind it but rock.");
  add("30.09.1963", "Dr. Aurel Voss", "Evacuation", "",
      "We leave tomorrow. Whatever we locked in the vault stays there.");
  return log;
}

void AddLoreComputer() {
  GameObject* terminal = AddScenery("Lore Computer Terminal", TerminalSprite(), {-8, 36 / 64.0f, 0}, kPropOrder + 1);
  terminal->AddComponent<BoxCollider2D>()->SetSize({1.2f, 1.1f});
  terminal->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  BuildLoreComputerWindow(*terminal, StationLog());
  AddWorldLabel("TERMINAL", {-8, 1.5f}, 0.3f, {0.6f, 1, 0.6f, 1});
}

void AddMedicalBay(Transform& hall) {
  Vec2 at{-13, 1.6f};
  GameObject* zone = AddZone("Medical Bay", at, {2.6f, 3.2f});
  zone->AddComponent<game::HealTrigger>();
  AddScenery("Medical Sign", CrossSignSprite(), {at.x, 3.9f, 0}, kNearOrder + 1)->transform()->SetParent(&hall, true);
  GameObject* floor = Backdrop("Medical Bay Floor", {at.x - 1.3f, 0}, {at.x + 1.3f, 3.2f}, {0.35f, 0.55f, 0.4f, 1});
  floor->GetComponent<SpriteRenderer>()->sortingOrder = kNearOrder + 1;
  floor->transform()->SetParent(&hall, true);
}

// A furnace at the yard's edge that sets alight whatever is pushed into its mouth.
void AddIncinerator() {
  Vec2 at{-24, 0};
  AddSolid("Incinerator Back", {at.x - 1.1f, 1.2f}, {0.4f, 2.4f}, kMetal);
  AddSolid("Incinerator Top", {at.x, 2.55f}, {2.6f, 0.3f}, kMetal);
  GameObject* flames = AddScenery("Incinerator Flames", FlameSprite(), {at.x - 0.2f, 0.62f, 0}, kPropOrder + 1);
  auto* light = flames->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1, 0.6f, 0.2f, 1};
  light->pointLightOuterRadius = 4;
  AddZone("Incinerator Mouth", {at.x - 0.1f, 1}, {1.6f, 1.8f})->AddComponent<game::FireTrigger>();
  AddWorldLabel("INCINERATOR", {at.x, 3.1f}, 0.35f, {1, 0.8f, 0.5f, 1});
}

// A floor button in the hall: a plate on a short spring-loaded slide. Its signal is on
// while something heavy stands on it: the lamp above shows it, and signal cables from
// the plate carry it on.
void AddFloorButton(Vec2 at) {
  GameObject* lamp = AddScenery("Button Lamp", BeaconSprite(true), {at.x, at.y + 1.6f, 0}, kPropOrder + 1);
  auto* glow = lamp->AddComponent<Light2D>();
  glow->lightType = Light2DType::Point;
  glow->color = {1, 0.3f, 0.2f, 1};
  glow->pointLightOuterRadius = 2;
  lamp->SetActive(false);

  GameObject* plate = AddScenery("Floor Button", PlateSprite(), {at.x, at.y, 0}, kPropOrder);
  plate->SetActive(false);
  auto* body = plate->AddComponent<Rigidbody2D>();
  body->SetMass(0.5f);
  body->SetFreezeRotation(true);
  plate->AddComponent<BoxCollider2D>()->SetSize({1.2f, 0.18f});
  auto* physical = plate->AddComponent<game::PhysicalBehaviour>();
  physical->materialType = game::MaterialType::Metal;
  physical->isClearable = false;
  auto* slide = plate->AddComponent<SliderJoint2D>();
  slide->SetAngle(90);
  slide->SetUseLimits(true);
  slide->SetLimits({-kButtonTravel, 0});
  JointMotor2D spring;
  spring.motorSpeed = 0.5f;
  spring.maxMotorTorque = 20;
  slide->SetMotor(spring);
  slide->SetUseMotor(true);
  auto* source = plate->AddComponent<game::SignalSource>();
  source->physicalBehaviour = physical;
  source->indicator = lamp;
  auto* button = plate->AddComponent<game::ButtonTrigger>();
  button->source = source;
  button->sliderJoint2D = slide;
  button->indicator = lamp;
  button->activateThreshold = -kButtonTravel / 2;
  plate->SetActive(true);
  AddWorldLabel("STEP HERE", {at.x, at.y + 0.5f}, 0.25f, {1, 0.75f, 0.6f, 1});
}

// A red lamp on the warning sign's post that blinks for as long as the map runs.
void AddWarningBeacon(Vec2 at) {
  GameObject* beacon = AddScenery("Warning Beacon", BeaconSprite(false), {at.x, at.y, 0}, kPropOrder + 1);
  beacon->SetActive(false);
  GameObject* lit = AddScenery("Beacon Light", BeaconSprite(true), {at.x, at.y, -0.01f}, kPropOrder + 2);
  lit->transform()->SetParent(beacon->transform(), true);
  auto* glow = lit->AddComponent<Light2D>();
  glow->lightType = Light2DType::Point;
  glow->color = {1, 0.2f, 0.1f, 1};
  glow->pointLightOuterRadius = 2.5f;
  auto* blink = beacon->AddComponent<game::FlashingObjectBehaviour>();
  blink->flashTime = 0.6f;
  blink->objectToFlash = lit;
  beacon->SetActive(true);
}

// The vault and what a nuclear blast over the east field uncovers: the earth plug goes,
// the room with its light and its cube comes.
void AddVault() {
  GameObject* plug = AddTerrain("Vault Plug", GroundSprite(true), {kVaultLeft, kVaultFloor});
  GameObject* room = Backdrop("Vault", {kVaultLeft, kVaultFloor}, {kVaultRight, 0}, {0.22f, 0.24f, 0.22f, 1});
  AddScenery("Vault Sign", RadiationSignSprite(), {(kVaultLeft + kVaultRight) / 2, -2, 0}, kNearOrder + 1)
      ->transform()
      ->SetParent(room->transform(), true);
  auto* light = GameObject::Create("Vault Light", room->transform())->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {0.5f, 1, 0.6f, 1};
  light->pointLightOuterRadius = 7;
  room->SetActive(false);
  GameObject* cube = PlaceItem(kStrangeCubeId, {(kVaultLeft + kVaultRight) / 2 + 2.5f, kVaultFloor + 0.4f, 0});

  GameObject* field = AddZone("East Field", {(kVaultLeft + kVaultRight) / 2, 4}, {kVaultRight - kVaultLeft + 4, 8});
  field->SetActive(false);
  auto* secret = field->AddComponent<game::SecretNuclearTrigger>();
  secret->objectsToTurn = {plug, room};
  if (cube) {
    cube->SetActive(false);
    secret->objectsToTurn.push_back(cube);
  }
  field->SetActive(true);
  AddScenery("Warning Sign", RadiationSignSprite(), {kVaultLeft - 1.5f, 1.6f, 0}, kPropOrder);
  AddWarningBeacon({kVaultLeft - 1.5f, 2.45f});
  AddSolid("Sign Post", {kVaultLeft - 1.5f, 0.55f}, {0.12f, 1.1f}, kMetal, kPropOrder - 1)
      ->GetComponent<Collider2D>()
      ->SetEnabled(false);
}

void BuildBunker() {
  AddSky();
  AddBedrock(kBottom, 2000, Painter::Shade(kEarth, 0.7f));
  AddTerrain("Yard", GroundSprite(false), {kLeft, kBottom});
  // The hall's back wall and what hangs on it: a wall, three lamp fixtures, the medical
  // bay's floor and sign, each its own texture and draw call, drawn from one baked picture.
  GameObject* hall = GameObject::Create("Hall Background");
  AddBaseShell(*hall->transform());
  AddBlastDoor();
  AddKnockingHatch(*hall->transform());
  AddLoreComputer();
  AddMedicalBay(*hall->transform());
  AddIncinerator();
  AddVault();
  AddFloorButton({-6, kButtonRest});
  BakeBackground(*hall, BunkerHallBake());
}

// The night watch still keeps the hall; he waves to whoever comes near, and they wave back.
void PlaceWatchman() {
  GameObject* man = PlaceItem(kHumanId, {0, 1.6f, 0});
  auto* body = man ? man->GetComponent<game::HumanoidBehaviour>() : nullptr;
  if (!body) return;
  GameObject* reach = GameObject::Create("Greeting", man->transform());
  // Out of the rays' way: taps and blasts go through it to the bodies inside.
  reach->SetLayer(kIgnoreRaycastLayer);
  reach->SetActive(false);
  auto* area = reach->AddComponent<CircleCollider2D>();
  area->SetRadius(1.3f);
  area->SetIsTrigger(true);
  auto* hello = reach->AddComponent<game::HelloTrigger>();
  hello->isActive = true;
  hello->humanoidBehaviour = body;
  hello->helloSounds = {MelodyClip("Hello", {392, 523}, 0.14f, 0.5f), MelodyClip("Hi there", {440, 587, 494}, 0.11f, 0.5f)};
  hello->ignoredHumanoids = {body};  // never himself
  reach->SetActive(true);
}

void PlaceBunkerItems() {
  PlaceItem(kNuclearBombId, {8, 0.6f, 0});
  PlaceItem(kSwingDoorId, {-4, 1.25f, 0});
  PlaceItem(kWoodenCrateId, {-20, 0.55f, 0});
  PlaceItem(kWoodenCrateId, {1.5f, 0.55f, 0});
  PlaceWatchman();
}
}  // namespace

BuiltInMap BunkerMap() {
  BuiltInMap map;
  map.scene = kBunkerScene;
  map.thumbnail = BunkerThumbnail;
  map.sky = {0.5f, 0.45f, 0.5f, 1};
  // The lore computer just right of the spawn menu and the blast door with its keypad
  // under the tool bar's rows, on a 4:3 screen too.
  map.cameraStart = {-3.5f, 3, -10};
  map.cameraSize = 6;
  map.movementMin = {-34, -6};
  map.movementMax = {34, 20};
  map.buildWorld = BuildBunker;
  map.placeItems = PlaceBunkerItems;
  return map;
}

}  // namespace content
