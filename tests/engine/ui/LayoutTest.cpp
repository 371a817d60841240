/*
 * Checks where layout groups put their children and what sizes they give them. A test builds a
 * panel with a group, forces a rebuild, and compares corners measured from the panel's top left
 * with sums worked out by hand. Preferred and flexible sizes come from layout elements on the
 * children, while a fitter can size the panel from the group's own result. Forcing the rebuild
 * gives results without running a frame; one case steps a frame instead, to check that the regular
 * pass notices changes.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using LayoutTest = UiFixture;

// Top-left corner of a child in its parent's top-left-origin space (y down).
Vec2 TopLeft(RectTransform* child, RectTransform* parent) {
  // The inverse transform gives a point relative to the parent's pivot, so the rectangle's left
  // and top edges are taken off. For a 200 by 400 parent with a centred pivot, a corner at -90,
  // 195 becomes 10, 5.
  Vec3 tl = parent->transform()->InverseTransformPoint(child->GetWorldCorners()[1]);
  Rect pr = parent->rect();
  return {tl.x - pr.xMin(), pr.yMax() - tl.y};
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenBySiblingOrder) {
  RectTransform* panel = Box("panel", nullptr, {}, {200, 400}, false);
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 5, 5};
  group->spacing = 4;
  group->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = Box("row" + std::to_string(i), panel->transform(), {}, {50, 50});
    r->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 20.0f + 10.0f * i;
    rows.push_back(r);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  EXPECT_EQ(TopLeft(rows[0], panel), Vec2(10, 5));
  EXPECT_EQ(TopLeft(rows[1], panel), Vec2(10, 5 + 20 + 4));
  EXPECT_EQ(TopLeft(rows[2], panel), Vec2(10, 5 + 20 + 4 + 30 + 4));
  // The panel's 200 less 10 of padding on either side leaves 180, and the 50 by 50 the row was
  // made with is overridden.
  EXPECT_EQ(rows[1]->rect().size(), Vec2(180, 30)) << "width controlled and expanded, height preferred";
  EXPECT_FLOAT_EQ(group->preferredHeight(), 5 + 20 + 4 + 30 + 4 + 40 + 5);

  rows[2]->transform()->SetAsFirstSibling();
  // An inactive row takes up neither height nor spacing. The order is now the 40 high row and then
  // the 20 high one, which starts at 5 + 40 + 4 = 49.
  rows[1]->gameObject()->SetActive(false);
  engine.StepFrame();  // the frame's layout pass picks the change up
  EXPECT_EQ(TopLeft(rows[2], panel), Vec2(10, 5));
  EXPECT_EQ(TopLeft(rows[0], panel), Vec2(10, 5 + 40 + 4));
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleSize) {
  RectTransform* bar = Box("bar", nullptr, {}, {300, 40}, false);
  auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  RectTransform* a = Box("a", bar->transform(), {}, {10, 10});
  RectTransform* b = Box("b", bar->transform(), {}, {10, 10});
  auto* ea = a->gameObject()->AddComponent<LayoutElement>();
  ea->preferredWidthValue = 50;
  auto* eb = b->gameObject()->AddComponent<LayoutElement>();
  eb->preferredWidthValue = 50;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  // Two children of 50 leave 200 of the 300 unused, and centring puts half of that on the left.
  EXPECT_EQ(TopLeft(a, bar).x, 100) << "no flexible child: the row is centred";
  // As the one flexible child, b takes all 200 of the spare width and grows from 50 to 250.
  // Nothing is left to centre, so a moves to the left edge.
  eb->flexibleWidthValue = 1;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  EXPECT_EQ(TopLeft(a, bar).x, 0);
  EXPECT_EQ(b->rect().width, 250);
}

TEST_F(LayoutTest, GridFillsRowsFromTheCornerAndFitterSizesTheContent) {
  RectTransform* content = Box("content", nullptr, {}, {220, 10}, false);
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {20, 10};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  // The fitter shares the object with the grid and replaces the starting height of 10: five cells
  // in two columns need three rows, so 150 plus two gaps of 10 makes 170.
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("c" + std::to_string(i), content->transform(), {}, {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(content->rect().height, 3 * 50 + 2 * 10);
  EXPECT_EQ(TopLeft(cells[1], content), Vec2(120, 0));
  // The fifth cell opens the third row, two steps of 50 + 10 down.
  EXPECT_EQ(TopLeft(cells[4], content), Vec2(0, 120));
  EXPECT_EQ(cells[3]->rect().size(), Vec2(100, 50));
  // Filling now starts at the right, so the first cell takes the column at 120 that the second one
  // had.
  grid->startCorner = GridCorner::UpperRight;
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(TopLeft(cells[0], content), Vec2(120, 0));
}

}  // namespace
}  // namespace engine
