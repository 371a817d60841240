#include "content/scenes/MenuScene.h"

#include "content/scenes/Advertisements.h"
#include "content/scenes/OnlineServices.h"
#include "content/ui/DialoguePanel.h"
#include "content/ui/LoadingScreen.h"
#include "content/ui/MenuScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/MenuManager.h"
#include "game/shell/PreloadManager.h"

using namespace engine;

namespace content {

namespace {
void AddCamera() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<Camera>()->backgroundColor = {0.11f, 0.13f, 0.17f, 1};
}

// Each on its own root, since each keeps its root across scene loads; copies made by a
// later visit to the menu remove themselves.
void AddStartupServices() {
  GameObject::Create("Mod Database")->AddComponent<game::ModDatabase>();
  auto* preload = GameObject::Create("Preload")->AddComponent<game::PreloadManager>();
  // A later visit's copy is already gone and needs no canvas.
  if (game::PreloadManager::Instance == preload) BuildLoadingScreen(*preload);
  AddServerSettings();
  AddAdvertisements();
  GameObject::Create("Consent")->AddComponent<game::GDPRManager>();
  AddWorkshop();
}

void AddMenu() {
  GameObject* go = GameObject::Create("Menu");
  go->SetActive(false);
  auto* menu = go->AddComponent<game::MenuManager>();
  BuildMenuScreen(*menu);
  go->SetActive(true);
}
}  // namespace

void RegisterMenuScene() {
  RegisterDialoguePanel();
  SceneManager::Register(kMenuScene, [] {
    AddCamera();
    AddStartupServices();
    AddMenu();
  });
}

}  // namespace content
