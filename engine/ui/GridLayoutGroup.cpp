/*
 * Measures a grid of equal cells and then places its children. The width is measured first and the
 * height second, because a flexible grid derives its row count from the width of its rectangle.
 * Child widths are set in the horizontal pass, while positions on both axes wait for the vertical
 * pass, when the rectangle has both its final sizes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up so that a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
// A divisor of zero or less gives 0 instead of dividing.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

// A row of n cells has n - 1 gaps, so one gap is added to the room before dividing by cell plus
// gap. With 320 available, no padding, cells of 100 and gaps of 10, that is 330 / 110 = 3. Room
// too small for one cell still gives 1.
int GridLayoutGroup::FittingCount(float available, int axis) const {
  float cell = axis == 0 ? cellSize.x : cellSize.y;
  float gap = axis == 0 ? spacing.x : spacing.y;
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  if (cell + gap <= 0) return INT_MAX;
  // The small slack keeps an exact fit from losing a cell to rounding.
  return std::max(1, static_cast<int>(std::floor((available - pad + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = std::max(1, constraintCount);
  // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children ask
  // for 4 columns.
  int minColumns = 1, preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count()))));
  if (constraint == GridConstraint::FixedColumnCount) minColumns = preferredColumns = n;
  else if (constraint == GridConstraint::FixedRowCount) minColumns = preferredColumns = CeilDiv(count(), n);
  auto width = [&](int columns) {
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

// Minimum and preferred height are the same, because once the columns are known the rows follow
// and the cells cannot shrink.
void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = std::max(1, constraintCount);
  int rows;
  if (constraint == GridConstraint::FixedColumnCount) rows = CeilDiv(count(), n);
  else if (constraint == GridConstraint::FixedRowCount) rows = n;
  else rows = CeilDiv(count(), FittingCount(rectTransform()->rect().width, 0));
  float h = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  SetLayoutInputForAxis(h, h, -1, 1);
}

// Only the widths: where a cell goes across can depend on the group's height, which is
// known in the vertical pass, and that pass places every cell on both axes. Placing them
// here as well would move each cell twice in every layout pass.
void GridLayoutGroup::SetLayoutHorizontal() {
  for (RectTransform* child : rectChildren()) SetChildSizeAlongAxis(child, 0, cellSize.x);
}

void GridLayoutGroup::SetLayoutVertical() {
  int n = count();
  if (n == 0) return;
  Rect r = rectTransform()->rect();
  int k = std::max(1, constraintCount);
  int across, down;
  if (constraint == GridConstraint::FixedColumnCount) {
    across = k;
    down = CeilDiv(n, k);
  } else if (constraint == GridConstraint::FixedRowCount) {
    down = k;
    across = CeilDiv(n, k);
  } else {
    across = FittingCount(r.width, 0);
    down = FittingCount(r.height, 1);
  }
  bool horizontalFirst = startAxis == GridAxis::Horizontal;
  int perMainAxis = horizontalFirst ? across : down;
  int actualX, actualY;
  // The counts are cut down to what the children can fill, so alignment works on the occupied
  // block: 2 children with room for 5 across give actualX 2, not 5.
  if (horizontalFirst) {
    actualX = std::clamp(across, 1, n);
    actualY = std::clamp(down, 1, CeilDiv(n, perMainAxis));
  } else {
    actualY = std::clamp(down, 1, n);
    actualX = std::clamp(across, 1, CeilDiv(n, perMainAxis));
  }
  Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  const auto& children = rectChildren();
  for (int i = 0; i < n; ++i) {
    // With 3 per line, child 5 lands in column 2 of row 1 when rows fill first, and in column 1 of
    // row 2 when columns fill first.
    int x = horizontalFirst ? i % perMainAxis : i / perMainAxis;
    int y = horizontalFirst ? i / perMainAxis : i % perMainAxis;
    // Other corners mirror the index within the block: with 3 columns, column 0 becomes 2.
    if (fromRight) x = actualX - 1 - x;
    if (fromBottom) y = actualY - 1 - y;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace engine
