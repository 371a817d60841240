#include "content/maps/BuiltInMap.h"

#include <algorithm>

#include "content/catalogue/Catalogue.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/SandboxScene.h"
#include "content/scenes/SandboxSpawning.h"
#include "content/sounds/SoundSourceTemplate.h"
#include "content/ui/DialoguePanel.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/scene/AutosaveLoader.h"

using namespace engine;

namespace content {

namespace {
// The world's pull for as long as the map is open; the next scene gets the usual one back.
class MapGravity : public Behaviour {
 public:
  Vec2 gravity{0, -9.81f};
  void Awake() override { Physics2D::gravity = gravity; }
  void OnDestroy() override { Physics2D::gravity = kUsualGravity; }

 private:
  static constexpr Vec2 kUsualGravity{0, -9.81f};
};

std::vector<BuiltInMap>& Registered() {
  static std::vector<BuiltInMap> maps;
  return maps;
}

void PlaceCamera(const BuiltInMap& map) {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  if (!camera) return;
  camera->transform()->SetPosition(map.cameraStart);
  auto* view = camera->GetComponent<Camera>();
  view->orthographicSize = map.cameraSize;
  view->backgroundColor = map.sky;
}

void AddGravity(Vec2 gravity) {
  GameObject* go = GameObject::Create("Map Gravity");
  go->SetActive(false);
  go->AddComponent<MapGravity>()->gravity = gravity;
  go->SetActive(true);
}

// The sandbox's scene services, tools and interface around the map's own world; the
// tools come last, as in the sandbox, so they find the world's objects in place.
void BuildMapScene(const BuiltInMap& map) {
  AddSandboxCamera();
  PlaceCamera(map);
  AddGravity(map.gravity);
  AddSandboxServices();
  AddSpawningServices();
  LimitSandboxCamera(map.movementMin, map.movementMax, map.zoomMin, map.zoomMax);
  if (map.buildWorld) map.buildWorld();
  if (map.placeItems && !game::AutosaveLoader::isLoading) map.placeItems();
  AddSandboxPlayerInterface();
}
}  // namespace

// Templates may have been reset since the last call (a test's fresh start), so the
// templates the scene needs are registered every time; the menu's list keeps one entry.
void RegisterBuiltInMap(BuiltInMap map) {
  RegisterCatalogue();
  RegisterSoundSourceTemplate();
  RegisterDialoguePanel();
  auto& maps = Registered();
  const std::string scene = map.scene;
  auto same = std::find_if(maps.begin(), maps.end(), [&](const BuiltInMap& m) { return m.scene == scene; });
  if (same == maps.end()) maps.push_back(std::move(map));
  else *same = std::move(map);
  SceneManager::Register(scene, [scene] {
    for (const BuiltInMap& m : Registered())
      if (m.scene == scene) return BuildMapScene(m);
  });
}

const std::vector<BuiltInMap>& BuiltInMaps() { return Registered(); }

void RegisterBuiltInMaps() {
  RegisterSandboxScene();
  RegisterBuiltInMap(DesertMap());
  RegisterBuiltInMap(SpaceMap());
  RegisterBuiltInMap(VolcanoMap());
  RegisterBuiltInMap(BunkerMap());
  RegisterBuiltInMap(HalloweenMap());
  RegisterBuiltInMap(MoonMap());
  RegisterBuiltInMap(ShadowKeeperMap());
}

}  // namespace content
