#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/io/Record.h"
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

// Pixels cut away from one object's picture.
struct AffectedItem {
  int32_t id = 0;
  std::vector<engine::Vec2Int> pixels;
  bool collider = false;
  BRELLOW_RECORD(AffectedItem, id, pixels, collider)
};

// One object's stored key/value data; empty lists are written as absent.
struct SavedStoredData {
  int32_t id = 0;
  std::vector<StoredData::BoolKV> bools;
  std::vector<StoredData::FloatKV> floats;
  std::vector<StoredData::StringKV> strings;
  BRELLOW_RECORD(SavedStoredData, id, bools, floats, strings)
};

// A colour without alpha.
struct ParameterColor {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  BRELLOW_RECORD(ParameterColor, r, g, b)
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

// Whether an object's random start action had happened.
struct RandomActions {
  int32_t id = 0;
  bool value = false;
  BRELLOW_RECORD(RandomActions, id, value)
};

// A saved group of objects (a contraption file, the autosave's scene, a map's objects).
// Holds the lists the rest of the game reads so far; the saver and the restorer add theirs.
struct ContraptionData {
  std::string name;
  std::vector<uint8_t> icon;
  std::string version;
  std::vector<int32_t> objectsIDs;
  std::vector<ObjectData> objects;
  std::vector<CreatureData> creatures;
  std::vector<AffectedItem> affectedItems;
  std::vector<SavedStoredData> savedStoredData;
  std::vector<int32_t> bindedButtons;
  std::vector<DockedButtonData> dockedButtonsData;
  std::vector<ParameterData> parameters;
  std::vector<RandomActions> randomActions;
  BRELLOW_RECORD(ContraptionData, name, icon, version, objectsIDs, objects, creatures, affectedItems, savedStoredData,
                 bindedButtons, dockedButtonsData, parameters, randomActions)
};

}  // namespace game
