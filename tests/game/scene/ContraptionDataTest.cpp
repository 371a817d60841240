/*
 * Checks the text form of a contraption record: writing it, reading it back, and the version
 * checks made on the result. The round trip starts from a record filled in by FullRecord and
 * compares the text before and after, which covers fields that have no assertion of their own. The
 * other tests read short hand-written JSON for absent lists, an unknown key, various versions and
 * broken input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "game/core/ContraptionData.h"

namespace game {
namespace {

// One entry in every list, with the special values the readers look for.
ContraptionData FullRecord() {
  ContraptionData data;
  data.name = "Tower";
  // 255 is the largest value a byte can hold, so it shows that bytes are not written as signed
  // numbers.
  data.icon = {0x78, 0x9c, 255, 0};
  data.version = "0.3.9";
  data.objectsIDs = {12};
  ObjectData object;
  object.position = {1.5f, -2, 0};
  object.rotation = {0, 0, 33.25f};
  object.scale = {-1, 1, 0};
  object.weight = 2.5f;
  object.layer = 7;
  object.gravity = true;
  object.displayedWires = true;
  data.objects = {object};
  ObjectData missing;
  missing.destroyed = true;
  // Nested lists are filled by position, so this initializer depends on the declared order of the
  // fields. The second object is destroyed and the two joint flags differ, so swapped entries
  // would show.
  data.modularObjects = {{{object, missing}, {false, true}, {{-30, 45}}, {{80, true}}, {{{{1, 2}}, {{1, 0, 0, 1}}}}}};
  data.creatures = {{0, -1, 2, true, 150.5f, 2, {1, 0.5f}}};
  data.grabbed = {{1, 0}};
  data.wheels = {{0, true}};
  data.musicPlayers = {{0, "/music/a.ogg", true, ""}};
  data.clothes = {{1, 0}};
  data.mods = {{0, "green box", "u-1"}};
  data.unbreakableObjects = {{0}};
  data.affectedItems = {{0, {{3, 4}}, true}};
  data.noteBlocks = {{0, 5}};
  data.photos = {{0, "iVBOR"}};
  data.savedStoredData = {{0, std::vector<StoredData::BoolKV>{{"on", true}}, std::vector<StoredData::FloatKV>{{"speed", 0.1f}},
                           std::vector<StoredData::StringKV>{{"label", "x"}}}};
  data.wires = {{2, 0, WireData::kWorldEnd, {0.5f, 0}, {3, 4}, 1.25f, {{0, "out", 1, "in"}}}};
  data.pins = {{{0, -1}, {0.5f, 0.5f, 0}, true}};
  data.bindedButtons = {0};
  data.dockedButtonsData = {{0, {120, 40}}};
  data.parameters = {{0, 2.5f, "text", {1, 0.5f, 0}, true, true}};
  data.sortingLayers = {{0, 4}};
  data.randomActions = {{0, true}};
  // The constructor takes the centre and the full size, while the JSON holds half sizes: 4 and 6
  // are written as extents 2 and 3.
  data.bounds = engine::Bounds({1, 2, 0}, {4, 6, 0});
  return data;
}

TEST(ContraptionData, RoundTripKeepsEveryFieldInDeclaredOrder) {
  ContraptionData data = FullRecord();
  std::string text = data.ToJson();
  EXPECT_EQ(text.find('\n'), std::string::npos) << "compact, one line";

  auto read = ContraptionData::FromJson(text);
  ASSERT_TRUE(read) << read.error();
  // Comparing the second text with the first catches a field that is lost or changed in reading. A
  // field the writer leaves out would pass here, which is why the key list is checked as well.
  EXPECT_EQ(read->ToJson(), text);
  EXPECT_EQ(read->wires[0].secondConnectedNumber, -2);
  EXPECT_EQ(read->pins[0].connectionIDs, (std::vector<int32_t>{0, -1}));
  EXPECT_TRUE(read->modularObjects[0].objects[1].destroyed);
  EXPECT_EQ(read->modularObjects[0].destroyedJoints, (std::vector<bool>{false, true}));
  EXPECT_FLOAT_EQ(read->objects[0].rotation.z, 33.25f);

  auto json = engine::Json::parse(text);
  std::vector<std::string> keys;
  // This relies on the JSON object keeping insertion order; with sorted keys "affectedItems" would
  // come first.
  for (auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "name", "icon", "version", "objectsIDs", "objects", "modularObjects", "creatures", "grabbed",
                      "wheels", "musicPlayers", "clothes", "mods", "unbreakableObjects", "affectedItems", "noteBlocks",
                      "photos", "savedStoredData", "wires", "pins", "bindedButtons", "dockedButtonsData", "parameters",
                      "sortingLayers", "randomActions", "bounds"}));
  EXPECT_EQ(json["icon"].dump(), "[120,156,255,0]") << "bytes are a number array";
  EXPECT_EQ(json["bounds"].dump(), R"({"center":{"x":1.0,"y":2.0,"z":0.0},"extents":{"x":2.0,"y":3.0,"z":0.0}})");
  EXPECT_EQ(json["objects"][0].begin().key(), "position");
  EXPECT_EQ(json["creatures"][0]["berserkTeam"], 2) << "the team is its number";
}

TEST(ContraptionData, AbsentAndEmptyListsReadAlike) {
  ContraptionData plain;
  plain.objectsIDs = {3};
  plain.objects.resize(1);
  plain.modularObjects.resize(1);
  auto json = engine::Json::parse(plain.ToJson());
  EXPECT_EQ(json["wires"].dump(), "[]");
  EXPECT_EQ(json["modularObjects"][0]["objects"].dump(), "[]");
  EXPECT_EQ(json["name"], "");

  // The unknown "extra" key must be ignored, not rejected. There is one object but no
  // modularObjects entry, so code that reads a record cannot assume that its lists have equal
  // lengths.
  auto sparse = ContraptionData::FromJson(R"({"objectsIDs":[3],"objects":[{"layer":2}],"extra":{"a":1}})");
  ASSERT_TRUE(sparse) << sparse.error();
  EXPECT_EQ(sparse->objects[0].layer, 2);
  EXPECT_TRUE(sparse->modularObjects.empty());
  EXPECT_TRUE(sparse->wires.empty());
  EXPECT_EQ(sparse->version, "");
  EXPECT_EQ(sparse->wires.size(), plain.wires.size());
}

TEST(ContraptionData, VersionGatesReadTheWritersVersion) {
  struct Case {
    const char* version;
    bool wires, liquid, weight;
  };
  // The answers do not follow plain numeric order: 1.0 passes all three checks, while 2.9 passes
  // only the one for wires. 3.1 gives the same answers as 0.3.5, and an empty version fails every
  // check.
  for (Case c : {Case{"3.6.2", true, true, true}, Case{"3.1", true, true, false}, Case{"2.9", true, false, false},
                 Case{"0.3.5", true, true, false}, Case{"0.2.1", false, false, false}, Case{"4.0", true, true, true},
                 Case{"1.0", true, true, true}, Case{"", false, false, false}}) {
    SCOPED_TRACE(c.version);
    // The record as read; whether this game opens a file that new is another question.
    auto read = engine::Records::FromJson<ContraptionData>(std::string(R"({"version":")") + c.version + "\"}");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->HasTopLevelWireDisplay(), c.wires);
    EXPECT_EQ(read->HasLiquidAmounts(), c.liquid);
    EXPECT_EQ(read->HasWeights(), c.weight);
  }
}

TEST(ContraptionData, BrokenTextIsAnErrorNamingThePlace) {
  struct Case {
    const char* text;
    const char* names;
  };
  // Text cut off inside a string and a top-level array have no field to blame, so the error names
  // the record type. A wrong value is named by its path, and 300 is wrong because it does not fit
  // in a byte.
  for (Case c : {Case{"{\"name\": \"cut off", "ContraptionData"}, Case{R"({"objects":[{"layer":"two"}]})", "objects[0].layer"},
                 Case{"[1,2]", "ContraptionData"}, Case{R"({"icon":[300]})", "icon"}}) {
    SCOPED_TRACE(c.text);
    auto read = ContraptionData::FromJson(c.text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.names), std::string::npos) << read.error();
  }
}

}  // namespace
}  // namespace game
