/*
 * Rebuilds contraptions from their records through SpawnManager and compares the spawned bodies
 * with what was recorded. A record is either written by hand with Plain and OneCrate, or saved
 * from live objects that Made copies from the templates. Rebuild selects the record, spawns it and
 * returns the bodies in one flat list, a main object being followed by its parts. The static item
 * catalogue is filled before the base fixture's SetUp and cleared before its TearDown.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/ObjectMediator.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

constexpr int32_t kCrateId = 11;
constexpr int32_t kPairId = 12;

using testing::AddPhysics;

// A main object outside its part list with two parts; the second part is a living limb
// on a breakable hinge with a wound texture.
void BuildPair(GameObject& root) {
  AddPhysics(&root);
  auto* main = root.GetComponent<PhysicalBehaviour>();
  auto* modular = root.AddComponent<ModularObject>();
  for (int i = 0; i < 2; ++i) {
    auto* go = GameObject::Create(i == 0 ? "Head" : "Arm", root.transform());
    // The parts stand 1 and 2 units above the main object, which the expected height in the limb
    // test depends on.
    go->transform()->SetLocalPosition({0, 1.0f + static_cast<float>(i), 0});
    AddPhysics(go);
    auto* part = go->GetComponent<PhysicalBehaviour>();
    part->mainObject = main;
    modular->parts.emplace_back(part);
  }
  // Index 1 is the arm, because the loop appended the head first.
  GameObject* arm = modular->parts[1]->gameObject();
  auto* living = arm->AddComponent<LivingBehaviour>();
  auto* motor = arm->AddComponent<LivingPart>();
  auto* hinge = arm->AddComponent<HingeJoint2D>();
  // Limits in use mean an unbroken limb. Together with canBreak below, a hinge whose limits are
  // off is saved as broken.
  hinge->SetUseLimits(true);
  living->livingPart = motor;
  motor->connectedJoint = hinge;
  motor->canBreak = true;
  modular->parts[1]->living = living;
  // Each copy paints into the same picture here; enough to see the pixels come back.
  arm->AddComponent<WoundBehaviour>()->woundedTexture = *Texture2D::Create(8, 8);
  modular->jointsToSaveLimits = {hinge};
}

class ContraptionRebuildTest : public testing::ContraptionSaveFixture {
 protected:
  void SetUp() override {
    Templates::Register("Rebuild.Crate", [](GameObject& root) { AddPhysics(&root); });
    Templates::Register("Rebuild.Pair", BuildPair);
    for (auto [id, prefab] : {std::pair{kCrateId, "Rebuild.Crate"}, {kPairId, "Rebuild.Pair"}}) {
      auto item = std::make_shared<ItemData>();
      item->itemId = id;
      item->prefab = prefab;
      item->itemName = prefab;
      ItemCatalogue::Add(item);
    }
    // The base SetUp has to come before the spawner is added, since sceneRoot is ready for use
    // only after it.
    ContraptionSaveFixture::SetUp();
    spawner = sceneRoot->AddComponent<SpawnManager>();
  }
  void TearDown() override {
    ItemCatalogue::Clear();
    ContraptionSaveFixture::TearDown();
  }

  // What the spawn menu would make: the template's copy carrying its catalogue id.
  PhysicalBehaviour* Made(int32_t id, Vec2 at) {
    GameObject* original = Templates::Get(id == kCrateId ? "Rebuild.Crate" : "Rebuild.Pair");
    GameObject* copy = Instantiate(original, Vec3{at.x, at.y, 0}, Quaternion::identity());
    auto* body = copy->GetComponent<PhysicalBehaviour>();
    body->itemID = id;
    return body;
  }

  // Selecting has to come before spawning, since SpawnContraption takes only the output list and
  // the spawn point. The list stays empty when the rebuild fails.
  std::vector<PhysicalBehaviour*> Rebuild(const ContraptionData& data, Vec2 at) {
    spawner->SelectContraption(data);
    std::vector<PhysicalBehaviour*> spawned;
    spawner->SpawnContraption(spawned, at);
    return spawned;
  }

  // A record whose flags leave the object in its ordinary state, so a test changes only the value
  // it is about. The weight of 7 differs from the mass of 1 that a crate has when no weight is
  // applied, which makes the two cases distinguishable.
  static ObjectData Plain(Vec3 position) {
    ObjectData data;
    data.position = position;
    data.scale = {1, 1, 1};
    data.gravity = true;
    data.displayedWires = true;
    data.weight = 7;
    return data;
  }

  static ContraptionData OneCrate(const std::string& version, ObjectData data) {
    ContraptionData record;
    record.version = version;
    record.objectsIDs = {kCrateId};
    record.objects = {data};
    // The list of parts runs parallel to the objects, so a plain crate gets an empty entry.
    record.modularObjects.emplace_back();
    return record;
  }

  SpawnManager* spawner = nullptr;
};

TEST_F(ContraptionRebuildTest, ASavedGroupComesBackAroundTheSpawnPoint) {
  PhysicalBehaviour* left = Made(kCrateId, {-2, 1});
  PhysicalBehaviour* right = Made(kCrateId, {2, 1});
  right->transform()->SetEulerAngles({0, 0, 30});
  right->rb->SetBodyType(RigidbodyType2D::Static);
  Select({left, right});
  ContraptionData data = Save("Pair of crates");
  ASSERT_TRUE(status);
  // Counted after the save and before the rebuild, so the difference of 2 below belongs to the
  // rebuild alone.
  size_t registered = actionManager->createdObjects.size();

  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {10, 5});
  ASSERT_EQ(spawned.size(), 2u);
  // The turned crate's picture reaches further out, so the centre sits a little left of 0.
  float centreX = lastCentre.x;
  // Saved positions are relative to the centre of the group, so a crate returns at spawn point
  // plus old position minus centre.
  EXPECT_NEAR(spawned[0]->transform()->position().x, 10 - 2 - centreX, 1e-4);
  EXPECT_NEAR(spawned[1]->transform()->position().x, 10 + 2 - centreX, 1e-4);
  // Both crates stood at y 1 and turning a square picture keeps it symmetric about its middle, so
  // the centre is at y 1 and they land at the spawn height of 5.
  EXPECT_NEAR(spawned[1]->transform()->position().y, 5, 1e-4);
  EXPECT_NEAR(spawned[1]->transform()->eulerAngles().z, 30, 1e-3);
  EXPECT_EQ(spawned[1]->rb->bodyType(), RigidbodyType2D::Static);
  EXPECT_EQ(spawned[0]->rb->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(spawned[0]->itemID, kCrateId);
  EXPECT_EQ(spawned[0]->transform()->parent(), nullptr) << "out of the holder, which is gone";
  EXPECT_EQ(GameObject::Find("Contraption"), nullptr);
  EXPECT_EQ(actionManager->createdObjects.size(), registered + 2);
}

TEST_F(ContraptionRebuildTest, VersionGatesDecideMassesAndTopLevelCableDisplay) {
  struct Case {
    const char* version;
    float mass;
    bool wiresDisabled;
  };
  ObjectData hidden = Plain({});
  // Hidden cables make the second gate visible: wiresDisabled turns true only where the version
  // lets the flag count.
  hidden.displayedWires = false;
  // Cable display counts from 0.2.2 and the weight from 0.3.6, while an empty version passes
  // neither gate. 2.9 passes the first but not the second, although comparing it number by number
  // would place it above 0.3.6, so these gates must not be swapped for an ordinary version
  // comparison.
  for (Case c : {Case{"", 1, false}, Case{"0.2.1", 1, false}, Case{"0.2.2", 1, true}, Case{"0.3.6", 7, true},
                 Case{"3.6.2", 7, true}, Case{"2.9", 1, true}}) {
    std::vector<PhysicalBehaviour*> spawned = Rebuild(OneCrate(c.version, hidden), {0, 3});
    ASSERT_EQ(spawned.size(), 1u) << c.version;
    EXPECT_FLOAT_EQ(spawned[0]->rb->mass(), c.mass) << c.version;
    EXPECT_EQ(spawned[0]->isWiresDisabled, c.wiresDisabled) << c.version;
    // Removes the crate at once so that the next case starts from an empty spot.
    Object::DestroyImmediate(spawned[0]->gameObject());
  }
}

TEST_F(ContraptionRebuildTest, FlagsActOnlyOnTheirActingValue) {
  ObjectData data = Plain({});
  data.gravity = false;
  data.destroyed = true;
  std::vector<PhysicalBehaviour*> spawned = Rebuild(OneCrate("0.3.8", data), {0, 3});
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_FLOAT_EQ(spawned[0]->rb->gravityScale(), 0);
  // A destroyed object is still spawned and listed, only inactive, so it keeps its place in the
  // sequence.
  EXPECT_FALSE(spawned[0]->gameObject()->activeSelf());

  ContraptionData shortList = OneCrate("0.3.8", Plain({}));
  // Two ids now face one object record, and the shorter list decides how many are spawned.
  shortList.objectsIDs.push_back(kCrateId);
  EXPECT_EQ(Rebuild(shortList, {0, 3}).size(), 1u) << "ids beyond the object records are ignored";
}

TEST_F(ContraptionRebuildTest, MirroredSpawningMirrorsAboutTheSpawnPoint) {
  spawner->isFlipped = true;
  std::vector<PhysicalBehaviour*> spawned = Rebuild(OneCrate("0.3.8", Plain({2, 1, 0})), {10, 5});
  ASSERT_EQ(spawned.size(), 1u);
  Transform* tr = spawned[0]->transform();
  // The crate lies 2 to the right of and 1 above the centre. Mirroring turns only x around, giving
  // 10 - 2 = 8, while y stays 5 + 1 = 6.
  EXPECT_NEAR(tr->position().x, 8, 1e-4);
  EXPECT_NEAR(tr->position().y, 6, 1e-4);
  EXPECT_NEAR(tr->lossyScale().x, -1, 1e-4);
  EXPECT_NEAR(tr->lossyScale().z, 0, 1e-4);
}

TEST_F(ContraptionRebuildTest, PartsComeBackInSequenceWithTheirLivingState) {
  PhysicalBehaviour* main = Made(kPairId, {0, 2});
  ModularObject* modular = main->modularObject.get();
  // BuildPair fills the part list but never assigns main->modularObject, so the test first makes
  // sure the link exists on the copy.
  ASSERT_TRUE(modular);
  PhysicalBehaviour* arm = modular->parts[1].get();
  ASSERT_TRUE(arm && arm->living && arm->living->livingPart && arm->living->livingPart->connectedJoint);
  arm->living->health = 40;
  arm->living->isZombie = true;
  // Breaks the limb: canBreak is set by the template, and switching the limits off is what the
  // save reads as broken.
  arm->living->livingPart->connectedJoint->SetUseLimits(false);
  auto* wounds = arm->GetComponent<WoundBehaviour>();
  wounds->PaintPixel({3, 4}, Color(1, 0, 0, 1));
  // Painting changes the texture, while this call records the pixel in the list that is compared
  // after the rebuild.
  wounds->AddPaintedPixel({3, 4});
  modular->parts[0]->gameObject()->SetActive(false);
  // Selecting the arm alone is enough, because a part stands for its whole object.
  Select({arm});
  ContraptionData data = Save("Limb");
  ASSERT_TRUE(status);
  // The original goes before the rebuild, so the bodies examined below can only be the new ones.
  Object::DestroyImmediate(main->gameObject());

  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {5, 2});
  ASSERT_EQ(spawned.size(), 3u);
  ModularObject* rebuilt = spawned[0]->modularObject.get();
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(spawned[1], rebuilt->parts[0].get());
  EXPECT_EQ(spawned[2], rebuilt->parts[1].get());
  EXPECT_FALSE(spawned[1]->gameObject()->activeSelf()) << "saved inactive";
  // The inactive head is left out of the centre: it lies between the main object and the arm.
  EXPECT_NEAR(spawned[2]->transform()->position().y, 3, 1e-4);
  EXPECT_EQ(spawned[1]->transform()->parent(), spawned[0]->transform()) << "back under its main object";
  LivingBehaviour* living = spawned[2]->living.get();
  ASSERT_TRUE(living && living->livingPart && living->livingPart->connectedJoint);
  EXPECT_FLOAT_EQ(living->health, 40);
  EXPECT_TRUE(living->isZombie);
  EXPECT_FALSE(living->livingPart->connectedJoint->useLimits()) << "the limb is broken again";
  EXPECT_EQ(spawned[2]->GetComponent<WoundBehaviour>()->paintedPixels, (std::vector<Vec2Int>{{3, 4}}));
}

TEST_F(ContraptionRebuildTest, AFailureLeavesNothingBehind) {
  ContraptionData data = OneCrate("0.3.8", Plain({}));
  // The first crate is valid and the second id is not in the catalogue, so the failure concerns a
  // record that could be built in part.
  data.objectsIDs.push_back(999);
  data.objects.push_back(Plain({1, 0, 0}));
  // The argument includes inactive objects, so a leftover that was merely switched off would be
  // counted too.
  size_t before = FindObjectsOfType<PhysicalBehaviour>(true).size();
  LogCapture log;
  std::vector<PhysicalBehaviour*> spawned = Rebuild(data, {0, 3});
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(FindObjectsOfType<PhysicalBehaviour>(true).size(), before);
  EXPECT_EQ(GameObject::Find("Contraption"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SpawnContraption failed:\nGame Version: "));
  EXPECT_TRUE(dialogueManager->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogueManager->informationText->text, SpawnManager::kRebuildErrorText);
}

TEST_F(ContraptionRebuildTest, ALeadingCopyOfTheMainRecordIsDropped) {
  PhysicalBehaviour* main = Made(kPairId, {0, 2});
  ObjectData mainData = Plain({0, 0, 0});
  ObjectData other = Plain({0, 1, 0});
  ModularObjectData saved;
  saved.objects = {mainData, other, other};
  // The pair has two parts but three records were saved. The first equals the main object's own
  // record, so it is dropped and the remaining two match the parts.
  EXPECT_EQ(SpawnManager::NormalizeSavedParts(main, mainData, saved).objects.size(), 2u);
  ObjectData differs = mainData;
  differs.layer = 3;
  // One differing field, here the layer, is enough for the first record to count as a part of its
  // own, and all three stay.
  EXPECT_EQ(SpawnManager::NormalizeSavedParts(main, differs, saved).objects.size(), 3u);
  saved.objects.pop_back();
  // With two records for two parts nothing is surplus, so the first stays although it equals the
  // main record.
  EXPECT_EQ(SpawnManager::NormalizeSavedParts(main, mainData, saved).objects.size(), 2u) << "counts must fit";
}

}  // namespace
}  // namespace game
