#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/ContraptionData.h"
#include "game/core/MapBuildMode.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapData.h"
#include "game/editors/MapElementCell.h"
#include "game/editors/MapElementsDataBase.h"
#include "game/editors/TextureCacheManager.h"
#include "game/scene/ContraptionPreviewSpawner.h"

namespace game {

// An option object of the editor that particular elements switch while selected.
struct SpecificOption {
  engine::Ref<engine::GameObject> obj;
  bool defaultState = false;
};

// The map editor's controller: spawns, selects, copies, renames and deletes map elements,
// gives them pictures and settings, sets the map's camera bounds, zoom limits and start
// position, its thumbnail and name, and runs its test and build modes. Its operations are
// bound to the editor's interface.
class MapEditor : public engine::Behaviour, public MapBuildMode {
 public:
  static inline MapEditor* Instance = nullptr;

  static constexpr float kCameraDepth = -20.0f;
  static constexpr float kCopyFactor = 1.15f;
  static constexpr const char* kDefaultMaxZoom = "80";
  static constexpr float kSmallestStartZoom = 2.0f;
  static constexpr int kNameLimit = 20;

  // Camera and border.
  engine::Ref<engine::Transform> cameraTransform;
  engine::Ref<engine::LineRenderer> borderLineRenderer;
  // Lower-left x, lower-left y, upper-right x, upper-right y.
  std::array<engine::Ref<engine::InputField>, 4> boundInputFields;
  engine::Ref<engine::InputField> zoomInputField;
  engine::Ref<engine::InputField> startZoomInputField;
  float zoomLimit = 200.0f;
  engine::Ref<engine::GameObject> zoomWarning;
  engine::Ref<engine::InputField> cameraPositionXInput;
  engine::Ref<engine::InputField> cameraPositionYInput;
  engine::Ref<engine::Transform> cameraVisualizer;

  // Thumbnail and name.
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::GameObject> iconCross;
  engine::Ref<engine::Camera> screenshotCamera;
  bool isThumbnailLoaded = false;
  engine::Ref<engine::InputField> nameInputField;

  // Element list.
  engine::Ref<engine::GameObject> spawnButtonTemplate;
  engine::Ref<engine::Transform> spawnElementContent;
  engine::Ref<engine::GameObject> mapElementCellTemplate;
  std::vector<engine::Ref<engine::Transform>> pageFillers;
  std::vector<engine::Ref<MapElementCell>> spawnedElementsCells;

  // Selection and settings.
  engine::Ref<MapElement> selectedMapElement;
  engine::Ref<MapElement> elementToCopy;
  engine::Ref<engine::GameObject> elementSettings;
  engine::Ref<engine::GameObject> colliderSettings;
  engine::Ref<engine::GameObject> enviromentPanel;
  engine::Ref<engine::GameObject> openRightPanelButton;
  engine::Ref<engine::GameObject> mainElementSettings;
  engine::Ref<engine::GameObject> propSettings;
  engine::Ref<engine::Slider> pixelsPerUnitSlider;
  engine::Ref<engine::Slider> transparencySlider;
  engine::Ref<engine::InputField> layerInputField;
  engine::Ref<engine::InputField> angleInputField;
  engine::Ref<engine::Toggle> backgroundToggle;
  engine::Ref<engine::Toggle> autoGenerationToggle;
  engine::Ref<engine::Dropdown> drawModeDropdown;
  std::vector<SpecificOption> specificOptions;

  // Services.
  engine::Ref<ItemEditorCollidersManager> collidersManager;
  engine::Ref<TextureCacheManager> textureCacheManager;
  engine::Ref<ContraptionPreviewSpawner> previewSpawner;

  // Test and build mode.
  std::vector<engine::Ref<engine::GameObject>> objsToTurnDuringTestMode;
  std::vector<engine::Ref<engine::GameObject>> objsToDisableAfterTestMode;
  engine::Ref<engine::GameObject> turnOffTestModeButton;
  engine::Ref<engine::GameObject> buildModeText;
  engine::Vec3 savedCameraPosition;
  float savedCameraOrtho = 0.0f;
  float savedCameraMaxOrtho = 0.0f;
  // Built by the map loader while the editor tests its map.
  std::vector<engine::Ref<engine::GameObject>> spawnedTestModeObjects;
  ContraptionData currentContraption;
  engine::Vec2 currentContraptionPosition;
  engine::Ref<engine::GameObject> contraptionPreview;

  // Leaving: the scene binds the passage back.
  std::function<void()> onExitEditing;
  // The map as it was last saved (CustomMapLoader::EditorStateKey); empty before a save.
  std::string savedStateKey;

  static void Reflect(engine::ComponentType& t);
  void Awake() override {
    Instance = this;
    MapBuildMode::active = this;
  }
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void LoadSpawnableElements();
  void SpawnMapElement(int mapElementTypeID);
  void SelectMapElement(MapElement* mapElement);
  void DeselectElement();
  void OpenSettings(engine::GameObject* settings);
  void SetSpecificOption(int index, bool value);
  void SetSpecificOptionToDefault();
  void RenameElement();
  void DeleteConfirmation();
  void DeleteCell();
  void CopyElement();

  void LoadTexture();
  bool IsPickerBusy() const;
  void ProcessTexture(const std::string& path);
  void LoadThumbnail();
  void ResetThumbnail();
  // Shows a picked thumbnail, from file bytes or from a texture.
  void SetThumbnail(std::span<const uint8_t> bytes, std::shared_ptr<engine::Texture2D> directTexture = nullptr);
  // The shown thumbnail's picture, none when there is none.
  std::shared_ptr<engine::Texture2D> ThumbnailTexture() const;

  void ChangePixelsPerUnit(engine::InputField* inputField);
  void ChangeTransparency(engine::InputField* inputField);
  void SetDrawMode(int value);
  void SetLayer(const std::string& value);
  void SetAngle(const std::string& value);
  void SetBackgroundStateConfirmation(bool value);
  void MakeElementBackground(bool value);

  void SetBoundsListener();
  void UpdateBounds(const std::string& value, int boundType);
  void GenerateLineBorder(bool adjustCamera);
  void AdjustCameraToBounds();
  void SetMaxZoom(const std::string& value);
  void SetStartZoom(const std::string& value);
  void ShowZoomWarning();
  float GetStartZoom() const;
  float GetMaxZoom() const;
  void SetCameraPosX(const std::string& value);
  void SetCameraPosY(const std::string& value);
  engine::Vec3 GetCameraPosition() const;

  void SaveMap();
  void ExitConfirmation();

  void EditMap(const MapData& data);
  engine::Routine CameraVisualizerMove(engine::Vec2 position);
  void SetTestMode(bool value);
  void SetBuildMode(bool value);
  void ApplyBuildMode(bool value);
  bool IsBuildMode() const override { return buildModeText && buildModeText->activeSelf(); }

  // Number text without trailing zeros, as the inputs show it.
  static std::string NumberText(float value);
  // A whole text as a real number, none when it is not one.
  static std::optional<float> ParseNumber(const std::string& text);

 private:
  engine::Routine ZoomWarning();
  engine::Coroutine zoomWarningRoutine_;
  MapElement* CreateElement(int mapElementTypeID);
  void FillElementCell(MapElement* element, const MapElements& kind);
  void ShowPicture(MapElement* element, std::shared_ptr<engine::Texture2D> texture, int pixelsPerUnit);
  void OpenElement(const MapData& data, const MapElementData& record);
  void MakeElementColliders(const MapElementData& record);
  void SetContraptionPreviewActive(bool value);
  std::shared_ptr<engine::Texture2D> thumbnail_;
};

}  // namespace game
