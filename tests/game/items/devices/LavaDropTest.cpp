/*
 * A single drop of lava meets square props, and the tests check the hole in the picture, the dent
 * in the collider outline, the saved record and the drop's lifetime. Square and Drop build the two
 * sides, and Touch makes the collision that is passed straight to OnCollisionStay2D, so no physics
 * step decides where the hit lands. The expected pixels and outline points follow from the
 * square's position and the drop's radius of 0.5.
 */
#include <gtest/gtest.h>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/AffectedTexture.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/LavaLiquidBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

// A 2 x 2 square with a 20 x 20 picture, its outline a square polygon.
class LavaDropTest : public testing::SandboxFixture {
 protected:
  // At 10 pixels per unit the 20 pixels span 2 units, matching the outline. Centred on (0, 3), the
  // square reaches from x = -1 to 1 and from y = 2 to 4. The body is static so that it stays there
  // and the world points used in the tests remain right.
  PhysicalBehaviour* Square(bool meltable) {
    PhysicalBehaviour* prop = SpawnProp({0, 3}, MaterialType::Wood, {2, 2});
    prop->rb->SetBodyType(engine::RigidbodyType2D::Static);
    auto texture = *engine::Texture2D::Create(20, 20);
    texture->SetPixels32(std::vector<engine::Color32>(400, engine::Color32{90, 90, 90, 255}));
    auto* renderer = prop->gameObject()->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Create(texture, {0, 0, 20, 20}, {0.5f, 0.5f}, 10);
    prop->spriteRenderer = renderer;
    prop->gameObject()->AddComponent<engine::PolygonCollider2D>()->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    prop->affectedByLava = meltable;
    return prop;
  }

  LavaLiquidBehaviour* Drop() {
    auto* drop = engine::GameObject::Create("Drop")->AddComponent<LavaLiquidBehaviour>();
    drop->impactRadius = 0.5f;
    return drop;
  }

  // The polygon is named as the collider that was hit, because its outline is the one the tests
  // count. The contact point is in world space.
  static engine::Collision2D Touch(PhysicalBehaviour* pb, engine::Vec2 at) {
    engine::Collision2D hit;
    hit.collider = pb->GetComponent<engine::PolygonCollider2D>();
    hit.contacts.push_back({});
    hit.contacts.back().point = at;
    return hit;
  }
};

// The circle of radius 0.5 around (0, 4) cuts the top edge at x = -0.5 and x = 0.5. Those two
// points join the four corners, which gives the six expected.
TEST_F(LavaDropTest, AFirstTouchBurnsAHoleAndDentsTheOutlineOnce) {
  PhysicalBehaviour* plain = Square(false);
  PhysicalBehaviour* meltable = Square(true);
  LavaLiquidBehaviour* drop = Drop();
  // A touch on something lava can't melt must not use up the drop, since the same drop burns the
  // next object.
  drop->OnCollisionStay2D(Touch(plain, {0, 4}));
  EXPECT_FALSE(drop->hasImpacted) << "lava cannot eat it";

  drop->OnCollisionStay2D(Touch(meltable, {0, 4}));  // the middle of the top edge
  EXPECT_TRUE(drop->hasImpacted);
  auto pixels = meltable->spriteRenderer->sprite->texture()->GetPixels32();
  // Pixels run row by row from the bottom: index 10 + 19 * 20 is column 10 of the top row, right
  // under the hit, and row 0 is almost 2 units away.
  EXPECT_EQ(pixels[10 + 19 * 20].a, 0) << "under the hit";
  EXPECT_EQ(pixels[10 + 0 * 20].a, 255) << "far from it";
  auto* outline = meltable->GetComponent<engine::PolygonCollider2D>();
  EXPECT_EQ(outline->GetPath(0).size(), 6u) << "two crossings of the top edge";

  // This point is the middle of the bottom edge, where a second hit would add two more points.
  drop->OnCollisionStay2D(Touch(meltable, {0, 2}));
  EXPECT_EQ(outline->GetPath(0).size(), 6u) << "a drop acts once";
}

// Two crates show one picture; the drop burns its hole into a copy of the touched one's and
// records the pixels, so a saved scene burns them again.
TEST_F(LavaDropTest, TheHoleGoesIntoTheTouchedObjectAloneAndIsRecorded) {
  PhysicalBehaviour* touched = Square(true);
  PhysicalBehaviour* other = Square(true);
  other->spriteRenderer->sprite = touched->spriteRenderer->sprite;
  // The texture is held from before the hit, so it can still be compared after the touched object
  // has moved on to its own copy.
  std::shared_ptr<engine::Texture2D> shared = touched->spriteRenderer->sprite->texture();
  Drop()->OnCollisionStay2D(Touch(touched, {0, 4}));
  EXPECT_EQ(shared->GetPixels32()[10 + 19 * 20].a, 255) << "the shared picture is untouched";
  EXPECT_EQ(other->spriteRenderer->sprite->texture(), shared);
  EXPECT_EQ(touched->spriteRenderer->sprite->texture()->GetPixels32()[10 + 19 * 20].a, 0);
  auto* record = touched->GetComponent<AffectedTexture>();
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->pixels.empty());
  // The count and the list have to agree: one recorded entry for each pixel removed.
  EXPECT_EQ(record->removedPixels, static_cast<int32_t>(record->pixels.size()));
}

TEST_F(LavaDropTest, ATangentTouchBurnsButLeavesTheOutline) {
  PhysicalBehaviour* meltable = Square(true);
  LavaLiquidBehaviour* drop = Drop();
  // The left edge is at x = -1, exactly one radius from x = -1.5. A single meeting point encloses
  // no area to cut away, so the four corners must stay.
  drop->OnCollisionStay2D(Touch(meltable, {-1.5f, 3}));  // the circle only meets the left edge at one point
  EXPECT_EQ(meltable->GetComponent<engine::PolygonCollider2D>()->GetPath(0).size(), 4u);
}

TEST_F(LavaDropTest, TheDropIsGoneAfterItsLifetime) {
  // The Ref turns false once the object is destroyed, where a plain pointer would be left
  // dangling. The two samples, at 2.9 and 3.1 seconds, enclose a lifetime of about three seconds.
  engine::Ref<engine::GameObject> drop = Drop()->gameObject();
  StepSeconds(2.9);
  EXPECT_TRUE(drop);
  StepSeconds(0.2);
  EXPECT_FALSE(drop);
}

}  // namespace
}  // namespace game
