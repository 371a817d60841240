/*
 * Checks the values a nine-slice component pushes into its renderer's property block, and the box
 * colliders that a second component fits to the same kind of bordered sprite. The push tests read
 * the block back, or clear it and see whether a frame fills it again. The collider tests build a
 * frame, step the engine once so the boxes are laid out, and compare them in local space, before
 * the transform's scale applies.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/masking/NineSliceByTransform.h"
#include "game/masking/NineSliceColliderSync.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec4;

std::shared_ptr<engine::Sprite> BorderedSprite(engine::Rect rect, Vec4 border, float ppu = 100.0f, int texW = 256,
                                               int texH = 128) {
  return engine::Sprite::Create(*engine::Texture2D::Create(texW, texH), rect, {0.5f, 0.5f}, ppu, border);
}

Vec4 Block(engine::SpriteRenderer* r, const char* name) {
  engine::MaterialPropertyBlock b;
  r->GetPropertyBlock(b);
  return b.GetVector(name);
}

// The tolerance absorbs rounding in the divisions behind the normalized values.
void ExpectNear(Vec4 a, Vec4 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-5) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5) << what;
  EXPECT_NEAR(a.w, b.w, 1e-5) << what;
}

class NineSliceTest : public ::testing::Test {
 protected:
  engine::TestEngine engine;

  engine::SpriteRenderer* MakeRenderer(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 scale = {1, 1, 1}) {
    auto* go = engine::GameObject::Create("Plank");
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    return r;
  }
};

// Borders are divided by the sprite's size in pixels, x and z by width, y and w by height. The
// clamp looks at opposite borders together: 60 + 60 of 100 is too much and each side drops from
// 0.6 to 0.495, while a single 25 / 50 = 0.5 passes because its partner is just 0.1. For the
// 0.5-pixel width the divisor is held at 1, so 0.25 stays 0.25 instead of becoming 0.5.
TEST_F(NineSliceTest, PushedValues) {
  struct Case {
    const char* what;
    engine::Rect rect;
    Vec4 border;
    bool clamp;
    Vec4 expected;
  };
  const Case cases[] = {
      {"clamped", {0, 0, 100, 50}, {60, 0, 60, 0}, true, {0.495f, 0, 0.495f, 0}},
      {"unclamped", {0, 0, 100, 50}, {60, 0, 60, 0}, false, {0.6f, 0, 0.6f, 0}},
      {"under the limit", {0, 0, 100, 50}, {10, 5, 20, 25}, true, {0.1f, 0.1f, 0.2f, 0.5f}},
      {"narrower than a pixel", {0, 0, 0.5f, 50}, {0.25f, 0, 0, 0}, true, {0.25f, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto* r = MakeRenderer(BorderedSprite(c.rect, c.border));
    auto* n = r->gameObject()->AddComponent<NineSliceByTransform>();
    n->clampBorders = c.clamp;
    // Adding the component has already pushed once with its default settings, so the changed clamp
    // needs a push of its own.
    n->TryPushIfChanged();
    ExpectNear(Block(r, "_BorderNorm"), c.expected, c.what);
  }

  // The negative x scale must arrive as its magnitude, 3, and the rectangle as fractions of the
  // 256 x 128 texture: 64 / 256 and 32 / 128 are both 0.25.
  auto* r = MakeRenderer(BorderedSprite({64, 32, 100, 50}, {}), {-3, 2, 1});
  r->drawMode = engine::SpriteDrawMode::Sliced;
  auto* n = r->gameObject()->AddComponent<NineSliceByTransform>();
  n->tileCenterY = true;
  n->tileDensity = {0, 5};
  // Enabling again applies the fields set above and turns the Sliced draw mode back to Simple.
  n->SetEnabled(false);
  n->SetEnabled(true);
  EXPECT_EQ(r->drawMode, engine::SpriteDrawMode::Simple);
  ExpectNear(Block(r, "_Scale"), {3, 2, 0, 0}, "scale");
  ExpectNear(Block(r, "_SpriteSize"), {100, 50, 0, 0}, "size");
  ExpectNear(Block(r, "_RectUV"), {0.25f, 0.25f, 100.0f / 256, 50.0f / 128}, "rect");
  ExpectNear(Block(r, "_TileCenter"), {0, 1, 0, 0}, "tile");
  // A density of 0 is raised to 0.0001, so it never reaches the shader as zero.
  ExpectNear(Block(r, "_TileDensity"), {0.0001f, 5, 0, 0}, "density");
}

TEST_F(NineSliceTest, PushesOnlyWhatChanged) {
  auto* r = MakeRenderer(BorderedSprite({0, 0, 100, 50}, {10, 10, 10, 10}));
  r->gameObject()->AddComponent<NineSliceByTransform>();
  ASSERT_TRUE(r->HasPropertyBlock());
  // Clearing the block behind the component's back makes it a probe: the component compares its
  // inputs and not the block, so a block that reappears means a push took place.
  r->ClearPropertyBlock();
  engine.StepFrame();
  EXPECT_FALSE(r->HasPropertyBlock()) << "an unchanged frame pushes nothing";

  r->color = engine::Color(1, 0, 0, 1);
  engine.StepFrame();
  ASSERT_TRUE(r->HasPropertyBlock());
  engine::MaterialPropertyBlock b;
  r->GetPropertyBlock(b);
  EXPECT_EQ(b.GetColor("_Color").g, 0.0f);
  r->ClearPropertyBlock();
  engine.StepFrame();
  EXPECT_FALSE(r->HasPropertyBlock()) << "a colour change pushes once";

  r->transform()->SetLocalScale({2, 1, 1});
  engine.StepFrame();
  EXPECT_TRUE(r->HasPropertyBlock());
}

// Expected collider state in local units, so a world thickness appears here divided by the
// object's scale.
struct Box {
  Vec2 size, offset;
  bool enabled;
};

void ExpectBox(const engine::BoxCollider2D* c, Box b, const char* what) {
  EXPECT_NEAR(c->size().x, b.size.x, 1e-5) << what;
  EXPECT_NEAR(c->size().y, b.size.y, 1e-5) << what;
  EXPECT_NEAR(c->offset().x, b.offset.x, 1e-5) << what;
  EXPECT_NEAR(c->offset().y, b.offset.y, 1e-5) << what;
  EXPECT_EQ(c->enabled(), b.enabled) << what;
}

// Builds the frames for the collider tests; sync points at the latest one, and a second MakeFrame
// leaves the earlier object in the scene.
class ColliderSyncTest : public NineSliceTest {
 protected:
  NineSliceColliderSync* sync = nullptr;

  // 200 x 100 pixels at 100 per unit with 25-pixel borders and four frame boxes.
  void MakeFrame(engine::Vec3 scale, bool withFrame = true) {
    auto* r = MakeRenderer(BorderedSprite({0, 0, 200, 100}, {25, 25, 25, 25}), scale);
    engine::GameObject* go = r->gameObject();
    sync = go->AddComponent<NineSliceColliderSync>();
    if (!withFrame) return;
    sync->top = go->AddComponent<engine::BoxCollider2D>();
    sync->bottom = go->AddComponent<engine::BoxCollider2D>();
    sync->left = go->AddComponent<engine::BoxCollider2D>();
    sync->right = go->AddComponent<engine::BoxCollider2D>();
  }
  // Counts the boxes on the object itself, so one that the component adds is included along with
  // those the test assigned.
  int EnabledBoxes() const {
    int n = 0;
    for (auto* b : sync->GetComponents<engine::BoxCollider2D>()) n += b->enabled() ? 1 : 0;
    return n;
  }
};

TEST_F(ColliderSyncTest, FrameBoxesKeepTheirThicknessAndSideWhenMirrored) {
  MakeFrame({4, 2, 1});
  engine.StepFrame();
  // The sprite is 2 x 1 units and its borders 0.25. At a y scale of 2 the thickness is 0.25 / 2 =
  // 0.125 and the centre lies at 0.5 - 0.0625 = 0.4375.
  ExpectBox(sync->top.get(), {{2, 0.125f}, {0, 0.4375f}, true}, "top");
  ExpectBox(sync->bottom.get(), {{2, 0.125f}, {0, -0.4375f}, true}, "bottom");
  // At an x scale of 4 the width is 0.25 / 4 = 0.0625 and the centre -(1 - 0.03125). The height is
  // what top and bottom leave over: 1 - 2 * 0.125.
  ExpectBox(sync->left.get(), {{0.0625f, 0.75f}, {-0.96875f, 0}, true}, "left");
  ExpectBox(sync->right.get(), {{0.0625f, 0.75f}, {0.96875f, 0}, true}, "right");

  sync->transform()->SetLocalScale({-4, 2, 1});
  engine.StepFrame();
  // The local offset changes sign so that the world side does not: 0.96875 * -4 gives -3.875, the
  // same place as before mirroring.
  ExpectBox(sync->left.get(), {{0.0625f, 0.75f}, {0.96875f, 0}, true}, "mirrored left");
  ExpectBox(sync->right.get(), {{0.0625f, 0.75f}, {-0.96875f, 0}, true}, "mirrored right");
  EXPECT_EQ(EnabledBoxes(), 4);
}

TEST_F(ColliderSyncTest, AFrameWithoutCentreBecomesOneSolidBox) {
  MakeFrame({0.25f, 2, 1});  // 0.5 units wide, the borders take 0.5
  // The assigned outer box starts disabled, so the component has to enable it as well as size it.
  auto* disabledOuter = sync->gameObject()->AddComponent<engine::BoxCollider2D>();
  disabledOuter->SetEnabled(false);
  sync->outer = disabledOuter;
  engine.StepFrame();
  ExpectBox(disabledOuter, {{2, 1}, {0, 0}, true}, "solid");
  EXPECT_EQ(EnabledBoxes(), 1);

  // Without the fallback the frame stays, and sides with no middle height are disabled.
  MakeFrame({0.25f, 0.5f, 1});
  // The height is now 1 * 0.5 = 0.5, which the two 0.25 borders use up, so the side boxes would
  // have no height.
  sync->solidIfTooSmall = false;
  engine.StepFrame();
  EXPECT_TRUE(sync->top->enabled());
  EXPECT_FALSE(sync->left->enabled());
  EXPECT_FALSE(sync->right->enabled());
}

TEST_F(ColliderSyncTest, OuterModeOrAMissingFrameBoxGivesExactlyOneBox) {
  MakeFrame({4, 2, 1}, false);
  engine.StepFrame();
  // The test assigned no outer box, so this one was created by the component and stored in its
  // field.
  ASSERT_TRUE(sync->outer);
  ExpectBox(sync->outer.get(), {{2, 1}, {0, 0}, true}, "added");
  EXPECT_EQ(EnabledBoxes(), 1);

  MakeFrame({4, 2, 1});
  sync->mode = NineSliceColliderSync::Mode::OuterBox;
  engine.StepFrame();
  EXPECT_EQ(EnabledBoxes(), 1);
  ExpectBox(sync->outer.get(), {{2, 1}, {0, 0}, true}, "outer mode");
  ExpectBox(sync->top.get(), {{0, 0}, {0, 0}, false}, "hidden top");
}

}  // namespace
}  // namespace game
