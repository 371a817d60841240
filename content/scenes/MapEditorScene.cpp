/*
 * Registers the map editor's scene and wires its parts together when it loads. The sandbox's
 * objects come first, since later steps look up the camera and the play canvases. The MapEditor
 * made next is handed from step to step, each filling in references on it, and the custom-map
 * loader supplies the element kinds that the world objects are built from. Last, the play
 * interface is hidden and listed for test mode, and leaving is tied to a fade to the menu.
 */
#include "content/scenes/MapEditorScene.h"

#include "content/scenes/CustomMapScene.h"
#include "content/scenes/MapEditorWorld.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "content/scenes/SandboxSpawning.h"
#include "content/scenes/SandboxTools.h"
#include "content/ui/ExitToMenu.h"
#include "content/ui/MapEditorScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "game/core/ItemData.h"
#include "game/editors/CameraVisualizer.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/EditorPointer.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/TextureCacheManager.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionPreviewSpawner.h"
#include "game/scene/ItemCatalogue.h"
#include "game/shell/MenuManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/TransitionLoader.h"

using namespace engine;

namespace content {

namespace {
// The sandbox interface that only test and build mode show.
const char* const kPlayCanvases[] = {"Inventory Canvas", "Tool Bar Canvas", "Windows Canvas", "Services Canvas"};
constexpr float kEditorZoom = 12.0f;

// The editor and its helpers share one object, and the editor gets direct references to the
// texture cache, colliders and preview spawner. The props manager is not linked here:
// BuildMapEditorWorld reaches it through its Instance.
game::MapEditor* AddEditor() {
  GameObject* go = GameObject::Create("Map Editor");
  auto* editor = go->AddComponent<game::MapEditor>();
  editor->textureCacheManager = go->AddComponent<game::TextureCacheManager>();
  auto* colliders = go->AddComponent<game::ItemEditorCollidersManager>();
  colliders->isMapEditor = true;
  editor->collidersManager = colliders;
  editor->previewSpawner = go->AddComponent<game::ContraptionPreviewSpawner>();
  go->AddComponent<game::EditorPointerRouter>();
  auto* props = go->AddComponent<game::MapEditorPropsManager>();
  // Only items of the Prop category reach the props manager, in catalogue order; null entries are
  // skipped.
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items())
    if (item && item->itemCategory == game::ItemCategory::Prop) props->items.push_back(item);
  return editor;
}

void SetUpCamera(game::MapEditor& editor) {
  Camera* camera = Camera::main();
  if (!camera) return;
  editor.cameraTransform = camera->transform();
  camera->transform()->SetPosition({0, 0, game::MapEditor::kCameraDepth});
  camera->orthographicSize = kEditorZoom;
  if (auto* movement = camera->GetComponent<game::CameraMovement>()) {
    movement->zoomMaxOrtho = editor.zoomLimit;
    // The movement component has a starting zoom of its own, so it is given the same value as the
    // camera.
    movement->startOrtho = kEditorZoom;
  }
}

// Editing shows the editor's interface; test mode swaps it for the sandbox's.
void SwapWithTestMode(game::MapEditor& editor, GameObject* editing) {
  editor.objsToTurnDuringTestMode.push_back(editing);
  // The camera frame would take the presses meant for the map being tried.
  if (editor.cameraVisualizer) {
    editor.objsToTurnDuringTestMode.push_back(editor.cameraVisualizer->gameObject());
    // Its largest view's outline stands on its own once the frame starts.
    if (auto* frame = editor.cameraVisualizer->gameObject()->GetComponent<game::CameraVisualizer>())
      if (frame->maxZoomLineRenderer) editor.objsToTurnDuringTestMode.push_back(frame->maxZoomLineRenderer->gameObject());
  }
  // The lookup includes inactive objects, and a name that is not found is skipped. A canvas that
  // is found is hidden at once, since editing comes first, and joins the same list as the editing
  // screen.
  for (const char* name : kPlayCanvases)
    if (GameObject* canvas = GameObject::FindIncludingInactive(name)) {
      canvas->SetActive(false);
      editor.objsToTurnDuringTestMode.push_back(canvas);
    }
  // The way out of a test and build mode's bar end with them.
  for (GameObject* control : {editor.turnOffTestModeButton.get(), editor.buildModeText.get()})
    if (control) editor.objsToDisableAfterTestMode.push_back(control);
}
}  // namespace

void RegisterMapEditorScene() {
  SceneManager::Register(game::MenuManager::kMapEditorScene, [] {
    AddSandboxCamera();
    AddSandboxServices();
    AddSandboxSpawning();
    AddSandboxTools();
    game::MapEditor* editor = AddEditor();
    GameObject* editing = BuildMapEditorScreen(*editor);
    editor->enviromentPanel = editing;
    AddCustomMapLoader();
    // Without a loader instance or its kinds no map world is built, and the camera frame is not
    // made either; SwapWithTestMode checks for that.
    if (game::CustomMapLoader* loader = game::CustomMapLoader::Instance; loader && loader->elementsBase)
      BuildMapEditorWorld(*editor, *loader->elementsBase);
    SetUpCamera(*editor);
    // The editor is no map to come back to: its collector only gathers build mode's contraption.
    if (game::AutosaveManager* autosave = game::AutosaveManager::Instance()) autosave->SetEnabled(false);
    // This has to follow BuildMapEditorWorld, which makes the camera frame, and the sandbox steps,
    // whose canvases are found by name.
    SwapWithTestMode(*editor, editing);
    Ref<game::TransitionLoader> fade = BuildSceneFade();
    // The fade is captured as a Ref and tested when the exit runs, since it may be gone by then.
    editor->onExitEditing = [fade] {
      if (fade) fade->LoadScene(std::string(kMenuScene));
    };
  });
}

}  // namespace content
