#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/ItemData.h"
#include "game/core/MapPropData.h"
#include "game/editors/MapElementCell.h"
#include "game/tools/ItemCell.h"

namespace game {

class MapElement;

// The map editor's props: catalogue items offered as buttons, placed as editable props
// with list cells, their flags and transparency, hidden while test mode builds the map
// and placed again when a map is opened.
class MapEditorPropsManager : public engine::Behaviour {
 public:
  static inline MapEditorPropsManager* Instance = nullptr;

  std::vector<ItemData::Ptr> items;
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::GameObject> itemCellTemplate;
  engine::Ref<engine::GameObject> propTemplate;
  engine::Ref<engine::InputField> layerField;
  engine::Ref<engine::InputField> angleField;
  engine::Ref<engine::Toggle> physicsToggle;
  engine::Ref<engine::Toggle> collisionToggle;
  engine::Ref<engine::Toggle> flippedToggle;
  engine::Ref<engine::Slider> transparencySlider;
  std::vector<engine::Ref<MapElement>> spawnedProps;
  // Built by test mode.
  std::vector<engine::Ref<engine::GameObject>> spawnedTestProps;
  std::vector<engine::Ref<MapElementCell>> spawnedPropCells;
  engine::Ref<engine::GameObject> cellTemplate;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitializeItem(const ItemData::Ptr& data);
  MapElement* SpawnProp(const ItemData::Ptr& data);
  void HandlePropSelection(MapElement* propElement);
  void TogglePhysics(bool value);
  void ToggleCollision(bool value);
  void ToggleFlipped(bool value);
  void ChangeTransparency(engine::InputField* inputField);
  void SetPropsActive(bool value);
  void LoadPropsForEdit(const std::vector<MapPropData>& props);

  // A destroyed prop leaves the lists.
  void Forget(MapElement* prop);
  // The catalogue item of an id, from the scene's inventory or else the catalogue.
  static ItemData::Ptr FindItem(int id);

 private:
  MapElement* SelectedProp() const;
};

}  // namespace game
