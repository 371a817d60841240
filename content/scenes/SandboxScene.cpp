#include "content/scenes/SandboxScene.h"

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/LogicItems.h"
#include "content/catalogue/Grenades.h"
#include "content/catalogue/PropEffects.h"
#include "content/scenes/PhysicsLayers.h"
#include "content/maps/MapPieces.h"
#include "content/catalogue/WeaponEffects.h"
#include "content/scenes/Advertisements.h"
#include "content/scenes/CustomMapScene.h"
#include "content/scenes/OnlineServices.h"
#include "content/scenes/SandboxEffects.h"
#include "content/scenes/SandboxInterface.h"
#include "content/scenes/SandboxLiquids.h"
#include "content/scenes/SandboxPhotoMode.h"
#include "content/scenes/SandboxSpawning.h"
#include "content/scenes/SandboxTools.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sounds/SoundSourceTemplate.h"
#include "content/sprites/SceneSprites.h"
#include "content/ui/DronePanel.h"
#include "content/ui/ExitToMenu.h"
#include "content/ui/ToolBar.h"
#include "content/ui/HumanoidControlPanel.h"
#include "content/ui/DialoguePanel.h"
#include "content/ui/NotePickerScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "game/scene/AutosaveLoader.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/ActionManager.h"
#include "game/editors/MapSaving.h"
#include "game/core/AudioManager.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/SocketStabilizerManager.h"
#include "game/core/HeatManager.h"
#include "game/core/ShakeManager.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/InfiniteFloor.h"

using namespace engine;

namespace content {

namespace {
constexpr float kSegmentWidth = 10.0f;
constexpr float kEarthDepth = 120.0f;
constexpr float kGroundHalfLength = 2000.0f;
}  // namespace

// The camera hangs from a rig that the camera shakes move, so a shake never fights the
// camera controller, which moves the camera itself.
void AddSandboxCamera() {
  GameObject* rig = GameObject::Create("Camera Rig");
  rig->AddComponent<game::ShakeManager>();
  GameObject* camera = GameObject::Create("Main Camera", rig->transform());
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 2.5f, -10});
  auto* view = camera->AddComponent<Camera>();
  view->orthographicSize = 4.0f;
  view->backgroundColor = {0.56f, 0.68f, 0.78f, 1};
  camera->AddComponent<AudioListener>();
}

// Endless ground: segments laid under the view and one long box that follows the camera,
// so nothing falls off an edge however far the player goes.
void AddSandboxFloor() {
  GameObject* floor = GameObject::Create("Floor");
  floor->SetLayer(kGroundLayer);
  floor->transform()->SetPosition({0, -1, 0});
  GameObject* segment = GameObject::Create("Floor Segment", floor->transform());
  segment->transform()->SetLocalPosition({0, 0, 0});
  auto* ground = segment->AddComponent<SpriteRenderer>();
  ground->sprite = GroundSprite();
  ground->drawMode = SpriteDrawMode::Tiled;
  ground->size = {kSegmentWidth, 2};
  // The earth under the two-unit strip, deeper than the camera may look: a view following
  // a car downhill or zoomed out shows soil under the ground, never the sky.
  GameObject* earth = GameObject::Create("Floor Earth", segment->transform());
  earth->transform()->SetLocalPosition({0, -1 - kEarthDepth / 2, 0});
  auto* soil = earth->AddComponent<SpriteRenderer>();
  soil->sprite = SoilSprite();
  soil->drawMode = SpriteDrawMode::Tiled;
  soil->size = {kSegmentWidth, kEarthDepth};
  segment->SetActive(false);
  auto* endless = floor->AddComponent<game::InfiniteFloor>();
  endless->segmentPrefab = segment->transform();
  endless->segmentWidth = kSegmentWidth;
  // Box corners hundreds of thousands of units out leave too few float bits for the contact
  // points where bodies rest on the edge (a standing human tips over); 2000 units each way
  // is hundreds of screens and stays exact.
  endless->colliderHalfLength = kGroundHalfLength;
  endless->recenterStep = kGroundHalfLength * 0.4f;
  // The ground goes into the physics world now, ahead of the props, as a plain floor box
  // would: left to Start it came in after them, and the changed order of the contacts let a
  // flung human land without a knock-out and a held knife slip in its hand.
  endless->BuildCollider();
}

void AddSandboxServices() {
  SetUpPhysicsLayers();
  GameObject* scene = GameObject::Create("Scene");
  auto* vars = scene->AddComponent<game::GlobalVars>();
  vars->effectsMixerGroup = AudioEngine::mixer().effects();
  vars->heatGlowMaterial = HeatGlowMaterial();
  vars->electricityMaterial = ElectricityMaterial();
  FillWeaponSounds(*vars);
  SetUpLogicSockets(*vars);
  scene->AddComponent<game::SocketStabilizerManager>();
  vars->gasSplashPrefab = Templates::Get(kGasCloud);
  scene->AddComponent<game::ActionManager>();
  scene->AddComponent<game::HeatManager>();
  // Before the spawner, which asks at its creation whether spawns are counted.
  AddAdvertisements();
  scene->AddComponent<game::SpawnManager>();
  auto* environment = scene->AddComponent<game::EnviromentSettings>();
  auto* daylight = GameObject::Create("World Light")->AddComponent<Light2D>();
  daylight->lightType = Light2DType::Global;
  environment->worldLight = daylight;
  if (GameObject* camera = GameObject::FindWithTag("MainCamera")) AddWeather(*camera, *environment);
  AddScreenEffects();

  GameObject* audio = GameObject::Create("Audio");
  auto* flat = audio->AddComponent<AudioSource>();
  flat->playOnAwake = false;
  flat->outputAudioMixerGroup = AudioEngine::mixer().interface();
  auto* manager = audio->AddComponent<game::AudioManager>();
  manager->clickSound = ClickSound();
  manager->sourcePrefab = Templates::Get(kSoundSource);

  Canvas* canvas = Canvas::Create("Interface", RenderMode::ScreenSpaceOverlay, 100);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  Instantiate(Templates::Get(kDialoguePanel), canvas->transform());
  BuildNotePicker(canvas->transform());
}

void AddSandboxPlayerInterface() {
  AddSandboxTools();
  AddWaterCamera();
  AddSandboxPhotoMode();
  AddSandboxInterface();
  AddWorkshop();
  AddDroneControl();
  AddHumanoidControl();
  BuildExitToMenu(FindToolBarCanvas());
}

namespace {
void DropCatalogue() {
  PlaceItem(kWoodenCrateId, {-4.5f, 3.0f, 0}, 8);
  PlaceItem(kMetalBarrelId, {-2.0f, 4.5f, 0}, -5);
  PlaceItem(kBrickId, {0.4f, 3.5f, 0}, 25);
  PlaceItem(kGlassPaneId, {2.4f, 2.0f, 0}, 0);
  PlaceItem(kLampId, {4.6f, 1.5f, 0}, 0);
}
}  // namespace

void RegisterSandboxScene() {
  RegisterCatalogue();
  RegisterSoundSourceTemplate();
  RegisterDialoguePanel();
  SceneManager::Register(kSandboxScene, [] {
    AddSandboxCamera();
    AddSandboxFloor();
    AddSandboxServices();
    AddSandboxSpawning();
    // An autosave being restored brings the props back where the player left them.
    if (!game::AutosaveLoader::isLoading) DropCatalogue();
    AddSandboxPlayerInterface();
  });
  // Custom maps are played in a sandbox without its floor and props: the map brings its own.
  SceneManager::Register(game::MapSaving::customMapName, [] {
    AddSandboxCamera();
    AddSandboxServices();
    AddSandboxSpawning();
    AddSandboxPlayerInterface();
    AddCustomMapLoader();
  });
}

}  // namespace content
