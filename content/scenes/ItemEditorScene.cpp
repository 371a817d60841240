#include "content/scenes/ItemEditorScene.h"

#include "content/catalogue/Humans.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "content/scenes/SandboxSpawning.h"
#include "content/scenes/SandboxTools.h"
#include "content/ui/ExitToMenu.h"
#include "content/ui/ItemEditorScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/HumanoidPreviewBuilder.h"
#include "game/editors/ItemEditor.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/TransitionLoader.h"

using namespace engine;

namespace content {

namespace {
// The sandbox interface that only test mode shows.
const char* const kPlayCanvases[] = {"Tool Bar Canvas", "Services Canvas"};

// Sorts the catalogue into the editor's template lists by what each item's template holds.
void FillTemplates(game::ItemEditor& editor) {
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    GameObject* object = game::ItemEditor::TemplateObjectOf(item);
    game::PhysicalBehaviour* main = game::ItemEditor::MainPhysicalObjectOf(object);
    if (!object || !main || item->itemCategory == game::ItemCategory::Contraption) continue;
    bool multiPart = main->GetComponent<game::ModularObject>() != nullptr;
    if (multiPart) {
      game::ModularEditorTemplate modular;
      modular.templateData = item;
      modular.isEntity = item->itemCategory == game::ItemCategory::Entity;
      modular.useOriginalPositions = true;
      if (item->itemCategory == game::ItemCategory::Cloth)
        editor.clothTemplates.push_back({nullptr, modular});
      else if (modular.isEntity)
        editor.entitiesTemplates.push_back(modular);
      else
        editor.itemModularTemplates.push_back(modular);
    } else if (item->itemCategory == game::ItemCategory::Cloth) {
      editor.clothTemplates.push_back({item, {}});
    } else if (object->GetComponent<game::WeaponBehaviour>()) {
      editor.weaponTemplates.push_back(item);
    } else if (object->GetComponent<game::SharpBehaviour>()) {
      editor.meleeTemplates.push_back(item);
    } else if (object->GetComponent<SpriteRenderer>()) {
      editor.itemTemplates.push_back(item);
    }
  }
}

game::ItemEditor* AddEditor() {
  GameObject* go = GameObject::Create("Item Editor");
  go->SetActive(false);
  auto* editor = go->AddComponent<game::ItemEditor>();
  GameObject* item = GameObject::Create("Edited Item");
  auto* target = item->AddComponent<game::EditableTarget>();
  target->spriteRenderer = item->AddComponent<SpriteRenderer>();
  item->SetActive(false);
  editor->originalTarget = target;
  editor->currentTarget = target;
  GameObject* spawn = GameObject::Create("Test Spawn Point");
  spawn->transform()->SetPosition({0, 1, 0});
  editor->testSpawnPoint = spawn->transform();
  editor->weaponEditor = go->AddComponent<game::WeaponEditor>();
  editor->meleeEditor = go->AddComponent<game::MeleeEditor>();
  // Every inventory page, by its place in the spawn menu.
  if (game::Inventory* inventory = game::Inventory::Instance) {
    for (size_t i = 0; i < inventory->inventoryCategories.size(); ++i) editor->availableCategories.push_back(int(i));
    inventory->itemEditor = editor;
  }
  FillTemplates(*editor);
  return editor;
}

// The firearm's points and the blade's grip as small marks in front of the item.
void AddHandles(game::ItemEditor& editor) {
  auto mark = [](const char* name, Color tint) {
    GameObject* go = GameObject::Create(name);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(Texture2D::whiteTexture(), {0, 0, 1, 1}, {0.5f, 0.5f}, 8);
    renderer->color = tint;
    renderer->sortingOrder = 100;
    go->SetActive(false);
    return go;
  };
  if (game::WeaponEditor* weapons = editor.weaponEditor.get()) {
    weapons->barrelPoint = mark("Barrel Point", {0.95f, 0.3f, 0.3f, 1})->transform();
    weapons->shellPoint = mark("Shell Point", {0.95f, 0.85f, 0.3f, 1})->transform();
    weapons->grabPoint = mark("Grab Point", {0.3f, 0.9f, 0.4f, 1})->transform();
  }
  if (game::MeleeEditor* melee = editor.meleeEditor.get()) {
    melee->grabPointPreview = mark("Blade Grip", {0.3f, 0.9f, 0.4f, 1});
    melee->stabAnglePreview = mark("Stab Direction", {0.95f, 0.3f, 0.3f, 1});
  }
}

// The flat human a cloth is hung on while it is edited: one picture per body part, laid out
// as the human stands, behind the edited cloth.
void AddClothPreview(game::ItemEditor& editor) {
  GameObject* human = Templates::Get(kHuman);
  game::PhysicalBehaviour* main = game::ItemEditor::MainPhysicalObjectOf(human);
  auto* modular = main ? main->GetComponent<game::ModularObject>() : nullptr;
  if (!modular) return;
  GameObject* go = GameObject::Create("Cloth Preview");
  auto* builder = go->AddComponent<game::HumanoidPreviewBuilder>();
  game::ModularEditorTemplate body;
  body.templateData = game::ItemCatalogue::Find(kHumanId);
  Vec3 root = human->transform()->position();
  for (auto& part : modular->parts) {
    Vec3 at = part ? part->transform()->position() - root : Vec3{};
    body.offsets.push_back({at.x, at.y});
  }
  builder->previewTemplates.push_back(body);
  GameObject* origin = GameObject::Create("Cloth Preview Body");
  builder->origin = origin;
  GameObject* part = GameObject::Create("Cloth Preview Part");
  part->AddComponent<SpriteRenderer>()->sortingOrder = -10;
  part->AddComponent<game::HumanoidPreviewPart>();
  part->SetActive(false);
  builder->previewPartPrefab = part;
  editor.humanoidPreviewBuilder = builder;
}

// Far from the world, so that a mod photographed for sharing stands alone.
void AddScreenshotRig(game::ItemEditor& editor) {
  GameObject* rig = GameObject::Create("Mod Screenshot Camera");
  rig->transform()->SetPosition({1000, 1000, -10});
  auto* camera = rig->AddComponent<Camera>();
  editor.previewScreenshotCamera = camera;
  rig->SetActive(false);
  GameObject* backdrop = GameObject::Create("Mod Screenshot Background");
  backdrop->transform()->SetPosition({1000, 1000, 5});
  auto* renderer = backdrop->AddComponent<SpriteRenderer>();
  renderer->sprite = Sprite::Create(Texture2D::whiteTexture(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
  renderer->color = {0.56f, 0.68f, 0.78f, 1};
  editor.previewScreenshotBackground = backdrop;
  backdrop->SetActive(false);
}

void SwapWithTestMode(game::ItemEditor& editor, GameObject* editing) {
  editor.testModeActiveObjects.push_back(editing);
  for (const char* name : kPlayCanvases)
    if (GameObject* canvas = GameObject::FindIncludingInactive(name)) {
      canvas->SetActive(false);
      editor.testModeActiveObjects.push_back(canvas);
    }
  if (GameObject* inventory = GameObject::FindIncludingInactive("Inventory Canvas")) {
    inventory->SetActive(false);
    editor.inventoryPanel = inventory;
  }
}
}  // namespace

void RegisterItemEditorScene() {
  SceneManager::Register(kItemEditorScene, [] {
    AddSandboxCamera();
    AddSandboxFloor();
    AddSandboxServices();
    AddSandboxSpawning();
    AddSandboxTools();
    game::ItemEditor* editor = AddEditor();
    AddHandles(*editor);
    AddClothPreview(*editor);
    GameObject* editing = BuildItemEditorScreen(*editor);
    SwapWithTestMode(*editor, editing);
    AddScreenshotRig(*editor);
    Ref<game::TransitionLoader> fade = BuildSceneFade();
    editor->onExitEditing.Add([fade] {
      if (fade) fade->LoadScene(std::string(kMenuScene));
    });
    editor->gameObject()->SetActive(true);
  });
}

}  // namespace content
