/*
 * Builds small maps in memory, loads them through CustomMapLoader and inspects the resulting
 * objects, camera, props and error dialogue. The fixture registers templates and a table of four
 * element kinds, and a MapEditor in the scene collects the built elements so that Build can hand
 * them back in order. Most maps go through the static LoadMapFromData; the last test fills the
 * hand-over slots instead and lets a loader component pick them up when a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/HitParticle.h"
#include "game/core/Utility.h"
#include "game/editors/CustomMapLoader.h"
#include "engine/ui/InputField.h"
#include "game/editors/MapEditor.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/CameraMovement.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// The values serve both as an element's type and as its index in the table filled by AddServices,
// so the order here and the size of that table have to agree.
enum Kind { kPlain, kGenerated, kWater, kBackground };

std::shared_ptr<Texture2D> Solid(int side, Color color) {
  auto texture = *Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
  return texture;
}

// The size in world units is side divided by pixelsPerUnit: 16 pixels at 16 per unit give 1 x 1,
// and 32 at 16 give 2 x 2.
std::shared_ptr<Sprite> SolidSprite(int side, float pixelsPerUnit) {
  auto texture = Solid(side, Color::white());
  return Sprite::Create(texture, {0, 0, float(side), float(side)}, {0.5f, 0.5f}, pixelsPerUnit);
}

// Asks for the full list, so an absent component gives 0 and a duplicate would show as 2.
template <typename T>
size_t Count(GameObject* go) {
  return go->GetComponents<T>().size();
}

// The base fixture supplies the action and dialogue managers that the tests read; this class adds
// the map side.
class CustomMapLoaderTest : public testing::SandboxFixture {
 protected:
  // Runs the shared services first, then registers the templates. The crate template has to exist
  // before the element table asks for it as a hit particle.
  void AddServices() override {
    SandboxFixture::AddServices();
    // The callback keeps a copy of the pointer, which stays valid after the loop because it points
    // to a string literal.
    for (const char* name : {"MapTest.Element", "MapTest.Generated"})
      Templates::Register(name, [name](GameObject& root) {
        auto* renderer = root.AddComponent<SpriteRenderer>();
        // One unit square at 16 pixels per unit.
        renderer->sprite = SolidSprite(16, 16);
        // A tint other than white, so a test can tell when the loader has replaced it.
        renderer->color = {0.2f, 0.3f, 0.4f, 1};
        // Stretched elements switch to simple drawing; tiled ones keep this.
        renderer->drawMode = SpriteDrawMode::Tiled;
        // The layer that a background element is expected to keep, while plain ones move to 8 and
        // water to 2.
        root.SetLayer(5);
        if (std::string(name) == "MapTest.Generated") root.AddComponent<HitParticle>();
      });
    Templates::Register("MapTest.Crate", [](GameObject& root) {
      root.AddComponent<SpriteRenderer>()->sprite = SolidSprite(8, 8);
      root.AddComponent<Rigidbody2D>();
      root.AddComponent<BoxCollider2D>();
      root.AddComponent<PhysicalBehaviour>();
      // The x scale of 2 makes mirroring visible: a flipped prop must come out at -2.
      root.transform()->SetLocalScale({2, 1, 1});
    });
    auto crate = std::make_shared<ItemData>();
    crate->prefab = "MapTest.Crate";
    // Props in a map refer to the crate by this number.
    crate->itemId = 77;
    ItemCatalogue::Add(crate);

    auto base = std::make_shared<MapElementsDataBase>();
    base->elements.resize(4);
    for (auto& kind : base->elements) kind.spawnablePrefab = Templates::Get("MapTest.Element");
    base->elements[kGenerated].spawnablePrefab = Templates::Get("MapTest.Generated");
    base->elements[kGenerated].isGenerated = true;
    // Made at 16 pixels per unit on purpose, so that an element storing 32 shows whether the
    // sprite was made anew.
    base->elements[kGenerated].spriteToGenerate = SolidSprite(32, 16);
    base->elements[kGenerated].hitParticle = Templates::Get("MapTest.Crate");
    base->elements[kWater].isWater = true;
    base->elements[kBackground].isBackground = true;
    loader = GameObject::Create("Loader")->AddComponent<CustomMapLoader>();
    loader->elementsBase = base;
  }
  // The catalogue is reached through static calls, so the crate would otherwise still be listed
  // when the next test starts.
  void TearDown() override { ItemCatalogue::Clear(); }

  // Builds and returns the objects made from elements, in order.
  std::vector<GameObject*> Build(const MapData& map, bool expectOk = true) {
    // The editor's list may already hold objects from an earlier Build in the same test, so only
    // entries past the old end are returned. After a failed load these are the elements made
    // before the failure.
    size_t before = editor->spawnedTestModeObjects.size();
    Status built = CustomMapLoader::LoadMapFromData(map);
    EXPECT_EQ(built.ok(), expectOk) << built.error();
    std::vector<GameObject*> made;
    for (size_t i = before; i < editor->spawnedTestModeObjects.size(); ++i) made.push_back(editor->spawnedTestModeObjects[i].get());
    return made;
  }

  // Set in AddServices. The editor below is instead created while the fixture is constructed, once
  // the SandboxFixture base is ready, so it exists before a map is loaded.
  CustomMapLoader* loader = nullptr;
  // Only to collect what the builder makes.
  MapEditor* editor = GameObject::Create("Editor")->AddComponent<MapEditor>();
};

// Gives an element of the wanted kind at 16 pixels per unit, the density of the plain template's
// sprite. The other fields keep their defaults.
MapElementData Element(int type, bool background = false) {
  MapElementData element;
  element.type = type;
  element.isBackground = background;
  element.texture.pixelsPerUnit = 16;
  return element;
}

TEST_F(CustomMapLoaderTest, LayersAndCollidersFollowTheKind) {
  // Water with the background flag stays on layer 2 but loses its collider, so for water the flag
  // governs the collider and not the layer. Without the flag, water has a trigger and a plain
  // element a solid collider.
  struct Case {
    int type;
    bool background;
    int layer;
    size_t colliders;
    bool trigger;
  } cases[] = {{kPlain, false, 8, 1, false},
               {kWater, false, 2, 1, true},
               {kBackground, true, 5, 0, false},
               {kWater, true, 2, 0, false}};
  MapData map;
  for (const Case& c : cases) map.elements.push_back(Element(c.type, c.background));
  std::vector<GameObject*> made = Build(map);
  ASSERT_EQ(made.size(), std::size(cases));
  for (size_t i = 0; i < made.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(made[i]->layer(), c.layer) << i;
    auto colliders = made[i]->GetComponents<Collider2D>();
    ASSERT_EQ(colliders.size(), c.colliders) << i;
    for (Collider2D* collider : colliders) EXPECT_EQ(collider->isTrigger(), c.trigger) << i;
  }
  // A successful load leaves the game running; a failed one is expected to leave the time scale at
  // 0.
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CustomMapLoaderTest, PlacesAndDrawsEachElement) {
  MapData map;
  // The table has one picture, which the tiled element picks with textureId 0. Red pixels differ
  // from the template's white sprite.
  map.textures = {{*Utility::TextureToBase64(*Solid(8, {1, 0, 0, 1}), 80)}};
  MapElementData tiled = Element(kPlain);
  tiled.position = {3, 4};
  tiled.layer = 7;
  tiled.stretched = false;
  tiled.spriteSize = {4, 2};
  tiled.transparency = 0.5f;
  tiled.textureId = 0;
  // 8 pixels at 8 per unit make a 1 x 1 picture, which spriteSize then repeats over 4 x 2 units.
  tiled.texture.pixelsPerUnit = 8;
  MapElementData generated = Element(kGenerated);
  generated.texture.pixelsPerUnit = 32;
  generated.scale = {2, 3};
  generated.angle = 30;
  // The list takes copies, so later changes have to go through map.elements to have an effect.
  map.elements = {tiled, generated};
  map.elements[0].scale = {1, 1};
  for (auto& element : map.elements) element.isAutoGenerateColliders = true;

  std::vector<GameObject*> made = Build(map);
  ASSERT_EQ(made.size(), 2u);
  Transform* t = made[0]->transform();
  EXPECT_NEAR(t->position().x, 3, 1e-5);
  EXPECT_NEAR(t->position().y, 4, 1e-5);
  auto* renderer = made[0]->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sortingOrder, 7);
  EXPECT_EQ(renderer->size, (Vec2{4, 2}));
  EXPECT_EQ(renderer->sprite->pixelsPerUnit(), 8);
  EXPECT_EQ(renderer->color, (Color{1, 1, 1, 0.5f})) << "a stored picture is drawn untinted";
  // The traced outline of the 1 x 1 picture covers the whole tiled area.
  Bounds outline = made[0]->GetComponent<PolygonCollider2D>()->bounds();
  EXPECT_NEAR(outline.size().x, 4, 0.05);
  EXPECT_NEAR(outline.size().y, 2, 0.05);

  auto* drawn = made[1]->GetComponent<SpriteRenderer>();
  EXPECT_EQ(drawn->sprite->pixelsPerUnit(), 32) << "the generated sprite is re-made at the stored density";
  EXPECT_EQ(drawn->color, Color::white());
  EXPECT_EQ(made[1]->GetComponent<HitParticle>()->particle.get(), Templates::Get("MapTest.Crate"));
  // The map gives x and y only, and the expected z is 0.
  EXPECT_EQ(made[1]->transform()->localScale(), (Vec3{2, 3, 0}));
  EXPECT_NEAR(made[1]->transform()->eulerAngles().z, 30, 1e-3);
  EXPECT_EQ(made[1]->GetComponent<SpriteRenderer>()->drawMode, SpriteDrawMode::Simple);
}

// Collider sizes are stored in world units, but a transform multiplies them by its scale, so the
// loader has to divide first. With scale 2 x 4 the box of 2 x 4 becomes 1 x 1, the circle offset
// (2, 2) becomes (1, 0.5) and the corner (2, 0) becomes (1, 0). The radius 4 becomes 1, divided by
// 4, the larger of the two scales.
TEST_F(CustomMapLoaderTest, HandMadeCollidersOfStretchedElementsUndoTheScale) {
  MapElementData element = Element(kPlain);
  element.isAutoGenerateColliders = false;
  element.boxColliders = {{.size = {2, 4}, .offset = {2, 4}}};
  element.circleColliders = {{.radius = 4, .offset = {2, 2}}};
  element.polygonColliders = {{.points = {{0, 0}, {2, 0}, {0, 4}}}};
  MapData map;
  element.scale = {2, 4};
  // Stores a copy, so the same element can be changed and added again. The second one has scale 1
  // and takes its size from spriteSize, which must leave the collider numbers as stored.
  map.elements.push_back(element);
  element.stretched = false;
  element.spriteSize = {2, 4};
  element.scale = {1, 1};
  map.elements.push_back(element);

  std::vector<GameObject*> made = Build(map);
  ASSERT_EQ(made.size(), 2u);
  struct Expect {
    Vec2 boxSize, boxOffset;
    float radius;
    Vec2 circleOffset, corner;
  } expected[] = {{{1, 1}, {1, 1}, 1, {1, 0.5f}, {1, 0}}, {{2, 4}, {2, 4}, 4, {2, 2}, {2, 0}}};
  for (size_t i = 0; i < 2; ++i) {
    auto* box = made[i]->GetComponent<BoxCollider2D>();
    auto* circle = made[i]->GetComponent<CircleCollider2D>();
    auto* polygon = made[i]->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(box && circle && polygon) << i;
    EXPECT_EQ(box->size(), expected[i].boxSize) << i;
    EXPECT_EQ(box->offset(), expected[i].boxOffset) << i;
    EXPECT_EQ(circle->radius(), expected[i].radius) << i;
    EXPECT_EQ(circle->offset(), expected[i].circleOffset) << i;
    EXPECT_EQ(polygon->points()[1], expected[i].corner) << i;
  }
}

TEST_F(CustomMapLoaderTest, AMapWithoutElementsStillSetsTheCamera) {
  MapData map;
  map.cameraPosition = {5, 6};
  map.startZoom = 9;
  map.maxZoom = 40;
  map.cameraBoundsMin = {-50, -20};
  map.cameraBoundsMax = {50, 20};
  Build(map);
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  // The map sets x and y; the camera is expected at depth -20.
  EXPECT_EQ(main->transform()->position(), (Vec3{5, 6, -20}));
  EXPECT_EQ(main->orthographicSize, 9);
  ASSERT_NE(CameraMovement::Instance, nullptr);
  EXPECT_EQ(CameraMovement::Instance->zoomMaxOrtho, 40);
  EXPECT_EQ(CameraMovement::Instance->movementMinBounds, (Vec2{-50, -20}));
  EXPECT_EQ(CameraMovement::Instance->movementMaxBounds, (Vec2{50, 20}));
  EXPECT_TRUE(actionManager->customMapContraptionData.objects.empty());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CustomMapLoaderTest, PropsAreFullItemsOrBareSprites) {
  MapData map;
  // The first prop collides without physics, the second does not collide and leaves physics at its
  // default, and the third has both. The second is the one expected to become a bare sprite.
  map.props = {{.id = 77, .position = {1, 2}, .layer = 3, .alpha = 0.5f, .angle = 45, .physics = false,
                .collision = true, .flipped = true},
               {.id = 77, .position = {4, 5}, .layer = 2, .alpha = 1, .angle = 0, .collision = false},
               {.id = 77, .position = {6, 5}, .physics = true, .collision = true}};
  Build(map);
  ASSERT_EQ(actionManager->spawnedMapProps.size(), 2u) << "a bare sprite is not the world's to clear";
  ASSERT_EQ(actionManager->mapPropsData.size(), 2u);
  GameObject* still = actionManager->spawnedMapProps[0].get();
  // Without physics the item loses its body and its behaviour but keeps the box to collide with.
  EXPECT_EQ(Count<Rigidbody2D>(still), 0u);
  EXPECT_EQ(Count<PhysicalBehaviour>(still), 0u);
  EXPECT_EQ(Count<BoxCollider2D>(still), 1u);
  EXPECT_EQ(still->transform()->localScale(), (Vec3{-2, 1, 0}));
  EXPECT_NEAR(still->transform()->eulerAngles().z, 45, 1e-3);
  auto* renderer = still->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sortingOrder, 3);
  EXPECT_EQ(renderer->color.a, 0.5f);
  // Index 1 is the third prop of the map, because the bare sprite takes no place in this list.
  GameObject* moving = actionManager->spawnedMapProps[1].get();
  EXPECT_EQ(Count<Rigidbody2D>(moving), 1u);
  EXPECT_EQ(Count<PhysicalBehaviour>(moving), 1u);

  // The bare sprite is in no list the test can read, so it is searched for by its position in the
  // map.
  GameObject* bare = nullptr;
  for (SpriteRenderer* drawn : FindObjectsOfType<SpriteRenderer>())
    if (drawn->transform()->position() == Vec3{4, 5, 0}) bare = drawn->gameObject();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetComponents<Component>().size(), 2u) << "a transform and its sprite";
  EXPECT_EQ(bare->GetComponent<SpriteRenderer>()->sprite, Templates::Get("MapTest.Crate")->GetComponent<SpriteRenderer>()->sprite);
}

TEST_F(CustomMapLoaderTest, ABrokenMapOffersTheErrorLogAndKeepsWhatWasBuilt) {
  MapData map;
  // Kind 9 lies outside the table of four, so loading stops at the second element and the valid
  // third one is not built either.
  map.elements = {Element(kPlain), Element(9), Element(kPlain)};
  std::vector<GameObject*> made = Build(map, false);
  EXPECT_EQ(made.size(), 1u) << "the elements before the broken one stay";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(dialogueManager->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogueManager->informationText->text, CustomMapLoader::kCorruptedText);
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Save log");
  EXPECT_EQ(dialogueManager->buttonsText[1]->text, "Close");

  // Presses "Save log". The dialogue is then reused for a second message that carries the path,
  // and its first button changes to "Share log".
  dialogueManager->buttons[0]->onClick.Invoke();
  StepSeconds(0.5);
  std::string shown = dialogueManager->informationText->text;
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix. What follows it is the path.
  ASSERT_EQ(shown.rfind("Log file saved in:\n", 0), 0u) << shown;
  std::string path = shown.substr(std::string("Log file saved in:\n").size());
  EXPECT_NE(Files::ReadText(path)->find("unknown element kind 9"), std::string::npos);
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Share log");

  MapData table;
  MapElementData beyond = Element(kPlain);
  // The picture table has a single entry, index 0, so index 2 points past its end.
  beyond.textureId = 2;
  table.textures = {{"x"}};
  table.elements = {beyond};
  Build(table, false);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(CustomMapLoaderTest, TheSceneStartTakesTheHandedOverMaps) {
  MapData play;
  play.elements = {Element(kPlain)};
  play.startZoom = 7;
  MapData edit;
  edit.name = "To edit";
  // Both maps are handed over before the frame that starts the loader. One is to be played and one
  // to be edited, and a single start has to serve both.
  CustomMapLoader::PrepareLoading(play);
  CustomMapLoader::PrepareEdit(edit);
  play.startZoom = 1;  // the slot holds its own copy
  // The editor needs a name field here so that the test can see which map it opened.
  editor->nameInputField = GameObject::Create("Name")->AddComponent<InputField>();
  auto* fresh = GameObject::Create("Scene loader")->AddComponent<CustomMapLoader>();
  // Has to be set before the frame below, since the element of the map to play is built from this
  // table.
  fresh->elementsBase = loader->elementsBase;
  StepFrames(1);
  // Both flags are down again once the maps have been taken, although the edit slot still holds
  // its data.
  EXPECT_FALSE(CustomMapLoader::isCurrentlyLoading);
  EXPECT_FALSE(CustomMapLoader::isCurrentlyEdit);
  EXPECT_EQ(Camera::main()->orthographicSize, 7);
  EXPECT_EQ(editor->spawnedTestModeObjects.size(), 1u);
  EXPECT_EQ(editor->nameInputField->text(), "To edit") << "the editor opened the map";
  EXPECT_EQ(CustomMapLoader::dataToEdit.name, "To edit") << "the slot keeps its record";
}

}  // namespace
}  // namespace game
