#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/io/Record.h"
#include "game/core/ParameterColor.h"
#include "game/core/StoredData.h"

BRELLOW_RECORD_OUTSIDE(game::StoredData::BoolKV, id, value)
BRELLOW_RECORD_OUTSIDE(game::StoredData::FloatKV, id, value)
BRELLOW_RECORD_OUTSIDE(game::StoredData::StringKV, id, value)

namespace game {

// The state of one saved object or part.
struct ObjectData {
  engine::Vec3 position;
  engine::Vec3 rotation;
  engine::Vec3 scale;
  float weight = 0.0f;
  int32_t layer = 0;
  bool freezing = false;
  bool gravity = false;
  bool activated = false;
  bool displayedWires = false;
  bool destroyed = false;
  bool destructed = false;
  BRELLOW_RECORD(ObjectData, position, rotation, scale, weight, layer, freezing, gravity, activated, displayedWires,
                 destroyed, destructed)
  bool operator==(const ObjectData& other) const = default;
};

// A hinge's angle limits in degrees.
struct JointLimitsData {
  float min = 0.0f;
  float max = 0.0f;
  BRELLOW_RECORD(JointLimitsData, min, max)
};

// Wound pixels painted into one part's texture, with their colours in the same order.
struct TexturePixelsData {
  std::vector<engine::Vec2Int> positions;
  std::vector<engine::Color> colors;
  BRELLOW_RECORD(TexturePixelsData, positions, colors)
};

// The life state of one body part.
struct LivingPartData {
  float health = 0.0f;
  bool broken = false;
  bool freezed = false;
  bool zombie = false;
  bool burning = false;
  bool fireproof = false;
  bool immortality = false;
  bool waterBreathing = false;
  BRELLOW_RECORD(LivingPartData, health, broken, freezed, zombie, burning, fireproof, immortality, waterBreathing)
};

// The parts of a multi-part object, in the order of its part list; all lists stay empty
// for a single object.
struct ModularObjectData {
  std::vector<ObjectData> objects;
  std::vector<bool> destroyedJoints;
  std::vector<JointLimitsData> jointLimits;
  std::vector<LivingPartData> livingParts;
  std::vector<TexturePixelsData> texturePixels;
  BRELLOW_RECORD(ModularObjectData, objects, destroyedJoints, jointLimits, livingParts, texturePixels)
};

// One saved humanoid body.
struct CreatureData {
  int32_t id = 0;
  int32_t animation = -1;
  int32_t emote = -1;
  bool berserkMode = false;
  float liquidAmount = 0.0f;
  int32_t berserkTeam = 0;
  std::vector<float> forces;
  BRELLOW_RECORD(CreatureData, id, animation, emote, berserkMode, liquidAmount, berserkTeam, forces)
};

// A body part's hand and the object it holds.
struct GrabbedData {
  int32_t handId = 0;
  int32_t grabbedId = 0;
  BRELLOW_RECORD(GrabbedData, handId, grabbedId)
};

struct WheelData {
  int32_t id = 0;
  bool isReversed = false;
  BRELLOW_RECORD(WheelData, id, isReversed)
};

// `audio`, when not blank, is the sound itself (Base64) and wins over `audioPath`.
struct MusicPlayerData {
  int32_t id = 0;
  std::string audioPath;
  bool playing = false;
  std::string audio;
  BRELLOW_RECORD(MusicPlayerData, id, audioPath, playing, audio)
};

// A saved cloth and the saved object wearing it.
struct ClothData {
  int32_t clothId = 0;
  int32_t wearableId = 0;
  BRELLOW_RECORD(ClothData, clothId, wearableId)
};

// A saved object that is a mod: its file name without folder and ending, and its uuid.
struct ModItem {
  int32_t id = 0;
  std::string fileName;
  std::string uuid;
  BRELLOW_RECORD(ModItem, id, fileName, uuid)
};

struct UnbreakableObject {
  int32_t id = 0;
  BRELLOW_RECORD(UnbreakableObject, id)
};

// Pixels cut away from one object's picture.
struct AffectedItem {
  int32_t id = 0;
  std::vector<engine::Vec2Int> pixels;
  bool collider = false;
  BRELLOW_RECORD(AffectedItem, id, pixels, collider)
};

struct NoteBlockData {
  int32_t id = 0;
  int32_t note = 0;
  BRELLOW_RECORD(NoteBlockData, id, note)
};

// A printed photo's picture as Base64 text.
struct PhotoData {
  int32_t id = 0;
  std::string texture;
  BRELLOW_RECORD(PhotoData, id, texture)
};

// One object's stored key/value data; empty lists are left out, and an absent list reads
// as an empty one.
struct SavedStoredData {
  int32_t id = 0;
  std::optional<std::vector<StoredData::BoolKV>> bools;
  std::optional<std::vector<StoredData::FloatKV>> floats;
  std::optional<std::vector<StoredData::StringKV>> strings;
  BRELLOW_RECORD(SavedStoredData, id, bools, floats, strings)
};

// The logic link a data cable carries, from an output socket to an input socket.
struct LogicConnectionData {
  int32_t fromObjId = 0;
  std::string fromSocketKey;
  int32_t toObjId = 0;
  std::string toSocketKey;
  BRELLOW_RECORD(LogicConnectionData, fromObjId, fromSocketKey, toObjId, toSocketKey)
};

// One cable. Positions are local to the end's object; an end fixed in the world keeps
// its world position relative to the contraption centre.
struct WireData {
  // The second end is fixed in the world.
  static constexpr int32_t kWorldEnd = -2;
  // The second end's object was not saved; such a cable is not restored.
  static constexpr int32_t kUnsavedEnd = -1;
  static constexpr float kNoDistance = -1.0f;

  int32_t id = 0;
  int32_t firstConnectedNumber = 0;
  int32_t secondConnectedNumber = 0;
  engine::Vec2 firstPosition;
  engine::Vec2 secondPosition;
  float distance = kNoDistance;
  std::vector<LogicConnectionData> sockets;
  BRELLOW_RECORD(WireData, id, firstConnectedNumber, secondConnectedNumber, firstPosition, secondPosition, distance,
                 sockets)
};

// One pin: the pinned object and the second body, or -1 when it holds one body.
struct PinData {
  std::vector<int32_t> connectionIDs;
  engine::Vec3 position;
  bool isUndestructible = false;
  BRELLOW_RECORD(PinData, connectionIDs, position, isUndestructible)
};

// One object's item parameters.
struct ParameterData {
  int32_t id = 0;
  float _float = 0.0f;
  std::string _string;
  ParameterColor color;
  bool hasBool = false;
  bool _bool = false;
  BRELLOW_RECORD(ParameterData, id, _float, _string, color, hasBool, _bool)
};

// A bound on-screen button that was docked, and where.
struct DockedButtonData {
  int32_t objectId = 0;
  engine::Vec2 position;
  BRELLOW_RECORD(DockedButtonData, objectId, position)
};

struct SortingData {
  int32_t id = 0;
  int32_t sortingOrder = 0;
  BRELLOW_RECORD(SortingData, id, sortingOrder)
};

// Whether an object's random start action had happened.
struct RandomActions {
  int32_t id = 0;
  bool value = false;
  BRELLOW_RECORD(RandomActions, id, value)
};

// A saved group of objects: a contraption file, the autosave's scene, a map's objects.
// Records inside refer to objects by their position in the saved-object sequence, in
// which each top-level object is followed by its parts.
struct ContraptionData {
  // Fields that older writers did not fill in; a record older than its gate keeps what
  // the template gives.
  static constexpr const char* kDisplayedWiresVersion = "0.2.2";
  static constexpr const char* kLiquidAmountVersion = "0.3.1";
  static constexpr const char* kWeightVersion = "0.3.6";

  std::string name;
  // A PNG as one zlib stream.
  std::vector<uint8_t> icon;
  std::string version;
  std::vector<int32_t> objectsIDs;
  std::vector<ObjectData> objects;
  std::vector<ModularObjectData> modularObjects;
  std::vector<CreatureData> creatures;
  std::vector<GrabbedData> grabbed;
  std::vector<WheelData> wheels;
  std::vector<MusicPlayerData> musicPlayers;
  std::vector<ClothData> clothes;
  std::vector<ModItem> mods;
  std::vector<UnbreakableObject> unbreakableObjects;
  std::vector<AffectedItem> affectedItems;
  std::vector<NoteBlockData> noteBlocks;
  std::vector<PhotoData> photos;
  std::vector<SavedStoredData> savedStoredData;
  std::vector<WireData> wires;
  std::vector<PinData> pins;
  std::vector<int32_t> bindedButtons;
  std::vector<DockedButtonData> dockedButtonsData;
  std::vector<ParameterData> parameters;
  std::vector<SortingData> sortingLayers;
  std::vector<RandomActions> randomActions;
  // Combined picture bounds in world space; only the drag preview's size follows it.
  engine::Bounds bounds;
  BRELLOW_RECORD(ContraptionData, name, icon, version, objectsIDs, objects, modularObjects, creatures, grabbed, wheels,
                 musicPlayers, clothes, mods, unbreakableObjects, affectedItems, noteBlocks, photos, savedStoredData,
                 wires, pins, bindedButtons, dockedButtonsData, parameters, sortingLayers, randomActions, bounds)

  // Whether this record was written late enough to carry the field behind `gate`.
  bool IsAtLeast(const char* gate) const;
  bool HasTopLevelWireDisplay() const { return IsAtLeast(kDisplayedWiresVersion); }
  bool HasLiquidAmounts() const { return IsAtLeast(kLiquidAmountVersion); }
  bool HasWeights() const { return IsAtLeast(kWeightVersion); }

  // The text of a contraption file: compact JSON, fields in declaration order.
  std::string ToJson() const;
  // A broken text is an error naming what is wrong, never a half-filled record.
  static engine::Result<ContraptionData> FromJson(std::string_view text);
};

}  // namespace game
