/*
 * Tests how ActionManager records what was spawned and takes it away again, one step at a time
 * through Undo or all at once through ClearWorld. allObjects is the undo order, while
 * createdObjects, createdDebris, createdLiving and createdWires hold objects by kind and shrink as
 * those objects go. Destruction takes effect at the end of a frame, so tests check lists right
 * after a call but step a frame before asking whether an object still exists. The argument of
 * ClearWorld decides whether map props and the contraption are built again.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DestructibleWorld.h"
#include "game/core/DialogueManager.h"
#include "game/core/UIButtonsManager.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/MapEditor.h"
#include "game/items/devices/DestructibleTerrain.h"
#include "game/items/weapons/ProjectileBehaviour.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/WireBehaviour.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

class ActionManagerTest : public SandboxFixture {
 protected:
  // Spawning alone does not register a prop; AddObject gives it an undo entry. Tests that need an
  // unregistered prop call SpawnProp directly.
  PhysicalBehaviour* Spawned(const std::string& name) {
    PhysicalBehaviour* p = SpawnProp({0, 1}, MaterialType::Wood, {1, 1}, name);
    ActionManager::AddObject(p->gameObject());
    return p;
  }
  WireBehaviour* Wire() {
    auto* wire = GameObject::Create("Wire")->AddComponent<WireBehaviour>();
    ActionManager::AddWire(wire);
    return wire;
  }
};

TEST_F(ActionManagerTest, UndoRemovesTheNewestAndPassesOverVanishedEntries) {
  Ref<PhysicalBehaviour> first = Spawned("First");
  auto* debris = SpawnProp({3, 1}, MaterialType::Wood, {1, 1}, "Debris");
  debris->isDebris = true;
  // Debris goes into both createdDebris and allObjects, which is why there are two entries with
  // First.
  ActionManager::AddDebris(debris->gameObject());
  ASSERT_EQ(actionManager->allObjects.size(), 2u);

  Object::Destroy(debris->gameObject());
  StepFrames(1);
  EXPECT_TRUE(actionManager->createdDebris.empty());
  EXPECT_EQ(actionManager->allObjects.size(), 2u) << "debris keeps its undo entry";

  // The newest entry belongs to the debris that is already gone, so this press only drops the
  // entry. The next one reaches First.
  actionManager->Undo();
  StepFrames(1);
  EXPECT_TRUE(first) << "the vanished entry costs one press";
  EXPECT_EQ(actionManager->allObjects.size(), 1u);
  actionManager->Undo();
  StepFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(actionManager->allObjects.empty());
  EXPECT_TRUE(actionManager->createdObjects.empty());
  actionManager->Undo();  // empty: nothing
}

TEST_F(ActionManagerTest, OneUndoRemovesAWholeBody) {
  Ref<GameObject> body = GameObject::Create("Body");
  std::vector<Ref<PhysicalBehaviour>> parts;
  for (const char* name : {"Head", "Torso"}) {
    PhysicalBehaviour* part = SpawnProp({0, 1}, MaterialType::Flesh, {1, 1}, name);
    part->transform()->SetParent(body->transform());
    // Parts are listed as living one by one, but only the body gets an entry in allObjects, so a
    // single Undo covers all of them.
    actionManager->createdLiving.push_back(part->gameObject());
    parts.push_back(part);
  }
  actionManager->allObjects.push_back(body);
  EXPECT_TRUE(actionManager->createdObjects.empty());

  actionManager->Undo();
  StepFrames(1);
  EXPECT_FALSE(body);
  // The parts were never undone themselves; they go because they are children of the body.
  for (const auto& part : parts) EXPECT_FALSE(part);
  EXPECT_TRUE(actionManager->createdLiving.empty()) << "parts leave the living list as they go";
  EXPECT_TRUE(actionManager->allObjects.empty());
}

TEST_F(ActionManagerTest, ClearWorldDestroysPlayKeepsTheSceneAndAnnounces) {
  Ref<PhysicalBehaviour> registered = Spawned("Registered");
  // Never passed to AddObject, so the clearing has to find it in the scene and not in the lists.
  Ref<PhysicalBehaviour> loose = SpawnProp({2, 1}, MaterialType::Wood, {1, 1}, "Loose");
  Ref<PhysicalBehaviour> fixed = SpawnProp({4, 1}, MaterialType::Brick, {1, 1}, "Fixed");
  fixed->isClearable = false;
  Ref<PhysicalBehaviour> sceneProp = SpawnProp({6, 1}, MaterialType::Metal, {1, 1}, "SceneProp");
  sceneProp->gameObject()->SetActive(false);
  // Objects in this list belong to the scene: they are switched back on and kept, where a spawned
  // prop would be destroyed.
  actionManager->objectsToReset.push_back(sceneProp);
  // With three wires, a loop that skips an entry whenever one leaves the list would leave a wire
  // behind.
  std::vector<Ref<WireBehaviour>> wires{Wire(), Wire(), Wire()};
  Ref<ProjectileBehaviour> projectile = GameObject::Create("Shell")->AddComponent<ProjectileBehaviour>();
  Ref<GameObject> part = GameObject::Create("Part");
  actionManager->createdLiving.push_back(part);
  UIButtonsManager::bindedSaves["Machine"] = 2;
  int cleared = 0;
  actionManager->onWorldCleared.AddListener([&] { ++cleared; });

  actionManager->ClearWorld(false);
  // The lists must be empty as soon as the call returns, before the destroyed objects are really
  // gone.
  EXPECT_TRUE(actionManager->createdWires.empty());
  EXPECT_TRUE(actionManager->allObjects.empty());
  EXPECT_TRUE(actionManager->createdObjects.empty());
  EXPECT_TRUE(actionManager->createdLiving.empty());
  EXPECT_TRUE(UIButtonsManager::bindedSaves.empty());
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(sceneProp->gameObject()->activeSelf()) << "scene objects come back on";
  StepFrames(1);
  EXPECT_FALSE(registered);
  EXPECT_FALSE(loose) << "registered or not";
  EXPECT_FALSE(projectile);
  EXPECT_FALSE(part);
  for (const auto& wire : wires) EXPECT_FALSE(wire);
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(sceneProp);
}

class MapClearTest : public ActionManagerTest {
 protected:
  // The fixture calls this hook, and actionManager must exist by then. It leaves two recorded map
  // props and a contraption for ClearWorld to rebuild.
  void AddServices() override {
    spawner = GameObject::Create("Spawner")->AddComponent<SpawnManager>();
    loader = GameObject::Create("Loader")->AddComponent<CustomMapLoader>();
    // Builds plain objects in place of catalogue props and counts them, so a test can tell how
    // many times props were made.
    loader->propSpawner = [this](const MapPropData& d) {
      ++propsMade;
      auto* go = GameObject::Create("MapProp" + std::to_string(d.id));
      go->transform()->SetPosition({d.position.x, d.position.y, 0});
      return go;
    };
    actionManager->onWorldCleared.AddListener([this] { ++cleared; });
    for (int id : {4, 7}) loader->SpawnProp({.id = id, .position = {1.0f * id, 0}, .collision = true}, true);
    // An id the catalogue lacks: the rebuild's report shows that the clearing reached it.
    actionManager->customMapContraptionData.objectsIDs = {424242};
    // One object entry to match the single id above.
    actionManager->customMapContraptionData.objects.resize(1);
  }
  SpawnManager* spawner = nullptr;
  CustomMapLoader* loader = nullptr;
  int propsMade = 0;
  int cleared = 0;
};

TEST_F(MapClearTest, PropsComeBackAndTheContraptionUnlessTheEditorBuilds) {
  ASSERT_EQ(actionManager->spawnedMapProps.size(), 2u);
  // Kept only to compare addresses with the new prop; it must not be dereferenced after the
  // clearing.
  GameObject* oldProp = actionManager->spawnedMapProps[0].get();
  spawner->isFlipped = true;
  // Has to exist before the clearing, since it catches only what is logged while it is alive.
  LogCapture log;

  actionManager->ClearWorld(true);
  // Two props from the setup plus two made again; the clearing in build mode below adds two more
  // for 6.
  EXPECT_EQ(propsMade, 4);
  ASSERT_EQ(actionManager->spawnedMapProps.size(), 2u);
  EXPECT_EQ(actionManager->mapPropsData.size(), 2u) << "respawning does not record the props again";
  EXPECT_NE(actionManager->spawnedMapProps[0].get(), oldProp);
  EXPECT_TRUE(spawner->isContraption);
  EXPECT_TRUE(spawner->isFlipped) << "the mirror switch is put back";
  EXPECT_TRUE(log.Contains("SpawnContraption failed"));
  EXPECT_EQ(cleared, 1);

  MapEditor* editor = GameObject::Create("Editor")->AddComponent<MapEditor>();
  editor->buildModeText = GameObject::Create("Build mode label");
  editor->SetBuildMode(true);
  actionManager->ClearWorld(true);
  EXPECT_EQ(propsMade, 6) << "props respawn in build mode too";
  EXPECT_EQ(cleared, 1) << "but the clearing stops before the contraption and the announcement";
  // Without a rebuild, build mode does not stop the clearing early, so the announcement goes out
  // and the count rises from 1 to 2.
  actionManager->ClearWorld(false);
  EXPECT_EQ(cleared, 2);
}

TEST_F(ActionManagerTest, ClearButtonAsksFirst) {
  DialogueManager* dialogue = dialogueManager;
  Ref<PhysicalBehaviour> p = Spawned("Crate");
  actionManager->ClearWorldConfirmation();
  EXPECT_TRUE(dialogue->dialogueWindow->activeSelf());
  EXPECT_TRUE(dialogue->informationText->gameObject()->activeSelf());
  EXPECT_EQ(dialogue->informationText->text, "Are you sure you want to clear the world?");
  EXPECT_EQ(dialogue->buttonsText[0]->text, "Yes");
  EXPECT_EQ(dialogue->buttonsText[1]->text, "No");
  EXPECT_TRUE(dialogue->buttons[0]->gameObject()->activeSelf() && dialogue->buttons[1]->gameObject()->activeSelf());

  // Button 1 is No: it closes the window and leaves the crate alone. The question must then be
  // asked again before Yes can be pressed.
  dialogue->buttons[1]->Press();
  StepFrames(1);
  EXPECT_FALSE(dialogue->dialogueWindow->activeSelf());
  EXPECT_TRUE(p);
  actionManager->ClearWorldConfirmation();
  dialogue->buttons[0]->Press();
  StepFrames(1);
  EXPECT_FALSE(p);
}

TEST_F(ActionManagerTest, TerrainListedOnceAndRestoredWhenTheWorldIsCleared) {
  auto texture = Texture2D::Create(4, 4).value();
  std::vector<Color> solid(16, Color::white());
  ASSERT_TRUE(texture->SetPixels(solid));
  // One red pixel in a white texture serves as a marker: a restore that merely filled the terrain
  // with white would fail the check at the end.
  texture->SetPixel(1, 1, Color::red());
  auto* go = GameObject::Create("Ground");
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1);
  auto* poly = go->AddComponent<PolygonCollider2D>();
  auto* terrain = go->AddComponent<DestructibleTerrain>();
  terrain->colliderStep = 1;
  // The test never creates a DestructibleWorld itself; after this call the instance exists and
  // lists the terrain once.
  DestructibleWorld::TryAddDestructibleTerrain(terrain);

  DestructibleWorld* world = DestructibleWorld::Instance();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->gameObject()->name, "DestructibleWorld");
  EXPECT_EQ(world->destructibleTerrains.size(), 1u);

  // Imitates damage by hand: the marked pixel becomes transparent and the collider loses its
  // outline, so both must be brought back by the clearing.
  terrain->texture()->SetPixel(1, 1, Color::clear());
  poly->SetPathCount(0);
  actionManager->ClearWorld(false);
  EXPECT_EQ(terrain->texture()->GetPixel(1, 1), Color::red());
  EXPECT_EQ(poly->pathCount(), 1) << "the outline is traced again";
}

}  // namespace
}  // namespace game
