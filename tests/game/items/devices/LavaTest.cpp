/*
 * A pool of lava burns the parts of a picture that lie below its surface, and these tests check
 * which pixels go, how often a pass runs and when the collider is rebuilt. The pool takes its
 * surface from a WaterBehaviour on the same object. Props are placed at chosen heights and the
 * trigger handlers are called by hand: Stay burns, and Exit decides about the collider from the
 * number of pixels removed so far.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/AffectedTexture.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/LavaBehaviour.h"
#include "game/items/devices/WaterBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

// Lava whose surface is at y = 5; props are 1 x 1 with a 10 x 10 picture.
class LavaTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    auto* pool = engine::GameObject::Create("Lava");
    auto* water = pool->AddComponent<WaterBehaviour>();
    water->waterLevel = 5;
    lava = pool->AddComponent<LavaBehaviour>();
    lava->waterBehaviour = water;
    StepSeconds(0.5);  // past the first burn pause
  }

  // The body is kinematic so that it doesn't fall and change which rows lie under the surface. At
  // 10 pixels per unit a prop centred on y covers y - 0.5 to y + 0.5, and each row is 0.1 high.
  PhysicalBehaviour* Meltable(float y) {
    PhysicalBehaviour* prop = SpawnProp({0, y});
    prop->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto texture = *engine::Texture2D::Create(10, 10);
    std::vector<engine::Color32> opaque(100, engine::Color32{200, 100, 50, 255});
    texture->SetPixels32(opaque);
    auto* renderer = prop->gameObject()->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Create(texture, {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
    prop->spriteRenderer = renderer;
    prop->affectedByLava = true;
    return prop;
  }
  static engine::Collider2D* ColliderOf(PhysicalBehaviour* pb) { return pb->GetComponent<engine::BoxCollider2D>(); }

  LavaBehaviour* lava = nullptr;
};

TEST_F(LavaTest, PixelsBelowTheSurfaceBurnAwayAndLeavingRebuildsTheCollider) {
  // Row 4 sits exactly 0.1 under the surface and stands; rows 0 to 3 burn.
  PhysicalBehaviour* prop = Meltable(5);
  // With the centre at y = 5 the picture starts at 4.5, so the lower edge of row 4 is at 4.9. The
  // four rows below it hold 10 pixels each, which gives the 40 counted.
  lava->OnTriggerStay2D(ColliderOf(prop));
  AffectedTexture* cut = prop->affectedTexture.get();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->removedPixels, 40);
  auto pixels = prop->spriteRenderer->sprite->texture()->GetPixels32();
  EXPECT_EQ(pixels[3 * 10].a, 0);
  EXPECT_EQ(pixels[4 * 10].a, 255);

  lava->OnTriggerStay2D(ColliderOf(prop));
  EXPECT_EQ(cut->removedPixels, 40) << "no second pass within 0.2 s";

  lava->OnTriggerExit2D(ColliderOf(prop));
  EXPECT_TRUE(cut->affectedCollider) << "40 pixels are enough for a new collider";
}

// The first prop hovers far above the lava and still gets its AffectedTexture from the Stay call.
// Its count is then set by hand to 39, one short of the 40 that earned a new collider in the test
// above.
TEST_F(LavaTest, FewBurntPixelsKeepTheColliderAndAWhollyBurntObjectGoes) {
  PhysicalBehaviour* few = Meltable(20);
  lava->OnTriggerStay2D(ColliderOf(few));
  few->affectedTexture->removedPixels = 39;
  lava->OnTriggerExit2D(ColliderOf(few));
  EXPECT_FALSE(few->affectedTexture->affectedCollider);

  // The top of this prop is at y = -4.5, well below the surface at 5, so every row burns in a
  // single pass.
  PhysicalBehaviour* sunk = Meltable(-5);
  engine::Ref<engine::GameObject> object = sunk->gameObject();
  lava->OnTriggerStay2D(ColliderOf(sunk));
  // A frame has to pass before the Ref is read, so that the destruction has taken effect.
  StepFrames(1);
  EXPECT_FALSE(object) << "nothing of it was left";
}

}  // namespace
}  // namespace game
