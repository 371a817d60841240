#include "content/scenes/ItemEditorScene.h"

#include "content/scenes/MapEditorWorld.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/OnlineServices.h"
#include "content/scenes/SandboxScene.h"
#include "content/scenes/SandboxSpawning.h"
#include "content/scenes/SandboxTools.h"
#include "content/ui/ExitToMenu.h"
#include "content/sprites/EditorSprites.h"
#include "content/ui/ItemEditorScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/EditorPointer.h"
#include "game/editors/HumanoidPreviewBuilder.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MovableElement.h"
#include "game/editors/MoveToolManager.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/TransitionLoader.h"

using namespace engine;

namespace content {

namespace {
// Where the item is edited and tested: in the middle of the view, between the panels.
constexpr Vec2 kEditSpot{0, 2.5f};
// Handles a firearm mod offers for its attachment slots.
constexpr int kAttachmentSlots = 2;
// The sandbox interface that only test mode shows.
const char* const kPlayCanvases[] = {"Tool Bar Canvas", "Windows Canvas", "Services Canvas"};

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
      // The pieces of a multi-part cloth are one outfit: a mod of it is drawn whole, never a
      // new piece beside the template's own.
      modular.allTexturesMustBeChanged = item->itemCategory == game::ItemCategory::Cloth;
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

// Every inventory page a mod can go to, by its place in the spawn menu; the pages a
// firearm, a blade and a cloth start on are found by what they hold.
void OfferCategories(game::ItemEditor& editor, const game::Inventory& inventory) {
  for (size_t i = 0; i < inventory.inventoryCategories.size(); ++i) {
    game::ItemCategory category = inventory.inventoryCategories[i].itemCategory;
    if (category == game::ItemCategory::Contraption) continue;
    int position = static_cast<int>(editor.availableCategories.size());
    editor.availableCategories.push_back(static_cast<int>(i));
    if (category == game::ItemCategory::Entity) editor.entityCategory = static_cast<int>(i);
    if (category == game::ItemCategory::Firearm) editor.firearmCategory = position;
    if (category == game::ItemCategory::Melee) editor.meleeCategory = position;
    if (category == game::ItemCategory::Cloth) editor.clothCategory = position;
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
  item->transform()->SetPosition({kEditSpot.x, kEditSpot.y, 0});
  editor->originalTarget = target;
  editor->currentTarget = target;
  GameObject* spawn = GameObject::Create("Test Spawn Point");
  spawn->transform()->SetPosition({kEditSpot.x, kEditSpot.y, 0});
  editor->testSpawnPoint = spawn->transform();
  editor->weaponEditor = go->AddComponent<game::WeaponEditor>();
  editor->meleeEditor = go->AddComponent<game::MeleeEditor>();
  if (game::Inventory* inventory = game::Inventory::Instance) {
    OfferCategories(*editor, *inventory);
    inventory->itemEditor = editor;
  }
  auto* colliders = go->AddComponent<game::ItemEditorCollidersManager>();
  colliders->isMapEditor = false;
  colliders->meleeEditor = editor->meleeEditor;
  RegisterColliderTemplates(*colliders);
  RegisterLegacyColliderTemplates(*colliders);
  editor->collidersManager = colliders;
  go->AddComponent<game::EditorPointerRouter>();
  FillTemplates(*editor);
  return editor;
}

// The firearm's points, its attachment slots and the blade's grip: marks in front of the
// item that a press hands to the move gizmo.
GameObject* Mark(const char* name, Color tint) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetLocalScale({0.25f, 0.25f, 1});
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = EditorHandleSprite();
  renderer->color = tint;
  renderer->sortingOrder = 100;
  auto* zone = go->AddComponent<CircleCollider2D>();
  zone->SetRadius(0.5f);
  zone->SetIsTrigger(true);
  go->AddComponent<game::MovableElement>();
  go->SetActive(false);
  return go;
}

void AddHandles(game::ItemEditor& editor) {
  if (game::WeaponEditor* weapons = editor.weaponEditor.get()) {
    weapons->barrelPoint = Mark("Barrel Point", {0.95f, 0.3f, 0.3f, 1})->transform();
    weapons->shellPoint = Mark("Shell Point", {0.95f, 0.85f, 0.3f, 1})->transform();
    weapons->grabPoint = Mark("Grab Point", {0.3f, 0.9f, 0.4f, 1})->transform();
    for (int i = 0; i < kAttachmentSlots; ++i)
      weapons->attachmentPoints.push_back(
          Mark(("Attachment Point " + std::to_string(i + 1)).c_str(), {0.4f, 0.6f, 1, 1})->transform());
  }
  if (game::MeleeEditor* melee = editor.meleeEditor.get()) {
    melee->grabPointPreview = Mark("Blade Grip", {0.3f, 0.9f, 0.4f, 1});
    GameObject* arrow = GameObject::Create("Stab Direction");
    auto* renderer = arrow->AddComponent<SpriteRenderer>();
    renderer->sprite = EditorArrowSprite();
    renderer->color = {0.95f, 0.3f, 0.3f, 1};
    renderer->sortingOrder = 100;
    arrow->SetActive(false);
    melee->stabAnglePreview = arrow;
  }
  editor.moveToolManager = AddMoveGizmo();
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

// A body's limbs may be moved away from the torso (a longer neck, wider shoulders), and the
// screen's blood and bone settings, hidden for other templates, are shown while it is edited.
void ShapeBodies(game::ItemEditor& editor) {
  for (game::ModularEditorTemplate& body : editor.entitiesTemplates) {
    body.childsCanBeMoved = true;
    for (size_t i = 0; i < editor.customOptionsList.size(); ++i)
      body.customOptions.push_back({static_cast<int32_t>(i), true});
  }
}

void SwapWithTestMode(game::ItemEditor& editor, GameObject* editing) {
  editor.testModeActiveObjects.push_back(editing);
  for (const char* name : kPlayCanvases)
    if (GameObject* canvas = GameObject::FindIncludingInactive(name)) {
      canvas->SetActive(false);
      editor.testModeActiveObjects.push_back(canvas);
    }
  // Only the inventory's panel goes out of sight: the inventory itself, on its canvas,
  // stays awake and fills the editor's mod list as it loads the mods.
  if (GameObject* canvas = GameObject::FindIncludingInactive("Inventory Canvas")) {
    if (Transform* panel = canvas->transform()->Find("Inventory")) {
      panel->gameObject()->SetActive(false);
      editor.inventoryPanel = panel->gameObject();
    }
    if (Transform* open = canvas->transform()->Find("Open Items")) editor.inventoryOpenButton = open->gameObject();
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
    editor->websiteUrl = ModsSiteUrl();
    AddHandles(*editor);
    AddClothPreview(*editor);
    GameObject* editing = BuildItemEditorScreen(*editor);
    ShapeBodies(*editor);
    SwapWithTestMode(*editor, editing);
    AddScreenshotRig(*editor);
    Ref<game::TransitionLoader> fade = BuildSceneFade();
    editor->onExitEditing.Add([fade] {
      if (fade) fade->LoadScene(std::string(kMenuScene));
    });
    // The editor is no scene to come back to.
    if (game::AutosaveManager* autosave = game::AutosaveManager::Instance()) {
      autosave->isEditorScene = true;
      autosave->SetEnabled(false);
    }
    editor->gameObject()->SetActive(true);
  });
}

}  // namespace content
