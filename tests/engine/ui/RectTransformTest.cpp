/*
 * Checks how anchors, pivot, size delta and anchored position become world corners, and how a
 * parent, the plain transform, the canvas scaler and the safe area feed into that. Rectangles come
 * from the fixture's Box, on a canvas that covers the 800 x 600 screen with its lower left corner
 * at world (0, 0), so world corners can be written as screen pixels. Rectangles are read straight
 * after a setter, without a frame in between; only the scale factor needs a stepped frame before
 * it is read.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect world;  // screen pixels, the canvas is 800 x 600 at scale 1
  };
  // Third row: the anchor is the screen corner (800, 600), the offset puts the pivot, here the
  // box's own top right corner, at (790, 590), and the box reaches back 100 x 50 to (690, 540).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540, 100, 50}},
      {{0, 1}, {0, 1}, {0.5f, 0.5f}, {50, -25}, {100, 50}, {0, 550, 100, 50}},
      // Stretched: the size delta adds to the anchors' span.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 800, 30}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Box("r", nullptr, {}, {}, false);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    auto corners = rt->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so these two fix the whole
    // rectangle.
    EXPECT_NEAR(corners[0].x, c.world.xMin(), 1e-3f);
    EXPECT_NEAR(corners[0].y, c.world.yMin(), 1e-3f);
    EXPECT_NEAR(corners[2].x, c.world.xMax(), 1e-3f);
    EXPECT_NEAR(corners[2].y, c.world.yMax(), 1e-3f);
    EXPECT_EQ(rt->anchoredPosition(), c.position);
    Object::DestroyImmediate(rt->gameObject());
  }
}

TEST_F(RectTransformTest, OffsetsAndParentResizeKeepEdgesToAnchors) {
  RectTransform* panel = Box("panel", nullptr, {}, {400, 200}, false);
  RectTransform* bar = Box("bar", panel->transform(), {}, {}, false);
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  // Offsets run from the anchored edges: the width is 400 - 10 - 10 = 380 and the height 25 - 5 =
  // 20.
  bar->SetOffsetMin({10, 5});
  bar->SetOffsetMax({-10, 25});
  EXPECT_EQ(bar->rect().size(), Vec2(380, 20));
  panel->SetSizeDelta({600, 200});
  EXPECT_EQ(bar->rect().size(), Vec2(580, 20)) << "the stretched child follows its parent";
  EXPECT_NEAR(bar->GetWorldCorners()[0].x, 400 - 300 + 10, 1e-3f);
  EXPECT_EQ(bar->offsetMin(), Vec2(10, 5));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = Box("r", nullptr, {10, 10}, {50, 50}, false);
  rt->transform()->SetLocalPosition({30, -5, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(30, -5));
  GameObject* other = GameObject::Create("other");
  // The way through a parent that has no rectangle, and back, must not lose the anchored position.
  rt->transform()->SetParent(other->transform(), true);
  rt->transform()->SetParent(canvas->transform(), true);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(30, -5));
}

TEST_F(RectTransformTest, ScreenPointsToLocalPointsAndContainment) {
  RectTransform* rt = Box("r", nullptr, {100, 0}, {200, 100}, false);
  rt->transform()->SetLocalScale({2, 2, 1});
  Vec2 local;
  // The point lies (40, 20) pixels from the box's centre, which the scale of 2 turns into (20, 10)
  // local units.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, At({100 + 40, 20}), nullptr, local));
  EXPECT_NEAR(local.x, 20, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  EXPECT_TRUE(rt->ContainsScreenPoint(At({100 + 199, 0}), nullptr)) << "scaled by 2, the box is 400 wide";
  EXPECT_FALSE(rt->ContainsScreenPoint(At({100 + 201, 0}), nullptr));
  // A zero scale has no inverse, so a screen point cannot be mapped into the box.
  rt->transform()->SetLocalScale({0, 2, 1});
  EXPECT_FALSE(rt->ContainsScreenPoint(At({100, 0}), nullptr)) << "a zero-scaled box contains nothing";
}

TEST_F(RectTransformTest, ScalerFollowsTheScreenAgainstItsReference) {
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {400, 600};
  struct Case {
    float match, scale;
  };
  // The 800 x 600 screen is twice the reference's width and equal in height.
  for (Case c : {Case{0, 2}, Case{1, 1}, Case{0.5f, std::sqrt(2.0f)}}) {
    // Match 0 takes the width ratio 800 / 400 = 2, match 1 the height ratio 600 / 600 = 1, and 0.5
    // their geometric mean.
    scaler->matchWidthOrHeight = c.match;
    engine.StepFrame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width * c.scale, 800, 1e-2f);
  }
  ScreenInfo::SetSizeOverride(400, 300);
  scaler->matchWidthOrHeight = 0;
  engine.StepFrame();
  EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-4f);
  EXPECT_NEAR(canvas->transform()->position().x, 200, 1e-3f) << "the canvas stays centred on the screen";
}

TEST_F(RectTransformTest, SafeAreaAnchorsToTheUncoveredScreen) {
  ScreenInfo::SetSafeArea({40, 0, 720, 570});
  RectTransform* area = Box("safe", nullptr, {}, {}, false);
  area->gameObject()->AddComponent<SafeArea>();
  auto corners = area->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 40, 1e-3f);
  EXPECT_NEAR(corners[2].x, 760, 1e-3f);
  EXPECT_NEAR(corners[2].y, 570, 1e-3f);
  // The safe area is static state that the fixture's destructor does not clear by this call, so it
  // would otherwise reach later tests.
  ScreenInfo::ClearSafeArea();
}

}  // namespace
}  // namespace engine
