/*
 * Sets up the scene shared by the item editor tests: templates, an inventory, a fake file picker
 * and a fully wired ItemEditor. SetUp prepares the services and the sample items, and a test then
 * calls BuildEditor, which puts those items into the editor's lists. Editor and inventory are
 * assembled on inactive objects and switched on last, so the wiring is complete by then.
 * ListedNames and WritePicture help tests to read the mod list and to supply image files.
 */
#include "tests/game/editors/ItemEditorFixture.h"

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WearableBehaviour.h"
#include "game/living/WoundBehaviour.h"

using namespace engine;

namespace game::testing {

namespace {

// A plain picture at 20 pixels per unit with its pivot in the centre. 40 x 20 pixels therefore
// cover 2 x 1 units.
std::shared_ptr<Sprite> Picture(int width, int height, Color color = Color::white()) {
  auto texture = *Texture2D::Create(width, height);
  std::vector<Color> pixels(static_cast<size_t>(width * height), color);
  (void)texture->SetPixels(pixels);
  (void)texture->Apply();
  return Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f}, 20);
}

// Adds sprite, body and PhysicalBehaviour to a new child, or to root itself when the name is
// empty. The result is the behaviour, so callers can list it as a part.
PhysicalBehaviour* Part(GameObject& root, const std::string& name, float mass, int order) {
  GameObject* go = name.empty() ? &root : GameObject::Create(name, root.transform());
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = Picture(40, 20);
  renderer->sortingOrder = order;
  go->AddComponent<Rigidbody2D>()->SetMass(mass);
  return go->AddComponent<PhysicalBehaviour>();
}

// SetUp calls this for each test, but the flag lasts for the whole run, so the templates are
// registered once and have to outlive the single test.
void RegisterTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Templates::Register("ItemEditorTest.Crate", [](GameObject& root) { Part(root, "", 2, 3); });
  Templates::Register("ItemEditorTest.Gun", [](GameObject& root) {
    Part(root, "", 1, 0);
    auto* weapon = root.AddComponent<WeaponBehaviour>();
    // The barrel is a separate child set off from the centre, so its position can be told from
    // that of the gun.
    weapon->barrel = GameObject::Create("Barrel", root.transform())->transform();
    weapon->barrel->SetLocalPosition({1, 0.25f, 0});
    weapon->damage = {10, 31};
    weapon->bulletsCount = 2;
    weapon->recoilForce = 500;
    weapon->cooldown = 0.25f;
    weapon->lumbagoForce = 8;
  });
  Templates::Register("ItemEditorTest.Knife", [](GameObject& root) {
    Part(root, "", 1, 0);
    auto* sharp = root.AddComponent<SharpBehaviour>();
    sharp->stabAngle = 30;
    sharp->damage = {20, 40};
  });
  Templates::Register("ItemEditorTest.Mannequin", [](GameObject& root) {
    PhysicalBehaviour* main = Part(root, "", 5, 0);
    auto* modular = root.AddComponent<ModularObject>();
    // The limbs get wearable ids 1 to 5. Clothes name the limb they belong on by such an id.
    for (int i = 0; i < 5; ++i) {
      PhysicalBehaviour* limb = Part(root, "Limb " + std::to_string(i), 1, 0);
      limb->gameObject()->AddComponent<WearableBehaviour>()->id = i + 1;
      modular->parts.push_back(limb);
    }
    main->modularObject = modular;
  });
  Templates::Register("ItemEditorTest.Hat", [](GameObject& root) {
    Part(root, "", 0.5f, 4);
    // Id 5 is the mannequin's last limb, so this hat has a place to go.
    root.AddComponent<ClothBehaviour>()->wearableObjects = {{5, {0, 0.5f}, nullptr}};
  });
  // The same hat, except that id 99 matches none of the limbs, which gives tests a cloth the
  // mannequin cannot wear.
  Templates::Register("ItemEditorTest.OddHat", [](GameObject& root) {
    Part(root, "", 0.5f, 4);
    root.AddComponent<ClothBehaviour>()->wearableObjects = {{99, {0, 0.5f}, nullptr}};
  });
  Templates::Register("ItemEditorTest.Car", [](GameObject& root) {
    PhysicalBehaviour* main = Part(root, "", 5, 1);
    auto* modular = root.AddComponent<ModularObject>();
    // The parts are the two wheels; the car's main body is reached through the root and is not in
    // the list.
    modular->parts = {Part(root, "Front wheel", 1, 2), Part(root, "Back wheel", 1, 2)};
    // Only the front wheel is moved, so the two wheels have different offsets.
    modular->parts[0]->transform()->SetLocalPosition({1, -0.5f, 0});
    main->modularObject = modular;
  });
  // Unlike in the other templates, the root has no sprite or body of its own. It carries a
  // mediator that points to the torso, where the physical parts, the wound colour and the blood
  // amount are found.
  Templates::Register("ItemEditorTest.Body", [](GameObject& root) {
    GameObject* torso = GameObject::Create("Torso", root.transform());
    auto* mediator = root.AddComponent<ObjectMediator>();
    PhysicalBehaviour* main = Part(*torso, "", 3, 1);
    mediator->mainObject = main;
    auto* modular = torso->AddComponent<ModularObject>();
    // Here the main part is itself in the list, ahead of the head.
    modular->parts = {main, Part(*torso, "Head", 1, 2)};
    main->modularObject = modular;
    torso->AddComponent<WoundBehaviour>()->woundColor = Color{0, 1, 0, 1};
    torso->AddComponent<LivingBleedingSystem>()->maxBlood = 1200;
  });
}

// Makes a stand-alone control on an object of its own, which is enough for fields the editor
// reaches by pointer.
template <typename T>
T* Control(const std::string& name) {
  return GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

// The prefab name doubles as the display name, so a test can recognise an item by its template.
ItemData::Ptr ItemEditorFixture::Item(int id, const std::string& prefab, ItemCategory category) {
  auto item = std::make_shared<ItemData>();
  item->itemId = id;
  item->prefab = prefab;
  item->itemName = prefab;
  item->itemCategory = category;
  item->itemIcon = Picture(8, 8);
  return item;
}

// The one flag sets both the category and isEntity, so the two cannot disagree.
ModularEditorTemplate ItemEditorFixture::Modular(int id, const std::string& prefab, bool isEntity) {
  ModularEditorTemplate modular;
  modular.templateData = Item(id, prefab, isEntity ? ItemCategory::Entity : ItemCategory::Transport);
  modular.isEntity = isEntity;
  return modular;
}

// The base fixture goes first because the objects below need its services. The editor itself is
// not made here, which leaves a test free to change items or files before it calls BuildEditor.
void ItemEditorFixture::SetUp() {
  SandboxFixture::SetUp();
  RegisterTemplates();
  auto fake = std::make_unique<FakeFilePicker>();
  // Taken before the move: Platform owns the fake from then on and picker is only a borrowed
  // pointer to it.
  picker = fake.get();
  Platform::SetFilePicker(std::move(fake));
  GameObject* scene = GameObject::Create("Inventory");
  // Kept inactive until the categories are listed, so that nothing reacting to activation meets an
  // inventory without them.
  scene->SetActive(false);
  inventory = scene->AddComponent<Inventory>();
  // Counting from 0, Melee is 2, Cloth 3 and Firearm 4 in this list. BuildEditor gives the editor
  // the same numbers, so keep both places in step.
  for (ItemCategory category :
       {ItemCategory::Prop, ItemCategory::Entity, ItemCategory::Melee, ItemCategory::Cloth, ItemCategory::Firearm})
    inventory->inventoryCategories.push_back({category, scene->transform(), scene->transform()});
  categories = scene->AddComponent<CustomCategoryLoader>();
  cache = scene->AddComponent<ModDatabase>();
  scene->SetActive(true);
  crate = Item(10, "ItemEditorTest.Crate");
  gun = Item(11, "ItemEditorTest.Gun", ItemCategory::Firearm);
  car = Modular(20, "ItemEditorTest.Car");
  body = Modular(21, "ItemEditorTest.Body", true);
  knife = Item(12, "ItemEditorTest.Knife", ItemCategory::Melee);
  hat = Item(13, "ItemEditorTest.Hat", ItemCategory::Cloth);
  oddHat = Item(14, "ItemEditorTest.OddHat", ItemCategory::Cloth);
  // The spawn menu knows the templates, so mods made from them are taken in.
  inventory->spawnableItems = {crate, gun, knife, hat, oddHat};
}

// The file picker was set on the platform as a whole, so it is put back before the next test.
void ItemEditorFixture::TearDown() { Platform::Reset(); }

// Wires the editor, lets adjust make its changes and only then activates it. It uses the items
// from SetUp, so it has to run after that, and an empty adjust is skipped.
void ItemEditorFixture::BuildEditor(const std::function<void()>& adjust) {
  GameObject* root = GameObject::Create("ItemEditor");
  root->SetActive(false);
  editor = root->AddComponent<ItemEditor>();
  GameObject* target = GameObject::Create("Target");
  auto* editable = target->AddComponent<EditableTarget>();
  editable->spriteRenderer = target->AddComponent<SpriteRenderer>();
  editor->originalTarget = editable;
  // Original and current target start out as the same object, so the editor begins on the main
  // part.
  editor->currentTarget = editable;
  GameObject* cell = GameObject::Create("TemplateCell", root->transform());
  // The cell is a pattern to copy from and stays inactive so that it does not act as an entry
  // itself.
  cell->SetActive(false);
  cell->AddComponent<Button>();
  GameObject::Create("Icon", cell->transform())->AddComponent<Image>();
  editor->templateCell = cell;
  editor->templatesContent = GameObject::Create("Templates")->transform();
  editor->entitiesContent = GameObject::Create("Entities")->transform();
  editor->weaponContent = GameObject::Create("Weapons")->transform();
  editor->loadTextureLocker = GameObject::Create("Locker");
  editor->settingsScreen = GameObject::Create("Settings");
  editor->pixelsPerUnitSlider = Control<Slider>("PixelsPerUnit");
  // The range has to be wide enough for the densities the tests use, up to 1000.
  editor->pixelsPerUnitSlider->SetMaxValue(1000);
  editor->layerInputField = Control<InputField>("Layer");
  editor->itemIcon = Control<Image>("Icon");
  editor->nameField = Control<InputField>("Name");
  editor->descriptionField = Control<InputField>("Description");
  editor->categoriesDropdown = Control<Dropdown>("Categories");
  editor->hideFromSpawnToggle = Control<Toggle>("HideFromSpawn");
  editor->autoGenerateToggle = Control<Toggle>("AutoGenerate");
  editor->massProperty = Control<InputField>("Mass");
  editor->gravityProperty = Control<InputField>("Gravity");
  editor->healthProperty = Control<InputField>("Health");
  editor->enabledProperty = Control<Toggle>("Enabled");
  editor->entityJuiceAmount = Control<InputField>("JuiceAmount");
  editor->entityJuiceColorPreview = Control<Image>("JuiceColor");
  editor->websiteButton = GameObject::Create("Website");
  editor->testSpawnPoint = GameObject::Create("SpawnPoint")->transform();
  // Away from both the origin and the preview, so that a test spawn can be recognised by its
  // position.
  editor->testSpawnPoint->SetPosition({5, 2, 0});
  editor->availableCategories = {0, 1, 2, 3, 4};
  GameObject* entry = GameObject::Create("ModEntry", root->transform());
  // Also a pattern. ListedNames counts active entries only, so a copy has to be switched on before
  // it shows up there.
  entry->SetActive(false);
  auto* cellView = entry->AddComponent<EditorTemplateCell>();
  cellView->nameText = GameObject::Create("Name", entry->transform())->AddComponent<Text>();
  cellView->itemImage = GameObject::Create("Picture", entry->transform())->AddComponent<Image>();
  editor->modListTemplate = entry;
  editor->modListContent = GameObject::Create("ModList")->transform();
  GameObject* label = GameObject::Create("LabelDivider", root->transform());
  label->SetActive(false);
  GameObject::Create("Text", label->transform())->AddComponent<Text>();
  editor->labelDivider = label;
  editor->divider = GameObject::Create("Divider", root->transform());
  editor->divider->SetActive(false);
  // Numbers from the inventory's category list in SetUp.
  editor->firearmCategory = 4;
  editor->meleeCategory = 2;
  editor->clothCategory = 3;
  editor->itemTemplates = {crate};
  editor->weaponTemplates = {gun};
  editor->meleeTemplates = {knife};
  // Both hats are offered, the one that fits the mannequin and the one that does not.
  editor->clothTemplates = {{hat, {}}, {oddHat, {}}};
  editor->clothContent = GameObject::Create("Clothes")->transform();
  editor->meleeContent = GameObject::Create("Blades")->transform();
  editor->moveToolManager = GameObject::Create("MoveTool")->AddComponent<MoveToolManager>();

  weapons = GameObject::Create("WeaponEditor")->AddComponent<WeaponEditor>();
  // Looping over the addresses of the members fills them in place. It works as long as the listed
  // members share one type, and the same holds for the input fields below.
  for (auto* handle : {&weapons->barrelPoint, &weapons->shellPoint, &weapons->grabPoint})
    *handle = GameObject::Create("Handle")->transform();
  weapons->attachmentPoints = {GameObject::Create("Slot")->transform()};
  for (auto* field : {&weapons->bulletPerShotField, &weapons->spreadField, &weapons->recoilField,
                      &weapons->cooldownField, &weapons->damageField, &weapons->penetrationField})
    *field = Control<InputField>("Field");
  editor->weaponEditor = weapons;

  melee = GameObject::Create("MeleeEditor")->AddComponent<MeleeEditor>();
  melee->stabAngleSlider = Control<Slider>("StabAngle");
  // Room for a full turn in degrees; the knife template uses 30.
  melee->stabAngleSlider->SetMaxValue(360);
  melee->anyAngleToggle = Control<Toggle>("AnyAngle");
  melee->damageInputField = Control<InputField>("Damage");
  melee->stabAngleSettingsGroup = {GameObject::Create("StabControls")};
  melee->grabPointPreview = GameObject::Create("Grip");
  melee->stabAnglePreview = GameObject::Create("StabArrow");
  editor->meleeEditor = melee;

  GameObject* previewRoot = GameObject::Create("Preview");
  preview = previewRoot->AddComponent<HumanoidPreviewBuilder>();
  preview->origin = GameObject::Create("Origin");
  // The preview stands to the left of the edited target, which stays at the origin.
  preview->origin->transform()->SetPosition({-4, 0, 0});
  GameObject* previewPart = GameObject::Create("PreviewPart", previewRoot->transform());
  previewPart->SetActive(false);
  previewPart->AddComponent<SpriteRenderer>();
  previewPart->AddComponent<HumanoidPreviewPart>();
  preview->previewPartPrefab = previewPart;
  ModularEditorTemplate mannequin = Modular(30, "ItemEditorTest.Mannequin");
  // Five offsets for the mannequin's five limbs, one unit apart going up. Adding a limb to the
  // template calls for another entry here.
  mannequin.offsets = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  preview->previewTemplates = {mannequin};
  editor->humanoidPreviewBuilder = preview;
  editor->itemModularTemplates = {car};
  editor->entitiesTemplates = {body};
  // The last chance to change the wiring: everything is assigned, but the editor is not active
  // yet.
  if (adjust) adjust();
  root->SetActive(true);
  // One frame lets the editor finish starting before the test looks at it.
  StepFrames(1);
}

// Reads the mod list as the user would see it, in child order. Children without an
// EditorTemplateCell and inactive entries are passed over, and the name comes from the entry's mod
// data, not from its label. BuildEditor must have run before.
std::vector<std::string> ItemEditorFixture::ListedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < editor->modListContent->childCount(); ++i)
    if (auto* entry = editor->modListContent->GetChild(i)->gameObject()->GetComponent<EditorTemplateCell>())
      if (entry->gameObject()->activeSelf()) names.push_back(entry->modData.name);
  return names;
}

// Writes a PNG of the given size into the persistent data folder and returns its path. The pixels
// are left as the texture was created, so tests should rely on the size only. A failed write marks
// the test as failed, but the path is still returned.
std::string ItemEditorFixture::WritePicture(const std::string& name, int width, int height) {
  auto texture = *Texture2D::Create(width, height);
  std::string path = Paths::persistentDataPath() + "/" + name + ".png";
  EXPECT_TRUE(Files::WriteBytes(path, *texture->EncodeToPNG()));
  return path;
}

}  // namespace game::testing
