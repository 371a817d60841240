/*
 * Plays the built-in maps through the game's own menu and checks what sets each apart: craters,
 * water, lava, weak gravity, doors, lamps and greetings. Most tests begin with OpenFromMenu, which
 * loads the menu, presses the map's cell and checks that the scene opened. They then find objects
 * by name or component, spawn items or inject presses, step the engine and compare the state with
 * what it was before. The waits are part of each check: they must be long enough for the effect to
 * finish. Two further tests follow autosaves from the disk back into a map.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "HumanPlayFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Creatures.h"
#include "content/catalogue/Doors.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Grenades.h"
#include "content/catalogue/Humans.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/MenuScene.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bosses/ChaoticSpaceBody.h"
#include "game/bosses/JointDoor.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/bosses/LavaValve.h"
#include "game/bosses/TumbleweedGenerator.h"
#include "game/core/AffectedTexture.h"
#include "game/core/DialogueManager.h"
#include "game/core/Interactable.h"
#include "game/items/devices/ActionBombTrigger.h"
#include "game/core/PhysicalBehaviour.h"
#include "engine/render/Light2D.h"
#include "game/items/devices/DestructibleTerrain.h"
#include "game/items/devices/HelloTrigger.h"
#include "game/items/devices/LavaLiquidBehaviour.h"
#include "game/items/devices/LavaSpitter.h"
#include "game/items/devices/LoreComputer.h"
#include "game/items/devices/SlidingDoorBehaviour.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/NuclearBombBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/MenuManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;

// The whole game started headless: the menu, its map cells pressed with the mouse, and
// the maps played through the spawner and injected presses. Frames are not drawn: the
// maps' big lit pictures would make every step slow, and nothing here reads pixels.
class BuiltInMapsTest : public testing::HumanPlayFixture {
 protected:
  // Content is registered here because the tests go on to load scenes by name. The fixed screen
  // size gives the injected mouse positions a known screen to land on.
  void SetUp() override {
    HumanPlayFixture::SetUp();
    engine::Graphics::DetachFromFrameLoop();
    engine::Graphics::SetResolution(1280, 720);
    RegisterContent();
  }

  // The second stepped after loading gives the menu time to fill its lists, which the callers read
  // straight away. An ASSERT that fails in a helper like this returns from the helper alone, and
  // the calling test carries on.
  void ToMenu() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
    engine.StepSeconds(1);
  }
  // A cell's object carries the name of the scene it opens, so the match is by scene name. The
  // result is null when there is no menu, no list or no such cell; OpenFromMenu turns that into a
  // failure with the scene's name.
  static engine::Button* MapCell(const std::string& scene) {
    game::MenuManager* menu = game::MenuManager::Instance;
    if (!menu || !menu->defaultMapContent) return nullptr;
    for (int i = 0; i < menu->defaultMapContent->childCount(); ++i) {
      engine::Transform* cell = menu->defaultMapContent->GetChild(i);
      if (cell->gameObject()->name == scene) return cell->GetComponent<engine::Button>();
    }
    return nullptr;
  }
  // The map's cell in the menu, pressed with the mouse; the fade runs and the map opens.
  void OpenFromMenu(const std::string& scene) {
    ToMenu();
    engine::Button* cell = MapCell(scene);
    ASSERT_NE(cell, nullptr) << "no menu cell " << scene;
    Press(cell);
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }
  // For interface parts that are not buttons, such as the keypad's input field. The click lands on
  // the centre of the rectangle, so the part has to be open and on screen.
  void PressUI(const engine::Component* ui) {
    ASSERT_NE(ui, nullptr);
    PressAt(Centre(ui->GetComponent<engine::RectTransform>()));
    ReleaseMouse();
  }
  // The object's world position is turned into a point on the screen, so it has to be in the
  // camera's view; the gate test moves the camera before it taps.
  void Tap(const GameObject* world) {
    ASSERT_NE(world, nullptr);
    PressAt(ToScreen(At(world->transform())));
    ReleaseMouse();
  }
  // Passing true includes inactive objects, which is how the vault is found before the blast has
  // opened it. The first match wins, so where a name is shared, as with the cactus and the lights,
  // the tests search by position as well.
  static GameObject* Named(const std::string& name) {
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
  // Gives the first object found, or null, and so suits a component that the map holds once.
  // Unlike Named, it does not ask for inactive objects.
  template <typename T>
  static T* One() {
    auto all = engine::FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }
  // The bunker's watchman: the one body that greets.
  static game::HumanoidBehaviour* Watchman() {
    for (auto* h : engine::FindObjectsOfType<game::HumanoidBehaviour>())
      if (h->GetComponentInChildren<game::HelloTrigger>()) return h;
    return nullptr;
  }
  static size_t CountItems(int32_t itemId) {
    auto all = engine::FindObjectsOfType<game::PhysicalBehaviour>();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](auto* p) { return p->itemID == itemId; }));
  }
  // Finds the sand's opacity at a world point. The point goes into the terrain's own space, is
  // scaled to pixels and shifted by half the picture, because the sprite is centred on its object.
  // With 16 pixels to a unit and a picture 256 wide, a local x of 2 becomes 2 * 16 + 128 = pixel
  // 160. Nothing is clamped here, so callers should pass points that lie on the picture.
  static float AlphaAt(const game::DestructibleTerrain& terrain, Vec2 world) {
    engine::Vec3 local = terrain.transform()->InverseTransformPoint({world.x, world.y, 0});
    const engine::Texture2D* tex = terrain.texture();
    const auto* renderer = terrain.GetComponent<engine::SpriteRenderer>();
    float ppu = renderer->sprite->pixelsPerUnit();
    int x = static_cast<int>(local.x * ppu + tex->width() / 2.0f), y = static_cast<int>(local.y * ppu + tex->height() / 2.0f);
    return tex->GetPixel(x, y).a;
  }

  // What the oasis draws, checked pixel by pixel against the sand: water is never drawn over
  // sand nor over open air. Below each water pixel is water or sand (or the rock under the
  // dunes), beside it water or sand; and its trigger, where buoyancy acts, holds nothing
  // but water and sand. Gives the water pixels drawn, after the first fault it meets.
  static int CheckOasisStandsOnSand(const game::DestructibleTerrain& dunes, const engine::GameObject& oasis) {
    const auto* renderer = oasis.GetComponent<engine::SpriteRenderer>();
    const engine::Texture2D& water = *renderer->sprite->texture();
    float ppu = renderer->sprite->pixelsPerUnit();
    // Unlike the dunes, the oasis has its picture's lower left corner at its position, so pixel
    // indices count up from there without a shift by half the size.
    engine::Vec3 corner = oasis.transform()->position();
    // The lower edge of the dunes' picture, half its height below its centre: 256 pixels at 16 to
    // a unit put it 8 units down. The height is divided by the water's pixels per unit, so both
    // pictures need the same scale.
    float bottom = dunes.transform()->position().y - dunes.texture()->height() / 2.0f / ppu;
    // The world position of a water pixel's centre. The half pixel keeps the sample off the border
    // between two sand pixels, where rounding could pick either.
    auto at = [&](int x, int y) { return Vec2{corner.x + (x + 0.5f) / ppu, corner.y + (y + 0.5f) / ppu}; };
    // Pixels outside the picture count as dry, so the neighbour checks may ask for x - 1 or y - 1
    // at the edge. Water reaching the edge then needs sand beyond it.
    auto wet = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < water.width() && y < water.height() && water.GetPixel(x, y).a > 0.5f;
    };
    // The height is tested first, so AlphaAt is not asked for a pixel below the dunes' picture;
    // everything down there counts as solid.
    auto sand = [&](int x, int y) { return at(x, y).y < bottom || AlphaAt(dunes, at(x, y)) >= 0.5f; };
    int drawn = 0;
    for (int y = 0; y < water.height(); ++y)
      for (int x = 0; x < water.width(); ++x) {
        if (!wet(x, y)) continue;
        ++drawn;
        // The first fault that applies is named. The pixel above is left out on purpose of the
        // rule: water with air over it is simply the surface.
        const char* fault = sand(x, y)                              ? "water drawn over the sand"
                            : !wet(x, y - 1) && !sand(x, y - 1)     ? "water over open air"
                            : !wet(x - 1, y) && !sand(x - 1, y)     ? "a wall of water beside open air"
                            : !wet(x + 1, y) && !sand(x + 1, y)     ? "a wall of water beside open air"
                                                                    : nullptr;
        if (!fault) continue;
        ADD_FAILURE() << fault << " at " << at(x, y).x << ", " << at(x, y).y;
        // One fault ends the scan, since a surface one row too high would otherwise record a
        // failure for every pixel along it.
        return drawn;
      }
    const auto* area = oasis.GetComponent<engine::BoxCollider2D>();
    // A disabled trigger acts on nothing, so just the drawn water has to be right.
    if (!area->enabled()) return drawn;
    engine::Bounds b = area->bounds();
    // Turns the trigger's edges back into pixel indices. Rounding matters: an edge that comes out
    // as 12.9999 has to become 13, where a plain cast would give 12 and shift the area by a pixel.
    // The upper ends x1 and y1 are exclusive.
    int x0 = static_cast<int>(std::lround((b.min().x - corner.x) * ppu)), x1 = static_cast<int>(std::lround((b.max().x - corner.x) * ppu));
    int y0 = static_cast<int>(std::lround((b.min().y - corner.y) * ppu)), y1 = static_cast<int>(std::lround((b.max().y - corner.y) * ppu));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!wet(x, y) && !sand(x, y)) {
          ADD_FAILURE() << "the water acts over open air at " << at(x, y).x << ", " << at(x, y).y;
          return drawn;
        }
    return drawn;
  }

  static std::filesystem::path AutosaveFolder() {
    return std::filesystem::path(engine::Paths::persistentDataPath()) / game::AutosaveManager::AutosaveFolderName;
  }

  engine::TestEngine engine;
};

TEST_F(BuiltInMapsTest, MenuListsEveryMapAfterTheSandbox) {
  ToMenu();
  // The comparison covers order and count as well as names, so a map added to the menu has to be
  // added here at the same place.
  EXPECT_EQ(game::MenuManager::Instance->defaultMaps,
            (std::vector<std::string>{"Sandbox", kDesertScene, kSpaceScene, kVolcanoScene, kBunkerScene, kHalloweenScene, kMoonScene, kShadowKeeperScene}));
}

TEST_F(BuiltInMapsTest, DesertDunesTakeABombsHole) {
  OpenFromMenu(kDesertScene);
  auto* dunes = Named("Dunes")->GetComponent<game::DestructibleTerrain>();
  Vec2 ground{2, -1};
  ASSERT_GT(AlphaAt(*dunes, ground), 0.5f);
  game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {2, 0.5f});
  ASSERT_NE(bomb, nullptr);
  bomb->GetComponent<game::BombBehaviour>()->Explosive();
  // Half a second has to cover both the digging and the rebuild of the collider after it, as the
  // last check fails while a rebuild is still pending.
  engine.StepSeconds(0.5);
  EXPECT_EQ(AlphaAt(*dunes, ground), 0.0f) << "the blast dug into the dunes";
  EXPECT_FALSE(dunes->rebuildPending()) << "the collider followed the hole";
}

// A bomb set off on the dune beside a cactus digs the sand from under it: the cactus comes
// down and stands on what is left of the dune, not in the air over the crater.
TEST_F(BuiltInMapsTest, ACactusOverABombsCraterStandsOnWhatIsLeftOfTheDune) {
  OpenFromMenu(kDesertScene);
  engine::GameObject* cactus = nullptr;
  // The name alone does not settle which cactus is meant, so the one less than half a unit from x
  // = 4.5 is taken.
  for (engine::Rigidbody2D* t : engine::FindObjectsOfType<engine::Rigidbody2D>())
    if (t->gameObject()->name == "Cactus" && std::abs(t->transform()->position().x - 4.5f) < 0.5f) cactus = t->gameObject();
  ASSERT_NE(cactus, nullptr);
  // The cactus settles before its height is noted, so that the drop measured later comes from the
  // crater alone.
  engine.StepSeconds(1);
  Vec2 before = At(cactus->transform());
  game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {before.x + 0.6f, before.y - 1.0f});
  ASSERT_NE(bomb, nullptr);
  bomb->GetComponent<game::BombBehaviour>()->Explosive();
  // Time to fall and to come to rest. Height, speed and contact are checked together because a
  // cactus still falling would already pass the check on height.
  engine.StepSeconds(3);
  auto* trunk = cactus->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(trunk, nullptr);
  Vec2 foot{At(cactus->transform()).x, trunk->bounds().min().y};
  EXPECT_LT(At(cactus->transform()).y, before.y - 0.3f) << "it came down into the crater";
  EXPECT_LT(cactus->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), 0.1f) << "and came to rest";
  // The blast dug down to the bedrock: the cactus stands on the sand or the rock under it.
  auto* dunes = Named("Dunes")->GetComponent<engine::Collider2D>();
  auto* bedrock = Named("Bedrock")->GetComponent<engine::Collider2D>();
  EXPECT_TRUE(trunk->IsTouching(dunes) || trunk->IsTouching(bedrock))
      << "it stands on what is left of the dune, at " << foot.x << ", " << foot.y;
}

TEST_F(BuiltInMapsTest, DesertOasisFloatsWoodAndDrownsAHuman) {
  OpenFromMenu(kDesertScene);
  auto* oasis = Named("Oasis")->GetComponent<game::WaterBehaviour>();
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {15, -2.2f});
  game::PhysicalBehaviour* torso = SpawnAt(kHumanId, {13, -1.6f});
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(torso, nullptr);
  engine.StepSeconds(4);
  EXPECT_TRUE(crate->isSumberged);
  // The unit of slack below the surface lets a crate pass that floats partly under water.
  EXPECT_GT(crate->transform()->position().y, oasis->waterLevel - 1.0f) << "the crate came up to the surface";
  auto* human = torso->GetComponent<game::HumanoidBehaviour>();
  ASSERT_NE(human, nullptr);
  game::LivingBehaviour* lungs = human->mainLivingBehaviour.get();
  ASSERT_NE(lungs, nullptr);
  EXPECT_LT(lungs->oxygen, 100.0f) << "under water the body loses its breath";
  // Breath is checked in two stages: after 4 seconds it has begun to run down from 100, and after
  // 24 in all the body is dead. A slower loss of oxygen would need a longer wait here.
  engine.StepSeconds(20);
  EXPECT_TRUE(lungs->isDead) << "and drowns once it is gone";
}

// The oasis fills its hollow up to the lower rim and no further. A bomb set off on its bank
// breaches it: the water runs out down to what the sand still holds; one set off on its
// floor digs a hole that the water fills, its surface sinking. Either way no water is left
// over the crater, and a crate dropped in still floats.
TEST_F(BuiltInMapsTest, TheOasisStandsOnWhatIsLeftOfTheDuneAfterABlast) {
  struct Case {
    const char* where;
    Vec2 bomb;
  };
  // Each case opens the map anew, so the second blast meets whole dunes and a full oasis.
  for (Case c : {Case{"on its bank", {9.6f, -0.2f}}, Case{"on its floor", {15, -3.0f}}}) {
    SCOPED_TRACE(c.where);
    OpenFromMenu(kDesertScene);
    auto* dunes = Named("Dunes")->GetComponent<game::DestructibleTerrain>();
    engine::GameObject* oasis = Named("Oasis");
    auto* water = oasis->GetComponent<game::WaterBehaviour>();
    // The full level and the pixel count are kept for two uses: to show what the blast took away,
    // and to show that clearing the world brings back exactly as much.
    float fullLevel = water->waterLevel;
    int full = CheckOasisStandsOnSand(*dunes, *oasis);
    ASSERT_GT(full, 1000) << "the hollow holds water";
    game::PhysicalBehaviour* bomb = SpawnAt(kBombId, c.bomb);
    ASSERT_NE(bomb, nullptr);
    bomb->GetComponent<game::BombBehaviour>()->Explosive();
    engine.StepSeconds(1);
    int left = CheckOasisStandsOnSand(*dunes, *oasis);
    EXPECT_LT(water->waterLevel, fullLevel) << "the surface went down";
    // The count may stay equal while the level must drop: water that sinks into a hole in the
    // floor can cover as many pixels as before, only lower down.
    EXPECT_LE(left, full) << "no more water than there was";
    EXPECT_GT(left, 0) << "the sand still holds some";
    // The drop height is taken from the level after the blast, so the crate starts 1.5 units above
    // whatever surface is left.
    game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {16, water->waterLevel + 1.5f});
    ASSERT_NE(crate, nullptr);
    engine.StepSeconds(4);
    EXPECT_TRUE(crate->isSumberged) << "a crate dropped into what is left still floats";
    EXPECT_GT(crate->transform()->position().y, water->waterLevel - 1.0f) << "at its surface";
    // Clearing the world puts the dunes back, and the oasis fills them as at the start.
    Press(ButtonCaptioned("Clear World"));
    engine.StepSeconds(0.5);
    // Clearing has to be confirmed first; the button is found by its object's name rather than by
    // its caption.
    Press(engine::GameObject::Find("Positive")->GetComponent<engine::Button>());
    engine.StepFrames(2);
    // Exact equality is intended: the level has to be computed again from the restored sand,
    // giving the same value as at the start.
    EXPECT_EQ(water->waterLevel, fullLevel) << "the oasis is full again after the world is cleared";
    EXPECT_EQ(CheckOasisStandsOnSand(*dunes, *oasis), full);
  }
}

TEST_F(BuiltInMapsTest, DesertTumbleweedRollsInWithinAMinuteAndTheFarDunesTrailTheView) {
  OpenFromMenu(kDesertScene);
  auto* generator = One<game::TumbleweedGenerator>();
  ASSERT_NE(generator, nullptr);
  // The loop below waits at most thirty seconds, so a longer interval could let it end before the
  // first tumbleweed was due.
  EXPECT_LE(generator->spawnIntervalMax, 30.0f);
  GameObject* far = Named("Far Dunes");
  float farX = far->transform()->position().x;
  engine::Transform* camera = engine::Camera::main()->transform();
  // Moving the camera ten units gives the far dunes a known distance to follow, measured at the
  // end.
  camera->SetPosition(camera->position() + engine::Vec3{10, 0, 0});
  bool rolled = false;
  for (int second = 0; second < 30 && !rolled; ++second) {
    engine.StepSeconds(1);
    // The name is searched for the word, so a copy with something added to its name still counts.
    // The speed has to be leftward and above 0.5, which a weed lying still does not reach.
    for (auto* body : engine::FindObjectsOfType<engine::Rigidbody2D>())
      rolled = rolled || (body->gameObject()->name.find("Tumbleweed") != std::string::npos && body->velocity().x < -0.5f);
  }
  EXPECT_TRUE(rolled) << "a tumbleweed rolled toward the view";
  float moved = far->transform()->position().x - farX;
  // The view moved 10 units, so a layer that follows half the way moves 5 and passes. A shift of 3
  // or less would hardly trail the view, and one of 10 would be fixed to it.
  EXPECT_GT(moved, 3.0f) << "the far dunes followed the view part of the way";
  EXPECT_LT(moved, 10.0f);
}

TEST_F(BuiltInMapsTest, SpaceHasWeakGravityDriftingRocksAndAFieldWithout) {
  OpenFromMenu(kSpaceScene);
  EXPECT_GT(engine::Physics2D::gravity.y, -2.0f);
  EXPECT_LT(engine::Physics2D::gravity.y, -1.0f);
  auto bodies = engine::FindObjectsOfType<game::ChaoticSpaceBody>();
  ASSERT_GE(bodies.size(), 5u);
  // The position is copied now and compared after the same three seconds in which the crate
  // floats, so one wait serves both checks.
  engine::Vec3 rock = bodies[0]->transform()->position();
  // A crate let go in the field stays where it is; one outside falls.
  GameObject* field = Named("Zero Gravity Field");
  engine::Vec3 c = field->transform()->position();
  game::PhysicalBehaviour* floating = SpawnAt(kWoodenCrateId, {c.x - 2, c.y + 1});
  ASSERT_NE(floating, nullptr);
  engine.StepSeconds(3);
  // The tolerance tells the two cases clearly apart: under the map's gravity, stronger than 1, a
  // free crate would fall more than 0.5 * 1 * 3 * 3 = 4.5 units in these three seconds.
  EXPECT_NEAR(floating->transform()->position().y, c.y + 1, 0.2f);
  EXPECT_GT((bodies[0]->transform()->position() - rock).magnitude(), 1.0f) << "the rocks drift";
  ToMenu();
  // Gravity is a global setting of the physics, so a map that changes it has to put it back or the
  // next scene would inherit it.
  EXPECT_FLOAT_EQ(engine::Physics2D::gravity.y, -9.81f) << "leaving the map gives the usual gravity back";
}

TEST_F(BuiltInMapsTest, VolcanoLavaBurnsACrateAndTheValveFloodsThePit) {
  OpenFromMenu(kVolcanoScene);
  auto* pool = Named("Lava Pool")->GetComponent<game::WaterBehaviour>();
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-3, pool->waterLevel + 0.2f});
  ASSERT_NE(crate, nullptr);
  // A Ref turns false once its object is destroyed. The crate is expected to burn away during the
  // test, after which the plain pointer must not be used.
  engine::Ref<GameObject> crateObject = crate->gameObject();
  engine.StepSeconds(0.5);
  ASSERT_TRUE(crateObject);
  auto* burnt = crateObject->GetComponent<game::AffectedTexture>();
  ASSERT_NE(burnt, nullptr) << "the lava took hold of the crate's picture";
  EXPECT_GT(burnt->removedPixels, 0);
  engine.StepSeconds(4);
  EXPECT_FALSE(crateObject) << "sunk in the lava, the crate burns away";

  GameObject* wheel = Named("Lava Valve");
  auto* valve = wheel->GetComponent<game::LavaValve>();
  // The pool's depth is its vertical scale, so a rise in the lava shows as growth of this number.
  float depth = pool->transform()->localScale().y;
  Tap(wheel);
  EXPECT_TRUE(valve->isActivated) << "a tap on the wheel opens the valve";
  // The effects are checked in the order they come: the stream and the alarms after three seconds,
  // the risen pool after nine.
  engine.StepSeconds(3);
  EXPECT_TRUE(Named("Lava Stream")->activeSelf());
  for (auto& alarm : valve->alertAnimators) EXPECT_TRUE(alarm && alarm->GetBool("Alert"));
  engine.StepSeconds(6);
  EXPECT_GT(pool->transform()->localScale().y, depth + 0.5f) << "the pool rises under the stream";
}

// Now and then the pool throws a drop of lava up over the pit. Where a drop lands on a crate
// it burns a round hole into that crate's picture, and into no other crate's.
TEST_F(BuiltInMapsTest, VolcanoPoolSpitsLavaDropsThatBurnAHoleIntoTheCrateTheyHit) {
  OpenFromMenu(kVolcanoScene);
  auto* pool = Named("Lava Pool")->GetComponent<game::WaterBehaviour>();
  float highest = -100;
  // Drops rise and fall again, so their height is sampled every tenth of a second and the greatest
  // kept; a single look after ten seconds could miss them all. The start at -100 leaves the check
  // failing if no drop appears.
  for (int i = 0; i < 100; ++i) {
    engine.StepSeconds(0.1);
    for (auto* drop : engine::FindObjectsOfType<game::LavaLiquidBehaviour>())
      highest = std::max(highest, drop->transform()->position().y);
  }
  EXPECT_GT(highest, pool->waterLevel + 0.5f) << "in ten seconds drops leapt up out of the lava";

  // Three units apart, far enough that one drop landing on the first crate does not touch the
  // second.
  game::PhysicalBehaviour* hit = SpawnAt(kWoodenCrateId, {-14, 2});
  game::PhysicalBehaviour* spared = SpawnAt(kWoodenCrateId, {-17, 2});
  ASSERT_TRUE(hit && spared);
  engine.StepSeconds(1.5);
  // Counts the fully transparent pixels inside the crate's own rectangle of its texture, adding
  // each comparison as 0 or 1. The rectangle keeps other pictures out of the count if the texture
  // holds more than this one.
  auto clear = [](const game::PhysicalBehaviour* crate) {
    const auto* look = crate->GetComponent<engine::SpriteRenderer>();
    engine::Rect r = look->sprite->textureRect();
    int count = 0;
    for (int y = 0; y < static_cast<int>(r.height); ++y)
      for (int x = 0; x < static_cast<int>(r.width); ++x)
        count += look->sprite->texture()->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y).a == 0;
    return count;
  };
  // A picture may have transparent pixels from the start, so the later counts are compared with
  // these and not with zero.
  int before = clear(hit), sparedBefore = clear(spared);
  auto* spitter = One<game::LavaSpitter>();
  ASSERT_NE(spitter, nullptr);
  engine::Vec3 over = hit->transform()->position();
  // The drop is made from the spitter's own prefab right above the crate, so the test does not
  // wait for a spat one to hit by chance.
  engine::Ref<GameObject> drop =
      engine::Instantiate(spitter->dropPrefab.get(), {over.x, over.y + 1.2f, 0}, engine::Quaternion::identity());
  engine.StepSeconds(1);
  EXPECT_GT(clear(hit), before + 20) << "the drop burnt a hole where it landed";
  // Two crates made from the same item could share one texture, and a hole burnt into it would
  // then show in both. An unchanged count shows that the hit crate was given a picture of its own.
  EXPECT_EQ(clear(spared), sparedBefore) << "the other crate keeps its picture";
  engine.StepSeconds(2.5);
  EXPECT_FALSE(drop) << "the drop cooled and went";
}

// The lava's crust covers the whole pool at every depth, its tiles a unit across: as the
// pool rises the pattern repeats over more rows rather than stretching.
TEST_F(BuiltInMapsTest, VolcanoLavaCrustCoversThePoolUnstretchedAsItRises) {
  OpenFromMenu(kVolcanoScene);
  GameObject* poolObject = Named("Lava Pool");
  ASSERT_NE(poolObject, nullptr);
  auto* pool = poolObject->GetComponent<engine::SpriteRenderer>();
  GameObject* crustObject = Named("Lava Crust");
  ASSERT_NE(crustObject, nullptr);
  auto* crust = crustObject->GetComponent<engine::SpriteRenderer>();
  // Compares the edges of both pictures in world space, then the crust's total scale. That scale
  // includes those of its parents, so a crust stretched along with the growing pool would show a
  // value other than 1 even where its edges fit.
  auto expectCovered = [&](const char* when) {
    engine::Bounds a = crust->bounds(), b = pool->bounds();
    EXPECT_NEAR(a.min().x, b.min().x, 1e-3) << when;
    EXPECT_NEAR(a.min().y, b.min().y, 1e-3) << when;
    EXPECT_NEAR(a.max().x, b.max().x, 1e-3) << when;
    EXPECT_NEAR(a.max().y, b.max().y, 1e-3) << when;
    EXPECT_NEAR(crust->transform()->lossyScale().x, 1, 1e-4) << when << ": tiles a unit wide";
    EXPECT_NEAR(crust->transform()->lossyScale().y, 1, 1e-4) << when << ": and a unit high";
  };
  expectCovered("at the start");
  float depth = poolObject->transform()->localScale().y;
  Tap(Named("Lava Valve"));
  // As long as the valve test waits in all, since the second comparison means something only once
  // the pool has grown.
  engine.StepSeconds(9);
  ASSERT_GT(poolObject->transform()->localScale().y, depth + 0.5f) << "the pool rose";
  expectCovered("risen");
}

TEST_F(BuiltInMapsTest, BunkerKeypadOpensItsDoorWithTheRightCodeOnly) {
  OpenFromMenu(kBunkerScene);
  GameObject* pad = Named("Keypad");
  auto* door = One<game::SlidingDoorBehaviour>();
  float shut = door->transform()->position().y;
  // Types a code as a player does. The tap opens the dialogue, the click gives its field the
  // focus, and the typed text needs a frame to arrive before Apply reads the field; pressing
  // sooner would send what stood there before.
  auto enter = [&](const std::string& typed) {
    Tap(pad);
    game::DialogueManager* dialogue = game::DialogueManager::Instance;
    ASSERT_TRUE(dialogue->inputField->activeInHierarchy());
    PressUI(dialogue->inputFieldBehaviour.get());
    engine::Input::InjectText(typed);
    engine.StepFrame();
    Press(ButtonCaptioned("Apply"));
  };
  enter("0000");
  // The door is given time to move before it is found unmoved; without the wait even a door that
  // was opening would pass.
  engine.StepSeconds(2);
  EXPECT_FLOAT_EQ(door->transform()->position().y, shut) << "a wrong code leaves the door shut";
  engine.StepSeconds(2);
  enter("19470");  // one key too many: the field takes only as many as the code has
  engine.StepSeconds(4);
  EXPECT_GT(door->transform()->position().y, shut + 3) << "the right code slides the door open";
}

TEST_F(BuiltInMapsTest, BunkerLoreComputerOpensItsWindowOnATap) {
  OpenFromMenu(kBunkerScene);
  auto* computer = One<game::LoreComputer>();
  ASSERT_NE(computer, nullptr);
  Tap(Named("Lore Computer Terminal"));
  engine.StepSeconds(0.5);
  ASSERT_TRUE(computer->IsAlreadyOpen());
  Press(computer->messagesContent->GetChild(0)->GetComponent<engine::Button>());
  EXPECT_NE(computer->pageMessageText->text.find("1947"), std::string::npos) << "the first message gives the code";
  // Two presses are needed, one to leave the opened message and one to close the window itself.
  Press(ButtonCaptioned("Back"));
  Press(ButtonCaptioned("Back"));
  engine.StepSeconds(0.5);
  EXPECT_FALSE(computer->IsAlreadyOpen());
}

TEST_F(BuiltInMapsTest, BunkerGateSwingsUpOnATapAndDownOnTheNext) {
  OpenFromMenu(kBunkerScene);
  GameObject* gate = Named("Hinged Gate");
  auto* hinge = gate->GetComponent<game::JointDoor>()->joint.get();
  // The gate is brought into view and a frame is stepped before the tap, because the tap works
  // through a point on the screen.
  engine::Camera::main()->transform()->SetPosition({-14, 3, -10});
  engine.StepFrame();
  Tap(gate);
  engine.StepSeconds(1.5);
  // The state is read from the hinge's lower limit, -90 for open and 0 for shut, rather than from
  // the gate's angle, which may still be swinging.
  EXPECT_FLOAT_EQ(hinge->limits().min, -90) << "held open";
  Tap(gate);
  engine.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(hinge->limits().min, 0) << "and shut again";
}

TEST_F(BuiltInMapsTest, BunkerOpensOnlyToANuclearBlastOverTheEastField) {
  OpenFromMenu(kBunkerScene);
  GameObject* plug = Named("Vault Plug");
  GameObject* vault = Named("Vault");
  // The plug and the vault trade places: before the blast the plug is active and the vault is not,
  // afterwards the other way round. Checking both first shows that the blast caused the change.
  ASSERT_TRUE(plug->activeSelf());
  ASSERT_FALSE(vault->activeSelf());
  game::PhysicalBehaviour* bomb = SpawnAt(kNuclearBombId, {28, 3});
  ASSERT_NE(bomb, nullptr);
  // The bomb gets half a second in the world before it is set off.
  engine.StepSeconds(0.5);
  bomb->GetComponent<game::NuclearBombBehaviour>()->Explosion();
  engine.StepSeconds(3);
  EXPECT_FALSE(plug->activeSelf());
  EXPECT_TRUE(vault->activeSelf());
  // Exactly one, so a cube that was reachable elsewhere or appeared twice would fail as well.
  EXPECT_EQ(CountItems(kStrangeCubeId), 1u) << "the cube sealed inside shows";
  EXPECT_TRUE(game::ContraptionManager::Instance->isSecretBunkerOpen);
}

TEST_F(BuiltInMapsTest, BunkerFloorButtonLightsItsLampWhileSomethingStandsOnIt) {
  OpenFromMenu(kBunkerScene);
  GameObject* lamp = Named("Button Lamp");
  ASSERT_NE(lamp, nullptr);
  // Gives the plate time to settle, so a lamp lit by the plate's own weight would be noticed
  // before the crate arrives.
  engine.StepSeconds(1);
  EXPECT_FALSE(lamp->activeSelf()) << "the plate rests up";
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-6, 1.5f});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(1.5);
  EXPECT_TRUE(lamp->activeSelf()) << "a crate on the plate presses it";
  // Removing the crate takes the weight off at once, leaving the plate a second to rise and switch
  // the lamp off.
  engine::Object::Destroy(crate->gameObject());
  engine.StepSeconds(1);
  EXPECT_FALSE(lamp->activeSelf()) << "and it springs back";
}

TEST_F(BuiltInMapsTest, BunkerSealedHatchBurstsOpenWhenABombGoesOffAtIt) {
  OpenFromMenu(kBunkerScene);
  GameObject* hatch = Named("Sealed Hatch");
  float shut = hatch->transform()->position().y;
  engine::Camera::main()->transform()->SetPosition({6, 3, -10});  // the store room in view
  engine.StepFrame();
  // The distant bomb has to come first: once the hatch has burst open, nothing more could be
  // learnt from a blast that leaves it shut.
  game::PhysicalBehaviour* far = SpawnAt(kBombId, {-2.5f, 1});
  engine.StepSeconds(1);
  far->GetComponent<game::Interactable>()->Interact();  // where every way of activating ends
  engine.StepSeconds(3);
  EXPECT_FLOAT_EQ(hatch->transform()->position().y, shut) << "a blast elsewhere leaves it";
  game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {9.3f, 1});  // set down against the hatch
  // The zone must have noticed the bomb before it goes off, and that happens while the world runs.
  // Setting it off at once would test a bomb that nobody watches.
  engine.StepSeconds(1);
  ASSERT_EQ(One<game::ActionBombTrigger>()->bombActions.size(), 1u) << "the zone watches the bomb lying in it";
  bomb->GetComponent<game::Interactable>()->Interact();
  engine.StepSeconds(3);
  EXPECT_LT(hatch->transform()->position().y, shut - 2) << "it dropped into the floor";
}

TEST_F(BuiltInMapsTest, BunkerWatchmanWavesToAVisitorWhoWavesBack) {
  OpenFromMenu(kBunkerScene);
  engine.StepSeconds(1);
  game::HumanoidBehaviour* watchman = Watchman();
  ASSERT_NE(watchman, nullptr);
  // Number 11 is the animation taken for the wave in both greeting tests. It must not be playing
  // yet, or the loop below would count an old wave as a greeting.
  EXPECT_NE(watchman->currentAnimationID, 11) << "nobody to greet yet";
  game::PhysicalBehaviour* torso = SpawnAt(kHumanId, {1.4f, 1.6f});
  ASSERT_NE(torso, nullptr);
  auto* visitor = torso->GetComponent<game::HumanoidBehaviour>();
  bool waved = false, answered = false;
  // Looks every tenth of a second for up to two seconds. `waved` stays true once set, because the
  // watchman may have finished before the visitor answers; the answer ends the loop.
  for (int i = 0; i < 20 && !answered; ++i) {
    engine.StepSeconds(0.1);
    waved = waved || watchman->currentAnimationID == 11;
    answered = visitor->currentAnimationID == 11;
  }
  EXPECT_TRUE(waved) << "the watchman waves";
  EXPECT_TRUE(answered) << "and the visitor waves back";
}

// Zombies go by ungreeted; a visitor who comes after one is still waved to.
TEST_F(BuiltInMapsTest, BunkerWatchmanLetsAPatrolZombiePassUngreeted) {
  OpenFromMenu(kBunkerScene);
  engine.StepSeconds(1);
  game::HumanoidBehaviour* watchman = Watchman();
  ASSERT_NE(watchman, nullptr);
  ASSERT_NE(SpawnAt(kPatrolZombieId, {1.4f, 1.6f}), nullptr);
  bool waved = false;
  // This loop has no early end: the absence of a wave has to hold for the whole two seconds.
  for (int i = 0; i < 20; ++i) {
    engine.StepSeconds(0.1);
    waved = waved || watchman->currentAnimationID == 11;
  }
  EXPECT_FALSE(waved) << "no wave for a zombie";
  // The visitor arrives on the other side while the zombie has not been removed, so a watchman
  // still taken up with the zombie would fail to greet.
  ASSERT_NE(SpawnAt(kHumanId, {-1.4f, 1.6f}), nullptr);
  for (int i = 0; i < 20 && !waved; ++i) {
    engine.StepSeconds(0.1);
    waved = watchman->currentAnimationID == 11;
  }
  EXPECT_TRUE(waved) << "a human visitor after it is greeted";
}

TEST_F(BuiltInMapsTest, BunkerStoreLampFlickersAndTheVaultBeaconBlinks) {
  OpenFromMenu(kBunkerScene);
  engine::Light2D* store = nullptr;
  // The lamps share the name Light, so the one in the store room is told apart by lying to the
  // right of x = 6.
  for (auto* l : engine::FindObjectsOfType<engine::Light2D>())
    if (l->gameObject()->name == "Light" && l->transform()->position().x > 6) store = l;
  ASSERT_NE(store, nullptr);
  GameObject* beacon = Named("Beacon Light");
  ASSERT_NE(beacon, nullptr);
  float full = store->intensity, dimmest = full;
  bool dark = false;
  // A hundred looks a tenth of a second apart make ten seconds. Both effects are short, so the
  // dimmest value and any dark moment are gathered along the way rather than read at the end.
  for (int i = 0; i < 10 * 10; ++i) {
    engine.StepSeconds(0.1);
    dimmest = std::min(dimmest, store->intensity);
    dark = dark || !beacon->activeSelf();
  }
  // A dip of more than a tenth is asked for: a lamp of intensity 2 has to fall below 1.8 at some
  // point.
  EXPECT_LT(dimmest, full * 0.9f) << "the store lamp stutters within ten seconds";
  EXPECT_TRUE(dark) << "the beacon goes dark between blinks";
  EXPECT_TRUE(beacon->activeSelf() || dark);
}

TEST_F(BuiltInMapsTest, AnAutosaveTakenInAMapReopensThatMap) {
  for (const char* scene : {kDesertScene, kSpaceScene, kVolcanoScene, kBunkerScene}) {
    SCOPED_TRACE(scene);
    OpenFromMenu(scene);
    engine.StepSeconds(1);
    // Counted before leaving. If the map placed its own crates again on top of those in the
    // autosave, 3 crates would come back as 6.
    size_t crates = CountItems(kWoodenCrateId);
    // Leaving through the Menu button is what writes the autosave; the test does not ask for one
    // itself.
    Press(ButtonCaptioned("Menu"));
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
    game::MenuManager* menu = game::MenuManager::Instance;
    ASSERT_GT(menu->autosavesContent->childCount(), 0);
    Press(menu->autosavesContent->GetChild(0)->GetComponent<engine::Button>());
    engine.StepSeconds(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, scene);
    EXPECT_EQ(CountItems(kWoodenCrateId), crates) << "the map's own crates come back once, from the autosave";
    // Each round presses the first autosave in the list. Emptying the folder leaves the next map's
    // save as the only one there, so the right one is opened.
    std::filesystem::remove_all(AutosaveFolder());
  }
}

TEST_F(BuiltInMapsTest, AnAutosaveOfAMapThatIsGoneLeavesTheMenuUsable) {
  // The file has to be on disk before the menu is loaded, since the list is expected to show it
  // straight after. Its content is valid JSON that names a map which does not exist, so the
  // loading fails at the map and not at the reading.
  std::filesystem::create_directories(AutosaveFolder());
  ASSERT_TRUE(engine::Files::WriteText(AutosaveFolder() / "autosave_old.bautosave", R"({"mapName":"Atlantis"})").ok());
  ToMenu();
  game::MenuManager* menu = game::MenuManager::Instance;
  ASSERT_EQ(menu->autosavesContent->childCount(), 1);
  // The capture begins just before the press, so the message found in it comes from opening the
  // autosave.
  engine::LogCapture log;
  Press(menu->autosavesContent->GetChild(0)->GetComponent<engine::Button>());
  engine.StepSeconds(2);
  EXPECT_TRUE(log.Contains("Custom Map Not Found"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
  // A real map is opened from the same menu without loading it again, which shows that the failed
  // attempt left no fade or half-started load in the way.
  Press(MapCell(kDesertScene));
  engine.StepSeconds(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kDesertScene);
}

}  // namespace
}  // namespace content
