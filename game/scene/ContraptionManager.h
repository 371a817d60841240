#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Result.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ContraptionLoader.h"
#include "game/tools/ContraptionStore.h"

namespace game {

class ModularObject;
class WireBehaviour;

// Turns the selection into a saved contraption: its picture, one record per object and
// the side records that tie them together, then the file and the contraption's cell.
// The autosave and the copy use the same walk without a file (and the autosave without
// a cell).
class DataWire;
class LogicSocket;

class ContraptionManager : public engine::Behaviour, public ContraptionStore {
 public:
  using BodyList = std::vector<engine::Ref<PhysicalBehaviour>>;

  // The one item that cannot leave the map once the bunker there is open.
  static constexpr int32_t kSecretItemId = 79236;
  // Icons are one eighth of the picture camera's pixel size.
  static constexpr int kIconDivisor = 8;
  static constexpr const char* kCopyName = "Copied";
  static constexpr const char* kAutosaveName = "Autosave";
  static constexpr const char* kErrorText =
      "An error has occurred! I'm really sorry you had to encounter this error.\nSave the file with log of this "
      "error and send it to the developer so that he can solve this problem";

  static inline ContraptionManager* Instance = nullptr;

  engine::Ref<ContraptionLoader> contraptionLoader;
  bool isSecretBunkerOpen = false;
  // Inactive except while a picture is taken; it sees only the picture layer.
  engine::Ref<engine::Camera> screenshotCamera;
  int32_t screenshotLayer = 0;
  engine::Ref<engine::GameObject> previewBackgroundPrefab;
  // The saved-object sequence of the latest save; slots of missing parts stay empty.
  BodyList savedObjects;

  void Awake() override;
  void OnDestroy() override;

  // Saves SelectingManager::selectedObjects. A failure restores the objects' layers,
  // shows the error dialogue that offers a log, and is returned.
  engine::Status SaveContraption(const std::string& name, ContraptionData& outData, engine::Vec3& centrePosition,
                                 bool isCopy, bool isAutoSave) override;
  // The object's record; its side records go into the contraption's lists under `objectId`.
  ObjectData ParseDataFrom(PhysicalBehaviour* currentObject, engine::Vec3 centerPoint,
                           ContraptionData& contraptionData, int32_t objectId);
  // The picture camera's view around `position`: the icon form (an eighth of the size,
  // zlib-compressed PNG) when `compress`, else a full-size PNG. Without a graphics device
  // the picture stays blank.
  engine::Status MakePreview(engine::Vec2 position, std::vector<uint8_t>& bytes, bool compress);
  // The texture as PNG, deflated as one zlib stream (the form of every contraption icon).
  static engine::Result<std::vector<uint8_t>> CompressTexture(const engine::Texture2D& texture);
  // A data cable's sockets found from the input side: the first input of `pb` fed
  // through `wire`, and its source.
  static void TryResolveByInputWire(PhysicalBehaviour* pb, const WireBehaviour* wire, LogicSocket*& outSock,
                                    LogicSocket*& inSock);
  void RestorePhysicLayers(const BodyList* objects);

  engine::Routine MatrixDialogue();
  engine::Routine ShowLogSaveInformation(std::string path);

  // Position of the object in the latest saved-object sequence, -1 when absent.
  int32_t IndexOfSaved(const PhysicalBehaviour* body) const;

 private:
  // Builds savedObjects; false when the secret item stops a save or a copy.
  bool CollectSavedObjects(bool isAutoSave);
  void AppendModular(PhysicalBehaviour* main, ModularObject& modular);
  void MoveToEnd(PhysicalBehaviour* body);
  // Moves the bodies to the picture layer and measures them.
  engine::Bounds TakePictureLayer();
  void FrameCamera(const engine::Bounds& box);
  void WriteRecords(ContraptionData& data, engine::Vec3 centre);
  void WriteTopLevel(PhysicalBehaviour* body, ContraptionData& data, engine::Vec3 centre, int32_t index);
  void WriteDeviceRecord(PhysicalBehaviour* body, ContraptionData& data, int32_t index);
  void WriteCreature(PhysicalBehaviour* body, ContraptionData& data, int32_t index);
  ModularObjectData WriteModular(PhysicalBehaviour* body, ModularObject& modular, ContraptionData& data,
                                 engine::Vec3 centre);
  void WriteLivingPart(PhysicalBehaviour* part, ModularObjectData& parts, ContraptionData& data);
  void WriteLinks(PhysicalBehaviour* body, ContraptionData& data, engine::Vec3 centre, int32_t index);
  WireData WriteWire(const WireBehaviour& wire, engine::Vec3 centre, int32_t index);
  void WriteLogicLink(const WireBehaviour& wire, const DataWire& link, WireData& data) const;
  void ShowSaveError(const std::string& errorText);
};

}  // namespace game
