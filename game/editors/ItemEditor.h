#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/ItemData.h"
#include "game/core/ModItemData.h"
#include "game/editors/EditableTarget.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/HumanoidPreviewBuilder.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MeleeEditor.h"
#include "game/editors/ModularEditorTemplate.h"
#include "game/scene/EditorModList.h"
#include "game/editors/MoveToolManager.h"
#include "game/editors/WeaponEditor.h"

namespace game {

class PhysicalBehaviour;
struct ServerSettings;

// The item editor scene's controller: the template lists, the choice of a template and
// its editable parts, the category dropdown with the player's own categories, the part
// pictures and settings, and saving and reopening mods.
class ItemEditor : public engine::Behaviour, public EditorModList {
 public:
  static inline ItemEditor* Instance = nullptr;
  static constexpr const char* kNewCategoryOption = "+ New Category";

  std::vector<ItemData::Ptr> itemTemplates;
  std::vector<ItemData::Ptr> weaponTemplates;
  std::vector<ItemData::Ptr> meleeTemplates;
  std::vector<ModularEditorTemplate> itemModularTemplates;
  std::vector<ModularEditorTemplate> entitiesTemplates;
  std::vector<MultiTemplate> clothTemplates;

  // A template cell: a button with an image somewhere in it.
  engine::Ref<engine::GameObject> templateCell;
  engine::Ref<engine::Transform> templatesContent;
  engine::Ref<engine::Transform> entitiesContent;
  engine::Ref<engine::Transform> weaponContent;
  engine::Ref<engine::Transform> clothContent;
  engine::Ref<engine::Transform> meleeContent;
  engine::Ref<engine::GameObject> loadTextureLocker;
  engine::Ref<engine::GameObject> settingsScreen;

  engine::Ref<EditableTarget> originalTarget;
  engine::Ref<EditableTarget> currentTarget;
  std::vector<engine::Ref<EditableTarget>> currentModularTargets;

  engine::Ref<engine::Slider> pixelsPerUnitSlider;
  engine::Ref<engine::InputField> layerInputField;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::InputField> nameField;
  engine::Ref<engine::InputField> descriptionField;
  engine::Ref<engine::Dropdown> categoriesDropdown;
  engine::Ref<engine::Toggle> hideFromSpawnToggle;
  engine::Ref<engine::GameObject> colliderSettings;
  // The collider editor's switch between colliders made from the outline and by hand.
  engine::Ref<engine::Toggle> autoGenerateToggle;
  engine::Ref<engine::InputField> massProperty;
  engine::Ref<engine::InputField> gravityProperty;
  engine::Ref<engine::InputField> healthProperty;
  engine::Ref<engine::Toggle> enabledProperty;
  engine::Ref<engine::InputField> entityJuiceAmount;
  engine::Ref<engine::Image> entityJuiceColorPreview;
  engine::Ref<engine::GameObject> websiteButton;

  // Indices into the inventory's categories, in dropdown order.
  std::vector<int> availableCategories;
  int entityCategory = 1;
  int firearmCategory = 4;
  int clothCategory = 5;
  int meleeCategory = 7;

  engine::Color entityJuiceColor = engine::Color::red();
  engine::Ref<engine::Transform> testSpawnPoint;
  std::vector<engine::Ref<engine::GameObject>> testModeActiveObjects;
  engine::Ref<engine::GameObject> modListTemplate;
  engine::Ref<engine::Transform> modListContent;
  engine::Ref<engine::GameObject> labelDivider;
  engine::Ref<engine::GameObject> divider;
  engine::Ref<engine::GameObject> modListEmptyInformation;
  engine::Ref<engine::GameObject> inventoryPanel;
  engine::Ref<engine::GameObject> inventoryCloseButton;
  engine::Ref<engine::GameObject> inventoryOpenButton;
  std::vector<engine::Ref<engine::GameObject>> customOptionsList;
  engine::Ref<MoveToolManager> moveToolManager;
  // The collider editor of the scene, which makes the parts' hand-made colliders.
  engine::Ref<ItemEditorCollidersManager> collidersManager;
  engine::Ref<WeaponEditor> weaponEditor;
  engine::Ref<MeleeEditor> meleeEditor;
  engine::Ref<HumanoidPreviewBuilder> humanoidPreviewBuilder;
  // The camera and backdrop that photograph a mod for sharing; both hidden between shots.
  engine::Ref<engine::Camera> previewScreenshotCamera;
  engine::Ref<engine::GameObject> previewScreenshotBackground;

  ItemData::Ptr currentTemplate;
  ModularEditorTemplate currentModularTemplate;
  engine::Vec3 savedCameraPosition;
  float savedCameraZoom = 0.0f;
  std::vector<engine::Ref<EditorTemplateCell>> spawnedModListCells;
  std::vector<bool> startCustomOptionsState;
  engine::Ref<engine::GameObject> spawnedModularPreview;
  std::string websiteUrl;
  std::optional<ModItemData> editableData;
  bool isEditingModPack = false;
  // Shared with the list entries of the pack's members, so every removal is seen here.
  std::shared_ptr<ModItemData> currentModPack;
  int combinedModIndex = -1;
  std::vector<std::string> loadedCustomCategories;
  int createCategoryDropdownIndex = -1;
  engine::Event<> onExitEditing;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Templates and categories.
  void SelectTemplate(const ItemData::Ptr& itemData);
  void SelectModularTemplate(const ModularEditorTemplate& modularTemplate);
  void SelectModularTarget(EditableTarget* target);
  void InitializeModularTemplate(const ModularEditorTemplate& modularTemplate, engine::Transform* content,
                                 std::function<void()> additionalAction);
  void LoadCategories();
  void LoadCustomCategories() override;
  void OnCategoryDropdown(int value);
  void SetCustomOptionActive(int id, bool activeState);
  void SetColliderSettings(bool value);
  void ResetParameters();
  void ExitConfirmation();
  void WebsiteConfirmation();
  void CheckWebsiteButtonState(const ServerSettings* settings, bool isSuccess);
  // The object template of a catalogue item, or none.
  static engine::GameObject* TemplateObjectOf(const ItemData::Ptr& item);
  // An object's physical object: its own, or its mediator's main object.
  static PhysicalBehaviour* MainPhysicalObjectOf(engine::GameObject* object);
  // The text of a category of the inventory's list, as the dropdown shows it.
  static std::string CategoryName(int inventoryIndex);
  static std::string CategoryName(ItemCategory category);

  // Pictures and part settings.
  void LoadTexture(bool closeLocker);
  void ProcessTexture(const std::string& path, bool closeLocker);
  void LoadBoneTexture();
  void LoadIcon();
  void ResetIcon();
  void ChangePixelsPerUnit(engine::InputField* inputField);
  void SetLayer(const std::string& value);
  void UpdateProperties();
  void LoadProperties(const SinglePropertyData& propertyData);
  void ChangeEntityJuiceColor();
  void ChangeJuiceColorPreview(engine::Color color);
  void ConfirmEntityJuiceColor();

  // The parts being edited: every part of a multi-part template, else the single one.
  std::vector<EditableTarget*> EditedTargets() const;
  void ShowMoveTool(engine::Transform* target);
  void HideMoveTool();
  // Hangs the cloth template's parts on the preview body; `clothData` are stored places.
  void HandleClothTemplate(engine::GameObject* clothTemplate, const std::vector<ModClothData>& clothData);

  // Test mode.
  void SetTestMode(bool value);
  void CreateItem();
  void LoadTestColliders(engine::GameObject* item, const EditableTarget& targetSource, engine::Collider2D*& collider);

  // Saving and reopening.
  void SaveItem();
  void SaveColliders(const EditableTarget& target, ItemColliderData& colliders) const;
  void EditItem(const ModItemData& modData, EditorTemplateCell* cell, bool isPack,
                const std::shared_ptr<ModItemData>& packData);
  void LoadColliders(EditableTarget& target, const ItemColliderData& colliderData);
  void LoadCollidersOld(const ModItemData& modData);

  // The player's mod list.
  EditorTemplateCell* AddToModList(const ModItemData& modData, const std::shared_ptr<engine::Sprite>& icon,
                                   const std::string& modPath, int siblingIndex, bool isPack,
                                   const std::shared_ptr<ModItemData>& packData,
                                   const std::vector<engine::Ref<engine::GameObject>>& dividers);
  engine::GameObject* SpawnDivider(bool isLabel, const std::string& text);
  void ListSingleMod(const ModItemData& mod, const std::shared_ptr<engine::Sprite>& icon, const std::string& path,
                     int siblingIndex) override;
  std::vector<engine::Ref<engine::GameObject>> ListPack(const ModItemData& record, const std::string& path) override;
  // Lists a mod file's record: a pack as its dividers and one entry per member; with the
  // scene's inventory also as spawn cells, unless `onlyForEditor`.
  engine::Status ListMod(const ModItemData& record, const std::string& path, int siblingIndex, bool onlyForEditor);
  void LoadModFiles();
  void InstallModFiles(const std::vector<std::string>& paths);
  // The picture a list entry shows for a record: its icon, else its first texture.
  static std::shared_ptr<engine::Sprite> ModIcon(const ModItemData& record);

  // A number as the inputs show it (shortest text that reads back the same) and read back.
  static std::string NumberText(float value);
  static std::optional<float> ParseNumber(const std::string& text);
  static std::optional<int> ParseWhole(const std::string& text);
  // Where a hand-made circle stands from where it was made: its outline's record when it
  // has one (its handles move the object), else the collider's own offset.
  static engine::Vec2 CircleOffset(const engine::CircleCollider2D& circle);
  // An older box is moved with its outline drawer, which holds how far.
  static engine::Vec2 BoxOffset(const engine::BoxCollider2D& box);

  // Whether the collider editor makes colliders from the outline.
  bool isAutoGenerateColliders() const;
  void SetAutoGenerateColliders(bool value);

 private:
  void FillTemplateLists();
  // A cell under `content` with the item's icon and name; a press runs `onPress`.
  engine::GameObject* CreateTemplateCell(const ItemData& item, engine::Transform* content,
                                         std::function<void()> onPress);
  void CreateModularTarget(const ModularEditorTemplate& modularTemplate, PhysicalBehaviour* part, size_t index,
                           engine::Vec3 spawn);
  std::vector<engine::Ref<engine::GameObject>> ModularTemplateParts(engine::GameObject* templateObject,
                                                                    PhysicalBehaviour** main) const;
  void SetDropdownPosition(int position);
  void ShowPropertyFields();
  void PickImage(const std::string& title, std::function<void(const std::string& path)> done);
  void ShowErrorReport(const std::string& what);
  void WriteSavedRecord(ModItemData& record);
  void RelistSaved(const ModItemData& record, const std::string& oldName);
  void SaveSinglePart(ModItemData& record);
  void SaveModularParts(ModItemData& record);
  void ChooseTemplateOf(const ModItemData& modData);
  void RestoreSinglePart(const ModItemData& modData);
  void RestoreModularParts(const ModItemData& modData);
  void RestoreCategory(const ModItemData& modData);
  // The sub-editors' parts of saving and reopening.
  ColliderRole BladeRole(const engine::Collider2D* collider) const;
  void TakeBladeCollider(engine::Collider2D* collider);
  void RestoreWeaponOrBlade(const ModItemData& modData);
  // Builds the cloth preview and hangs the template's cloth parts on it.
  void HangCloth(const ItemData::Ptr& clothTemplate, const std::vector<ModClothData>& clothData);
  // Adds a hand-made collider of the given kind to the part, as the collider editor does.
  template <typename T>
  T* AddEditorCollider(EditableTarget& target, const char* name);
};

}  // namespace game
