/*
 * Checks that rebuilding a contraption restores what goes beyond the bare objects: pins, cables,
 * data links, component states, blood and mod references. The fixture registers three prefabs with
 * catalogue items, then sets up the tools whose pin and cable templates the connections are made
 * from. A test either writes a record by hand and passes it to Rebuild, or creates live objects
 * with Made, saves them and rebuilds the result. Connections and states refer to objects by their
 * index in the record, and the spawned list is expected to keep that order.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/Templates.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/StartRandomAction.h"
#include "game/core/StoredData.h"
#include "game/editors/ItemSaving.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/Pin.h"
#include "game/tools/PinTool.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireTool.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/items/devices/DataWire.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"
#include "game/items/devices/MathBlock.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

constexpr int32_t kCrateId = 21;
constexpr int32_t kBodyId = 22;
constexpr int32_t kAdderId = 23;

using testing::AddPhysics;

// A crate with a number, a colour and an on/off parameter, a wheel and stored data.
void BuildCrate(GameObject& root) {
  AddPhysics(&root);
  auto* parameter = root.AddComponent<ParameterBehaviour>();
  parameter->hasBoolParameter = true;
  parameter->hasColorParameter = true;
  // Filled so that a rebuilt crate has a random start colour to choose; the state test expects the
  // list to be empty once a saved colour is applied.
  parameter->randomStartColors = {Color(0, 1, 0, 1)};
  root.AddComponent<WheelBehaviour>();
  // The template starts with an entry so that a saved empty list has something to replace.
  root.AddComponent<StoredData>()->SetBoolList({{"beep", true}});
  // With a chance of 100 the draw cannot fail, so only the record can keep the action from
  // happening.
  root.AddComponent<StartRandomAction>()->chance = 100;
}

// One living part that is its own humanoid body, with blood.
void BuildBody(GameObject& root) {
  AddPhysics(&root);
  auto* living = root.AddComponent<LivingBehaviour>();
  auto* part = root.AddComponent<LivingPart>();
  auto* human = root.AddComponent<HumanoidBehaviour>();
  human->animations.resize(4);  // a pose table that holds the saved pose
  auto* blood = root.AddComponent<LivingBleedingSystem>();
  living->livingPart = part;
  part->humanBeh = human;
  // The body has this one part, so one saved force is enough for it.
  human->bodyPartsBeh = {part};
  human->bleedingSystem = blood;
  root.GetComponent<PhysicalBehaviour>()->living = living;
}

// An adder: two Number inputs and a Number output made at its first frame.
void BuildAdder(GameObject& root) {
  AddPhysics(&root);
  auto* host = root.AddComponent<LogicComponentBase>();
  host->physicalBehaviour = root.GetComponent<PhysicalBehaviour>();
  root.AddComponent<MathBlock>()->logicBase = host;
}

GameObject* SocketTemplate(const std::string& name) {
  GameObject* root = Templates::CreateRoot(name);
  // A trigger reports overlaps without pushing the bodies around it.
  root->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  root->AddComponent<LogicSocket>();
  return root;
}

// The force tells the two pin templates apart: the unbreakable one gets 0, and the pin test reads
// that value to see which template was used.
GameObject* PinTemplate(const std::string& name, int32_t force) {
  GameObject* root = Templates::CreateRoot(name);
  root->AddComponent<Pin>()->jointForce = force;
  return root;
}

class ContraptionLinksTest : public testing::ContraptionSaveFixture {
 protected:
  void SetUp() override {
    Templates::Register("Links.Crate", BuildCrate);
    Templates::Register("Links.Body", BuildBody);
    Templates::Register("Links.Adder", BuildAdder);
    // A record holds only item ids. The catalogue leads from an id to a prefab name, and the
    // template registry from that name to the build function, so both need an entry under the same
    // name.
    for (auto [id, prefab] :
         {std::pair{kCrateId, "Links.Crate"}, {kBodyId, "Links.Body"}, {kAdderId, "Links.Adder"}}) {
      auto item = std::make_shared<ItemData>();
      item->itemId = id;
      item->prefab = prefab;
      item->itemName = prefab;
      ItemCatalogue::Add(item);
    }
    ContraptionSaveFixture::SetUp();
    // From here on inherited members such as sceneRoot and globalVars are used, so this part comes
    // after the base SetUp.
    spawner = sceneRoot->AddComponent<SpawnManager>();
    auto* tools = GameObject::Create("Tools");
    toolsManager = tools->AddComponent<ToolsManager>();
    // Set by hand so that code going through Instance finds the tools of this test.
    ToolsManager::Instance = toolsManager;
    auto* pinTool = tools->AddComponent<PinTool>();
    pinTool->pinPrefab = PinTemplate("Links Pin", Pin::kDefaultJointForce);
    pinTool->unbreakablePinPrefab = PinTemplate("Links Unbreakable Pin", 0);
    toolsManager->pinTool = pinTool;
    wireTool = tools->AddComponent<WireTool>();
    GameObject* cable = Templates::CreateRoot("Links Cable");
    // Two positions, one for each end of the cable.
    cable->AddComponent<LineRenderer>()->SetPositionCount(2);
    cable->AddComponent<WireBehaviour>()->wireType = WireType::Fixed;
    GameObject* dataCable = Templates::CreateRoot("Links Data Cable");
    dataCable->AddComponent<LineRenderer>()->SetPositionCount(2);
    auto* dataWire = dataCable->AddComponent<WireBehaviour>();
    dataWire->wireType = WireType::StraightUnfixed;
    dataWire->wireFunction = WireFunction::DataWire;
    auto* link = dataCable->AddComponent<DataWire>();
    link->wireBehaviour = dataWire;
    dataWire->dataWire = link;
    // The index in this list is the cable kind stored in a record: 0 is the fixed cable and 1 the
    // data cable. Changing the order would change what the records in these tests mean.
    wireTool->wires = {{cable}, {dataCable}};
    // Adders make their sockets while running, so the prefab has to be set before the first frame
    // is stepped.
    globalVars->numberSocketPrefab = SocketTemplate("Links Number Socket");
  }
  void TearDown() override {
    // The catalogue is static, so items left in it would still be there for the next test.
    ItemCatalogue::Clear();
    ContraptionSaveFixture::TearDown();
  }

  // Puts a live object into the world, ready to be selected and saved. Instantiate works from the
  // prefab alone, so the catalogue id is set here; a rebuild needs it to find the item again. An
  // id other than the crate's or the body's gives an adder.
  PhysicalBehaviour* Made(int32_t id, Vec2 at) {
    const char* name = id == kCrateId ? "Links.Crate" : id == kBodyId ? "Links.Body" : "Links.Adder";
    GameObject* copy = Instantiate(Templates::Get(name),
                                   Vec3{at.x, at.y, 0}, Quaternion::identity());
    auto* body = copy->GetComponent<PhysicalBehaviour>();
    body->itemID = id;
    return body;
  }

  // The record has to be selected first, because SpawnContraption takes only the output list and
  // the spawn point. Callers index the result with the object numbers of the record.
  std::vector<PhysicalBehaviour*> Rebuild(const ContraptionData& data, Vec2 at) {
    spawner->SelectContraption(data);
    std::vector<PhysicalBehaviour*> spawned;
    spawner->SpawnContraption(spawned, at);
    return spawned;
  }

  // The position is relative to the centre of the contraption, and the spawn point is added when
  // it is rebuilt. Fields not set here keep their defaults.
  static ObjectData Plain(Vec3 position) {
    ObjectData data;
    data.position = position;
    data.scale = {1, 1, 1};
    data.gravity = true;
    data.displayedWires = true;
    return data;
  }

  // Two crates 4 apart about the centre.
  static ContraptionData TwoCrates() {
    ContraptionData record;
    record.version = "0.3.8";
    record.objectsIDs = {kCrateId, kCrateId};
    record.objects = {Plain({-2, 0, 0}), Plain({2, 0, 0})};
    // This list runs parallel to objects, so each crate gets an entry, here an empty one.
    record.modularObjects.resize(2);
    return record;
  }

  SpawnManager* spawner = nullptr;
  ToolsManager* toolsManager = nullptr;
  WireTool* wireTool = nullptr;
};

TEST_F(ContraptionLinksTest, PinsAndCablesJoinTheRebuiltObjects) {
  ContraptionData data = TwoCrates();
  // Joins objects 0 and 1. The final flag asks for the unbreakable kind, which shows later as a
  // joint force of 0.
  data.pins = {{{0, 1}, {0, 0, 0}, true}};
  // The leading numbers are the cable kind, the first object and the second object; the two points
  // that follow are the ends. This one runs from crate 0 to crate 1, the next from crate 1 to a
  // free point in the world.
  WireData toCrate{0, 0, 1, {0.25f, 0}, {0, 0.5f}, WireData::kNoDistance, {}};
  WireData toWorld{0, 1, WireData::kWorldEnd, {0, 0}, {3, 1}, WireData::kNoDistance, {}};
  // This record and the next two must be passed over without stopping the rebuild: kind 5 has no
  // template, one end was marked as unsaved, and object 7 does not exist in a group of two.
  WireData unknownKind{5, 0, 1, {}, {}, WireData::kNoDistance, {}};
  WireData unsaved{0, 0, WireData::kUnsavedEnd, {}, {}, WireData::kNoDistance, {}};
  WireData missingEnd{0, 0, 7, {}, {}, WireData::kNoDistance, {}};
  data.wires = {toCrate, toWorld, unknownKind, unsaved, missingEnd};
  spawner->isFlipped = true;
  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {10, 5});
  ASSERT_EQ(spawned.size(), 2u);

  ASSERT_EQ(spawned[0]->connectedPins.size(), 1u);
  Pin* pin = spawned[0]->connectedPins[0].get();
  EXPECT_EQ(pin->secondBody.get(), spawned[1]);
  EXPECT_EQ(pin->jointForce, 0) << "the unbreakable template";
  EXPECT_TRUE(pin->joint);

  ASSERT_EQ(actionManager->createdWires.size(), 2u) << "only the cables whose ends came back";
  ASSERT_EQ(spawned[0]->connectedWires.size(), 1u);
  WireBehaviour* first = spawned[0]->connectedWires[0].get();
  // A point attached to an object is its child and so moves with it. The world end checked further
  // down has no parent and stays where it was put.
  EXPECT_EQ(first->secondPoint->parent(), spawned[1]->transform());
  ASSERT_EQ(spawned[1]->connectedWires.size(), 1u);
  WireBehaviour* free = spawned[1]->connectedWires[0].get();
  EXPECT_EQ(free->secondPoint->parent(), nullptr);
  // Mirrored about the spawn point with the group.
  EXPECT_NEAR(free->secondPoint->position().x, 10 - 3, 1e-4);
  // Only x is mirrored: the saved end {3, 1} spawned at {10, 5} would be at x 13 unflipped and
  // lands at 7, while y is 5 + 1 = 6 either way.
  EXPECT_NEAR(free->secondPoint->position().y, 6, 1e-4);
  EXPECT_FLOAT_EQ(free->secondPoint->position().z, 0);
}

TEST_F(ContraptionLinksTest, ItemStatesComeBackFromTheirRecords) {
  ContraptionData data = TwoCrates();
  data.wheels = {{0, true}, {1, false}};
  // Black is saved on purpose: all its parts are 0, so code that took zeros for "no colour" would
  // fail here.
  data.parameters = {{0, 4.5f, "text", {0, 0, 0}, true, true}};
  data.sortingLayers = {{1, 12}};
  // The bool list is given but empty, which must clear the "beep" entry that the template brings
  // along.
  data.savedStoredData = {{0, std::vector<StoredData::BoolKV>{}, std::vector<StoredData::FloatKV>{{"level", 2.0f}}, {}}};
  data.randomActions = {{0, true}, {1, false}};
  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {0, 3});
  ASSERT_EQ(spawned.size(), 2u);
  // A frame lets start-up code run, so the checks below also show that it does not overwrite the
  // restored values.
  StepFrames(1);
  EXPECT_TRUE(spawned[0]->GetComponent<StartRandomAction>()->isHapenned);
  EXPECT_FALSE(spawned[1]->GetComponent<StartRandomAction>()->isHapenned) << "a sure draw, but blocked";
  EXPECT_TRUE(spawned[0]->GetComponent<WheelBehaviour>()->isReversed);
  EXPECT_FALSE(spawned[1]->GetComponent<WheelBehaviour>()->isReversed);
  auto* parameter = spawned[0]->GetComponent<ParameterBehaviour>();
  EXPECT_FLOAT_EQ(parameter->_float, 4.5f);
  EXPECT_EQ(parameter->_string, "text");
  EXPECT_TRUE(parameter->_bool);
  EXPECT_TRUE(parameter->randomStartColors.empty()) << "no random colour over a saved black";
  // The saved colour has three parts; the fourth, alpha, comes back as 1.
  EXPECT_EQ(parameter->_color, Color(0, 0, 0, 1));
  EXPECT_EQ(spawned[1]->GetComponent<SpriteRenderer>()->sortingOrder, 12);
  auto* stored = spawned[0]->GetComponent<StoredData>();
  EXPECT_TRUE(stored->GetBoolList().empty()) << "an empty saved list replaces the template's";
  ASSERT_EQ(stored->GetFloatList().size(), 1u);
  EXPECT_EQ(stored->GetFloatList()[0].id, "level");
}

TEST_F(ContraptionLinksTest, SavedBloodNeedsTheVersionThatWroteIt) {
  // The same creature is read under two versions. With 0.3.0 the saved 1200 is ignored and the
  // body has 5000; with 0.3.1 both the maximum and the amount become 1200. Pose and force come
  // back under both, so the version holds back only the blood.
  for (auto [version, expected] : {std::pair{"0.3.0", 5000.0f}, {"0.3.1", 1200.0f}}) {
    ContraptionData data;
    data.version = version;
    data.objectsIDs = {kBodyId};
    data.objects = {Plain({})};
    data.modularObjects.resize(1);
    // Creature on object 0 with pose 3, the last index in the table of 4 that BuildBody makes. The
    // 7.5 is the force of its only part.
    data.creatures = {{0, 3, -1, false, 1200.0f, {}, {7.5f}}};
    std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {0, 3});
    ASSERT_EQ(spawned.size(), 1u);
    HumanoidBehaviour* body = spawned[0]->GetComponent<HumanoidBehaviour>();
    EXPECT_FLOAT_EQ(body->bleedingSystem->MaxBlood(), expected) << version;
    EXPECT_FLOAT_EQ(body->bleedingSystem->BloodAmount(), expected) << version;
    EXPECT_EQ(body->currentAnimationID, 3);
    EXPECT_FLOAT_EQ(body->bodyPartsBeh[0]->force, 7.5f);
  }
}

// The record comes from live components here, so this also catches a state that can be read but is
// never written by the save.
TEST_F(ContraptionLinksTest, SavedStatesSurviveASaveAndARebuild) {
  PhysicalBehaviour* wheel = Made(kCrateId, {0, 2});
  wheel->GetComponent<WheelBehaviour>()->isReversed = true;
  auto* parameter = wheel->GetComponent<ParameterBehaviour>();
  parameter->_float = 3;
  parameter->_color = Color(0.5f, 0.25f, 1, 1);
  Select({wheel});
  ContraptionData data = Save("Wheel");
  ASSERT_TRUE(status);
  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {4, 2});
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_TRUE(spawned[0]->GetComponent<WheelBehaviour>()->isReversed);
  EXPECT_FLOAT_EQ(spawned[0]->GetComponent<ParameterBehaviour>()->_float, 3);
  EXPECT_EQ(spawned[0]->GetComponent<ParameterBehaviour>()->_color, Color(0.5f, 0.25f, 1, 1));
}

// The rebuilt adders have new sockets, so the link cannot be kept as a pointer. It is saved as an
// object number and a socket key for each end, and looked up again from those.
TEST_F(ContraptionLinksTest, ADataCableKeepsItsLinkThroughASaveAndARebuild) {
  PhysicalBehaviour* a = Made(kAdderId, {0, 2});
  PhysicalBehaviour* b = Made(kAdderId, {3, 2});
  // Without this frame the adders would have no sockets to take from them below.
  StepFrames(1);
  LogicSocket* out = a->GetComponent<MathBlock>()->output.get();
  LogicSocket* in = b->GetComponent<MathBlock>()->inputB.get();
  GameObject* made = Instantiate(wireTool->wires[1].cablePrefab.get());
  auto* cable = made->GetComponent<WireBehaviour>();
  // Must be the index of the prefab copied above, since a rebuild picks the cable template by this
  // number.
  cable->id = 1;
  // From here to Connect the state of a finished cable is put together by hand: its owner, both
  // sockets and both end points.
  cable->firstConnectionBehaviour = a;
  a->connectedWires.push_back(cable);
  cable->dataWire->firstSocket = out;
  cable->dataWire->secondSocket = in;
  // Each end is a marker object parented to its adder, so that it follows the adder when it moves.
  for (auto [end, body] : {std::pair{&cable->firstPoint, a}, {&cable->secondPoint, b}}) {
    GameObject* marker = GameObject::Create("Wire Point");
    marker->transform()->SetParent(body->transform(), false);
    *end = marker->transform();
  }
  cable->Connect();
  // Proves that the link exists before the save, so that a later failure can be put down to saving
  // or rebuilding.
  ASSERT_EQ(in->ConnectedOutput.get(), out);

  Select({a, b});
  ContraptionData data = Save("Adders");
  ASSERT_TRUE(status);
  ASSERT_EQ(data.wires.size(), 1u);
  ASSERT_EQ(data.wires[0].sockets.size(), 1u);
  const LogicConnectionData& saved = data.wires[0].sockets[0];
  EXPECT_EQ(saved.fromSocketKey, "OUT1");
  // The cable went into inputB, which has the key IN2; a save that confused the two inputs would
  // be caught here.
  EXPECT_EQ(saved.toSocketKey, "IN2");
  // The numbers only have to differ. They are used below to index the spawned list, so the test
  // does not depend on the order in which the save lists the adders.
  EXPECT_NE(saved.fromObjId, saved.toObjId);

  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {0, 6});
  ASSERT_EQ(spawned.size(), 2u);
  // The new adders get their sockets only once frames run, so the link cannot be complete straight
  // after the rebuild.
  StepFrames(3);
  PhysicalBehaviour* from = spawned[static_cast<size_t>(saved.fromObjId)];
  PhysicalBehaviour* to = spawned[static_cast<size_t>(saved.toObjId)];
  LogicSocket* restoredIn = to->GetComponent<MathBlock>()->inputB.get();
  ASSERT_NE(restoredIn, nullptr);
  EXPECT_EQ(restoredIn->ConnectedOutput.get(), from->GetComponent<MathBlock>()->output.get());
}

// With an empty uuid a mod can be found only by a name.
ModItemData Mod(const std::string& name, const std::string& uuid) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = uuid;
  return mod;
}

TEST_F(ContraptionLinksTest, SavedModsAreFoundWhereverTheyAre) {
  TempFolder folder;
  ASSERT_TRUE(Files::CreateDirectory(ItemSaving::path()));
  ModItemData pack = Mod("Pack", "");
  pack.combinedMods = {Mod("Inner", "u-inner")};
  // The file name differs from the name of the pack, and the pack holds a second mod. Looking up
  // "u-inner" must return the inner mod together with the file of the pack around it.
  cache->AddPreloadedFile(pack, ItemSaving::path() + "Renamed pack.bmod");
  cache->RegisterFileMods(Mod("Cached", "u-cached"), "Cached file");
  // The file name is the mod name with the space and the colon each turned into an underscore: "a
  // b:c" becomes "a_b_c".
  ASSERT_TRUE(Files::WriteText(ItemSaving::path() + "a_b_c.bmod", Records::ToJson(Mod("a b:c", ""))));
  // Here the names have nothing in common, so the mod can be found only through its file name.
  ASSERT_TRUE(Files::WriteText(ItemSaving::path() + "Plain.bmod", Records::ToJson(Mod("Other name", ""))));

  struct Case {
    ModItem saved;
    bool found;
    std::string name;
    std::string fileName;
  };
  // A saved mod holds an object number, a file name and a uuid. A known uuid is enough even if the
  // file name is out of date; without one the name is tried. "../Plain" must fail although
  // Plain.bmod exists, so a path is not cut down to its last part.
  for (const Case& c : std::vector<Case>{
           {{0, "old file", "u-cached"}, true, "Cached", "Cached file"},
           {{0, "whatever", "u-inner"}, true, "Inner", "Renamed pack"},
           {{0, "a b:c", ""}, true, "a b:c", "a_b_c"},
           {{0, "Plain", ""}, true, "Other name", "Plain"},
           {{0, "../Plain", ""}, false, "", ""},
           {{0, "", ""}, false, "", ""},
           {{0, "gone", "u-gone"}, false, "", ""},
       }) {
    ModItemData data;
    std::string fileName;
    EXPECT_EQ(SpawnManager::TryResolveSavedMod(c.saved, nullptr, data, fileName), c.found) << c.saved.fileName;
    // After a failed lookup the two outputs are not looked at.
    if (!c.found) continue;
    EXPECT_EQ(data.name, c.name) << c.saved.fileName;
    EXPECT_EQ(fileName, c.fileName) << c.saved.fileName;
  }
}

// A lost mod does not cost the player the object: the crate is still spawned and carries the saved
// uuid, while its neighbour stays an ordinary item.
TEST_F(ContraptionLinksTest, AModThatIsNowhereLeavesTheTemplateMarkedAsAMod) {
  ContraptionData data = TwoCrates();
  data.mods = {{1, "Lost", "u-lost"}};
  // Capturing starts before the rebuild, because that is when the warning is logged.
  LogCapture log;
  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {0, 3});
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_TRUE(spawned[1]->isMod);
  EXPECT_EQ(spawned[1]->modUuid, "u-lost");
  EXPECT_FALSE(spawned[0]->isMod);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Contraption mod 'Lost' (u-lost) was not found."));
}

}  // namespace
}  // namespace game
