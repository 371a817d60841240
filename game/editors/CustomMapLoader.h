#pragma once
#include <functional>
#include <string>

#include "engine/base/Result.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/MapPropData.h"
#include "game/core/MapPropSpawner.h"
#include "game/editors/MapData.h"
#include "game/editors/MapElementsDataBase.h"

namespace engine {
class PolygonCollider2D;
}

namespace game {

// Builds a custom map into the current scene: for playing in the custom-map scene and
// for the editor's test mode. The menu hands a map over through one of two static slots
// (playing, editing) and loads the scene; the loader there takes it when it starts.
class CustomMapLoader : public engine::Behaviour, public MapPropSpawner {
 public:
  // Object layers the builder puts elements on.
  static constexpr int kSolidLayer = 8;
  static constexpr int kWaterLayer = 2;

  static inline CustomMapLoader* Instance = nullptr;
  static inline bool isCurrentlyLoading = false;
  static inline MapData dataToLoad;
  static inline bool isCurrentlyEdit = false;
  static inline MapData dataToEdit;

  MapElementsDataBase::Ptr elementsBase;
  engine::Ref<engine::Text> loadingText;

  // Makes a prop's object in place of the catalogue lookup when set (scenes without a
  // catalogue).
  std::function<engine::GameObject*(const MapPropData&)> propSpawner;

  void Awake() override {
    Instance = this;
    MapPropSpawner::active = this;
  }
  void Start() override;
  void OnDestroy() override;

  // The map editor's map as a record; without an editor only the version and bounds.
  static MapData CollectDataFromEditor();
  // What the editor's map holds, in a form that is equal exactly when the map is: the
  // record but for its thumbnail, the pictures by id and the picked thumbnail. Empty
  // without an editor.
  static std::string EditorStateKey();
  // A view of the map from its start position and zoom, as Base64 of a JPG.
  static std::string GenerateMapThumbnail();
  static constexpr int kThumbnailWidth = 1024;
  static constexpr int kThumbnailHeight = 768;
  static constexpr int kThumbnailLayer = 9;

  static void PrepareLoading(const MapData& data);
  static void PrepareEdit(const MapData& data);
  // Builds the map. A failure opens the corrupted-map dialogue and comes back as the
  // error; what was built stays and the time scale stays 0.
  static engine::Status LoadMapFromData(const MapData& data);

  // Places one prop; with addActionData it is also entered in the world registry's map
  // lists. Null when the prop's item cannot be found.
  engine::GameObject* SpawnProp(const MapPropData& propData, bool addActionData) override;
  static void GenerateElement(engine::SpriteRenderer* spriteRenderer, const MapElements& currentMapElement,
                              const MapElementData& elementData);
  static void AddColliders(const MapElementData& elementData, const MapElements& mapElement,
                           engine::SpriteRenderer* spriteRenderer);
  // Stretches a traced outline over the whole tiled area.
  static void GenerateCollision(const MapElementData& elementData, engine::PolygonCollider2D* polygon,
                                engine::SpriteRenderer* spriteRenderer, const MapElements& element);
  static void UpdateLoadingText(int current, int total) {
    (void)current;
    (void)total;
  }

  static constexpr const char* kCorruptedText =
      "An error has occurred! It seems the map file is corrupted.\nPlease save the error log and share it with the "
      "developer to help find a possible solution to this issue";

 private:
  static engine::Status Build(const MapData& data);
  static engine::Status BuildElement(const MapData& data, const MapElementData& element, size_t index);
  static engine::Status ApplyPicture(const MapData& data, const MapElementData& element, const MapElements& kind,
                                     engine::SpriteRenderer* renderer);
  static void PlaceCamera(const MapData& data);
  static engine::Status SpawnMapContraption(const MapData& data);
  static void ReportFailure(const std::string& failure);
  engine::GameObject* MakePropObject(const MapPropData& propData);
};

}  // namespace game
