/*
 * Exercises the registered catalogue end to end: ids are looked up, prefabs are instantiated, and
 * the resulting components are compared with a table of expected values. The fixture first builds
 * the sandbox and then registers the catalogue, so a test body begins with a filled catalogue and
 * any further registration is a repeat. Besides the sample items, the tests cover the synthesized
 * collision sounds and the lamp, whose light is driven through its interactable and its parameter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../game/support/SandboxFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/PropTemplates.h"
#include "content/sounds/CollisionSounds.h"
#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/LampBehaviour.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using engine::GameObject;
using game::MaterialType;
using game::PhysicalBehaviour;

class CatalogueTest : public game::testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    RegisterCatalogue();
  }
  // Extent of a collider's outline in local units.
  static engine::Vec2 OutlineSize(const engine::PolygonCollider2D& collider) {
    // The bounds start inverted, so the first point replaces both corners. An outline without
    // points would come out as a huge negative size, about -2e9, and fail the size comparison
    // instead of passing as zero.
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < collider.pathCount(); ++i)
      for (engine::Vec2 p : collider.GetPath(i)) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    return hi - lo;
  }
};

TEST_F(CatalogueTest, EveryItemHasAnIdOfItsOwn) {
  // SetUp has already registered everything, so the catalogue is emptied first. The capture is
  // opened before registering again, which lets it see a clash between any two items as they are
  // added from scratch.
  game::ItemCatalogue::Clear();
  engine::LogCapture log;
  RegisterCatalogue();
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "is taken by")) << "two items share a catalogue id";
}

TEST_F(CatalogueTest, EveryItemInstantiatesAsAPhysicalObjectOfItsMaterial) {
  struct Case {
    int32_t id;
    const char* prefab;
    MaterialType material;
    // The lamp's 26 / 32 is 0.8125 units, so a table entry need not be a round fraction.
    engine::Vec2 size;  // of the painted sprite, in units
  } cases[] = {
      {kWoodenCrateId, kWoodenCrate, MaterialType::Wood, {1, 1}},
      {kMetalBarrelId, kMetalBarrel, MaterialType::Metal, {0.75f, 1.125f}},
      {kBrickId, kBrick, MaterialType::Brick, {0.75f, 0.375f}},
      {kGlassPaneId, kGlassPane, MaterialType::Glass, {0.25f, 1.25f}},
      {kLampId, kLamp, MaterialType::Metal, {0.5f, 26 / 32.0f}},
  };
  ASSERT_GE(game::ItemCatalogue::Items().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    game::ItemData::Ptr item = game::ItemCatalogue::Find(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->prefab, c.prefab);
    EXPECT_FALSE(item->itemName.empty());
    ASSERT_NE(item->itemIcon, nullptr);
    EXPECT_TRUE(item->itemIcon->texture()->isReadable());

    GameObject* go = engine::Instantiate(item->prefab, {0, 3, 0}, engine::Quaternion::identity());
    ASSERT_NE(go, nullptr);
    auto* physical = go->GetComponent<PhysicalBehaviour>();
    ASSERT_NE(physical, nullptr);
    EXPECT_EQ(physical->materialType, c.material);
    EXPECT_NE(physical->rb, nullptr);
    EXPECT_EQ(physical->collisionAudioClips.size(), 3u);
    EXPECT_EQ(physical->collisionAudioClips, CollisionSounds(c.material)) << "shared, not synthesized per copy";

    // Asking for the base collider type means that an extra box or circle would also be counted.
    // Only after exactly one is found is it cast to the polygon type that a traced outline needs.
    auto colliders = go->GetComponents<engine::Collider2D>();
    ASSERT_EQ(colliders.size(), 1u);
    auto* outline = dynamic_cast<engine::PolygonCollider2D*>(colliders[0]);
    ASSERT_NE(outline, nullptr) << "traced from the sprite";
    engine::Vec2 size = OutlineSize(*outline);
    // The tolerance is a little over 1/32 of a unit (0.03125), leaving room for small differences
    // between the traced outline and the painted size.
    EXPECT_NEAR(size.x, c.size.x, 0.04f);
    EXPECT_NEAR(size.y, c.size.y, 0.04f);
  }
}

TEST_F(CatalogueTest, CollisionSoundsAreAudibleBoundedAndTellMaterialsApart) {
  for (MaterialType m : {MaterialType::Wood, MaterialType::Metal, MaterialType::Brick, MaterialType::Glass}) {
    SCOPED_TRACE(static_cast<int>(m));
    const auto& clips = CollisionSounds(m);
    ASSERT_EQ(clips.size(), 3u);
    for (const auto& clip : clips) {
      float peak = 0;
      // The absolute value matters because the loudest sample may be a negative swing; a clip
      // whose extremes are 0.5 and -0.8 has a peak of 0.8.
      for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
      EXPECT_NEAR(peak, 0.8f, 1e-3f);
      EXPECT_GT(clip->length(), 0.1f);
      EXPECT_LT(clip->length(), 1.0f);
    }
    EXPECT_NE(clips[0]->data(), clips[1]->data()) << "variants differ";
  }
  // Metal rings on; a brick only knocks.
  EXPECT_GT(CollisionSounds(MaterialType::Metal)[0]->length(), CollisionSounds(MaterialType::Brick)[0]->length());
}

TEST_F(CatalogueTest, ActivatingTheLampSwitchesItsLightBackAndForth) {
  GameObject* go = engine::Instantiate(kLamp, {0, 1, 0}, engine::Quaternion::identity());
  auto* lamp = go->GetComponent<game::LampBehaviour>();
  auto* interactable = go->GetComponent<game::Interactable>();
  ASSERT_TRUE(lamp && interactable && lamp->_light && lamp->_lightComponent);
  EXPECT_EQ(lamp->_light->parentObject(), go) << "bound inside the copy, not the template";
  // One frame runs before the state is read. The light already holds its intensity of 0.9 while
  // the lamp is unlit, so intensity alone does not tell whether it is on.
  StepFrames(1);
  EXPECT_FALSE(lamp->isLit());
  EXPECT_FLOAT_EQ(lamp->_lightComponent->intensity, 0.9f);

  interactable->Interact();
  EXPECT_TRUE(lamp->isLit());
  EXPECT_TRUE(lamp->_lightComponent->isActiveAndEnabled());
  // No frame is stepped between the change and the check, so the parameter has to reach the light
  // within the call itself. The same holds for the colour below.
  lamp->_parameterBehaviour->SetFloatDirectly(2);
  EXPECT_FLOAT_EQ(lamp->_lightComponent->intensity, 2) << "brightness follows the parameter";
  lamp->_parameterBehaviour->ChangeColor(engine::Color::blue());
  EXPECT_EQ(lamp->_lightComponent->color, engine::Color::blue());
  EXPECT_GT(lamp->_spriteRenderer->color.b, lamp->_spriteRenderer->color.r) << "the glow takes a pale tint";
  interactable->Interact();
  EXPECT_FALSE(lamp->isLit());
}

TEST_F(CatalogueTest, RegisteringAgainAddsNothingTwice) {
  // The count is taken after the registration in SetUp, which makes the call below the second one.
  size_t count = game::ItemCatalogue::Items().size();
  RegisterCatalogue();
  EXPECT_EQ(game::ItemCatalogue::Items().size(), count);
}

}  // namespace
}  // namespace content
