#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/BuildInfo.h"
#include "game/editors/MapData.h"
#include "game/editors/MapElementCell.h"
#include "game/scene/AutoSaveData.h"
#include "game/tools/TransitionLoader.h"

namespace game {

// The menu scene's controller: prepares the persistent folders, lists the player's
// custom maps and autosaves as cells, imports map files, and sends the player into a map
// through the static hand-off slots of the next scene's loaders.
class MenuManager : public engine::Behaviour {
 public:
  static constexpr int kTargetFrameRate = 121;
  // The scene a map cell's edit button opens.
  static constexpr const char* kMapEditorScene = "Map Editor";

  engine::Ref<engine::Text> versionText;
  // Its children are named exactly like the built-in map scenes.
  engine::Ref<engine::Transform> defaultMapContent;
  engine::Ref<engine::Transform> customMapContent;
  engine::Ref<engine::GameObject> customMapTemplate;
  engine::Ref<engine::CanvasScaler> mainCanvas;
  std::vector<engine::Ref<engine::GameObject>> everyPages;
  engine::Ref<engine::GameObject> mainPage;
  engine::Ref<TransitionLoader> transitionLoader;
  engine::Ref<engine::GameObject> mapTemplate;
  engine::Ref<engine::Transform> autosavesContent;
  std::vector<std::string> defaultMaps;
  // A later map of the same name replaces the earlier one.
  std::map<std::string, MapData> customMaps;
  std::vector<engine::Ref<engine::ScrollRect>> mapScrollRects;
  std::vector<engine::Ref<engine::RectTransform>> fittersToUpdate;
  // In creation order; cells destroyed since stay as dead entries.
  std::vector<engine::Ref<MapElementCell>> spawnedMapCells;
  bool isTesterBuild = false;

  static inline MenuManager* Instance = nullptr;
  // True only in test builds; copied from the menu scene at its creation.
  static inline bool& IsTesterBuild = BuildInfo::IsTesterBuild;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  void LoadCustomMaps();
  void LoadAutoSaves();
  // -1 leaves the cell last.
  MapElementCell* InitializeCustomMap(const MapData& data, const std::string& path, int siblingIndex);
  void RemoveMap(const std::string& path);
  MapElementCell* InitializeAutosave(const AutoSaveData& data, const std::string& path,
                                     const std::string& autosaveName);
  void LoadAutoSave(const AutoSaveData& data);

  void LoadMapFiles();
  void OpenWorkshop();
  void TryOpenMainPage();
  void ScrollMapsUp();
  void Open(const std::string& url);

  static std::string AutosavesPath();
  // The cell label of an autosave file: its name without any "autosave_".
  static std::string AutosaveLabel(const std::string& autosaveName);

 private:
  void ImportMapFiles(const std::vector<std::string>& paths);
  // The name of the installed map; an error text on failure.
  engine::Result<std::string> ImportMapFile(const std::string& file);
  int TakeCellOf(const std::string& mapName);
  void ShowMessage(const std::string& text);
  void GoTo(const std::string& sceneName);
};

}  // namespace game
