/*
 * Draws LineRenderer strips and checks their width, colour, closing, texture mapping and handling
 * of bad input by reading pixels. AddLine makes a line of one colour, Draw renders the scene to a
 * texture, and Column measures the thickness at one pixel column. Most tests change settings on a
 * line that was already drawn and draw it again, so they rely on each draw using the current
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

// One unit is 8 pixels; the world origin sits at pixel (16, 16).
class LineDraw : public SceneTest {
 protected:
  LineRenderer* AddLine(std::vector<Vec3> points, float width, Color c = Color::red()) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions(points);
    line->widthMultiplier = width;
    line->colorGradient = Gradient::Constant(c);
    return line;
  }
  // Covered rows of one column, as [first, last]; {-1, -1} when none.
  static std::pair<int, int> Column(const std::shared_ptr<Texture2D>& img, int x) {
    // Just the outermost rows are kept, so a gap inside the line goes unnoticed, and any pixel
    // that is not black counts, whichever renderer drew it.
    int first = -1, last = -1;
    for (int y = 0; y < kSize; ++y)
      if (At(img, x, y) != kBlack) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
};

TEST_F(LineDraw, StraightLineCoversItsWidthAndSortsLikeSprites) {
  LineRenderer* line = AddLine({{-1, 0, 0}, {1, 0, 0}}, 0.5f);
  auto img = Draw();
  // The edges lie 2 pixels to each side of y = 16, so the rows from 14 to 17 are covered.
  EXPECT_EQ(Column(img, 12), std::make_pair(14, 17));  // 0.5 units = 4 pixels
  EXPECT_EQ(At(img, 16, 16), kRed);
  EXPECT_EQ(At(img, 6, 16), kBlack);   // ends at x = -1 (pixel 8)
  EXPECT_EQ(At(img, 25, 16), kBlack);  // and x = 1 (pixel 24)
  AddSprite(Solid(8, 8, Color::blue()), {0, 0, 0});
  EXPECT_EQ(At(Draw(), 16, 16), kBlue);  // the later renderer wins a tie
  line->sortingOrder = 1;
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
}

TEST_F(LineDraw, WidthCurveAndGradientRunAlongTheLength) {
  LineRenderer* line = AddLine({{-1.5f, 0, 0}, {1.5f, 0, 0}}, 1.0f);
  // The line runs from pixel 4 to 28. With widths blended evenly, column 5 is 1/16 of the way
  // along and about 0.33 units or 2.6 pixels thick, while column 27 is near the end and about 11.8
  // pixels thick. The limits of 4 and 10 leave room for rounding.
  line->SetStartWidth(0.25f);
  line->SetEndWidth(1.5f);
  line->SetStartColor(Color::red());
  line->SetEndColor(Color::blue());
  EXPECT_FLOAT_EQ(line->startWidth(), 0.25f);
  EXPECT_FLOAT_EQ(line->endWidth(), 1.5f);
  auto img = Draw();
  auto thin = Column(img, 5), thick = Column(img, 27);
  EXPECT_LE(thin.second - thin.first + 1, 4);
  EXPECT_GE(thick.second - thick.first + 1, 10);
  Color32 left = At(img, 5, 16), right = At(img, 27, 16);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 60);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 60);
}

TEST_F(LineDraw, LoopClosesTheShapeAndLocalSpaceFollowsTheTransform) {
  LineRenderer* line = AddLine({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 0.25f);
  // Four points give three segments; the one from the last point back to the first, along pixel
  // column 8, is missing until loop is set.
  EXPECT_EQ(At(Draw(), 8, 16), kBlack);  // the left side is open
  line->loop = true;
  auto closed = Draw();
  EXPECT_EQ(At(closed, 8, 16), kRed);
  EXPECT_EQ(At(closed, 8, 8), kRed);  // corners are filled, not notched
  EXPECT_EQ(At(closed, 16, 16), kBlack);
  line->useWorldSpace = false;
  // The position counts once the points are local: half a unit moves the left side from pixel 8 to
  // 12.
  line->transform()->SetPosition({0.5f, 0, 0});
  auto moved = Draw();
  EXPECT_EQ(At(moved, 8, 16), kBlack);
  EXPECT_EQ(At(moved, 12, 16), kRed);
  EXPECT_FLOAT_EQ(line->bounds().center.x, 0.5f);
}

TEST_F(LineDraw, TileRepeatsTheTextureEveryUnitWhileStretchSpansTheLine) {
  // Left texel red, right texel blue.
  auto tex = Solid(2, 1, Color::red());
  tex->SetPixel(1, 0, Color::blue());
  // Tiling takes the texture coordinate past 1. With clamping, the second unit would be blue
  // throughout and pixel 17 could not be red.
  tex->SetWrapMode(TextureWrapMode::Repeat);
  tex->Apply();
  // A white gradient leaves the texture's own colours unchanged.
  LineRenderer* line = AddLine({{-1, 0, 0}, {1, 0, 0}}, 0.5f, Color::white());
  line->material()->SetMainTexture(tex);
  // Stretched over pixels 8 to 24, the texture is red up to 16 and blue after it. Tiled, each unit
  // of 8 pixels holds one copy, so the colour changes at 12, 16 and 20.
  auto stretched = Draw();
  EXPECT_EQ(At(stretched, 10, 16), kRed);
  EXPECT_EQ(At(stretched, 14, 16), kRed);
  EXPECT_EQ(At(stretched, 18, 16), kBlue);
  line->textureMode = LineTextureMode::Tile;
  auto tiled = Draw();
  EXPECT_EQ(At(tiled, 9, 16), kRed);
  EXPECT_EQ(At(tiled, 14, 16), kBlue);
  EXPECT_EQ(At(tiled, 17, 16), kRed);
  EXPECT_EQ(At(tiled, 22, 16), kBlue);
}

TEST_F(LineDraw, BadPointsAreLeftOutAndCountsStayInRange) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  // Without the NaN point the line still runs from -1 to 1 through the centre. The repeated last
  // point adds a segment of zero length, which has no direction of its own.
  LineRenderer* line = AddLine({{-1, 0, 0}, {nan, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0.5f);
  auto img = Draw();
  EXPECT_EQ(At(img, 16, 16), kRed);
  Bounds b = line->bounds();
  EXPECT_TRUE(std::isfinite(b.center.x) && std::isfinite(b.extents.x));
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
  line->SetPositionCount(LineRenderer::kMaxPositions + 10);
  EXPECT_EQ(line->positionCount(), LineRenderer::kMaxPositions);
  line->SetPosition(-1, {5, 5, 5});  // out of range: ignored
  // This index is one past the last point; reading it gives zero instead of touching memory
  // outside the list.
  EXPECT_EQ(line->GetPosition(LineRenderer::kMaxPositions).x, 0.0f);
  line->SetPositions(std::vector<Vec3>{{-1, 0, 0}, {1, 0, 0}});
  line->widthMultiplier = std::numeric_limits<float>::infinity();
  Draw();  // must not hang or crash
}

}  // namespace
}  // namespace engine
