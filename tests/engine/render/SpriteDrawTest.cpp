#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

using SpriteDraw = SceneTest;

// The covered pixel span of one row or column, as [first, last].
std::pair<int, int> Span(const std::shared_ptr<Texture2D>& t, bool row, int at, Color32 c) {
  int first = -1, last = -1;
  for (int i = 0; i < SceneTest::kSize; ++i)
    if (Color32(row ? t->GetPixel(i, at) : t->GetPixel(at, i)) == c) {
      if (first < 0) first = i;
      last = i;
    }
  return {first, last};
}

TEST_F(SpriteDraw, PlacementFollowsPositionAndPivot) {
  struct Case {
    Vec2 pos, pivot;
    int x0, y0;  // bottom-left pixel of the 8 x 8 sprite
  } cases[] = {{{0, 0}, {0.5f, 0.5f}, 12, 12}, {{0, 0}, {0, 0}, 16, 16}, {{0, 0}, {1, 1}, 8, 8},
               {{1, -1}, {0.5f, 0.5f}, 20, 4}, {{0, 0}, {0.25f, 1}, 14, 8}};
  auto tex = Solid(8, 8, Color::red());
  for (const Case& c : cases) {
    SpriteRenderer* r = AddSprite(tex, {c.pos.x, c.pos.y, 0}, c.pivot);
    auto img = Draw();
    EXPECT_EQ(Span(img, true, c.y0 + 4, kRed), std::make_pair(c.x0, c.x0 + 7)) << c.pivot;
    EXPECT_EQ(Span(img, false, c.x0 + 4, kRed), std::make_pair(c.y0, c.y0 + 7)) << c.pivot;
    Object::DestroyImmediate(r->gameObject());
  }
}

TEST_F(SpriteDraw, FlipMirrorsTheImageAroundThePivot) {
  // Left column red, the rest blue; bottom row green.
  auto tex = Solid(8, 8, Color::blue());
  for (int y = 0; y < 8; ++y) tex->SetPixel(0, y, Color::red());
  for (int x = 1; x < 8; ++x) tex->SetPixel(x, 0, Color::green());
  tex->Apply();
  SpriteRenderer* r = AddSprite(tex, {0, 0, 0}, {0, 0});
  auto plain = Draw();
  EXPECT_EQ(At(plain, 16, 20), kRed);
  EXPECT_EQ(At(plain, 20, 16), kGreen);
  r->flipX = true;  // now spans x 8..15, the red column on the right
  auto fx = Draw();
  EXPECT_EQ(At(fx, 15, 20), kRed);
  EXPECT_EQ(At(fx, 8, 20), kBlue);
  EXPECT_EQ(At(fx, 20, 20), kBlack);
  r->flipX = false;
  r->flipY = true;  // spans y 8..15, the green row on top
  auto fy = Draw();
  EXPECT_EQ(At(fy, 20, 15), kGreen);
  EXPECT_EQ(At(fy, 20, 8), kBlue);
  EXPECT_FLOAT_EQ(r->bounds().center.y, -0.5f);
}

TEST_F(SpriteDraw, SortingLayerThenOrderThenDepth) {
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  struct Case {
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* blueLayer;
    int blueOrder;
    float blueZ;
    Color32 expect;
  } cases[] = {
      {"Front", -5, 5, "Default", 100, -5, kRed},  // layer beats order and depth
      {"Back", 0, 0, "Back", 1, 0, kBlue},          // then order
      {"Default", 3, 0, "Default", 2, 0, kRed},
      {"Default", 0, 1, "Default", 0, 2, kRed},    // then depth: the nearer (smaller z) on top
      {"Default", 0, 3, "Default", 0, -1, kBlue},
  };
  auto red = Solid(8, 8, Color::red());
  auto blue = Solid(8, 8, Color::blue());
  for (const Case& c : cases) {
    SpriteRenderer* a = AddSprite(red, {0, 0, c.redZ});
    SpriteRenderer* b = AddSprite(blue, {0, 0, c.blueZ});
    a->SetSortingLayerName(c.redLayer);
    a->sortingOrder = c.redOrder;
    b->SetSortingLayerName(c.blueLayer);
    b->sortingOrder = c.blueOrder;
    EXPECT_EQ(At(Draw(), 16, 16), c.expect) << c.redLayer << " " << c.redOrder << " " << c.redZ;
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(SpriteDraw, EqualKeysKeepCreationOrderAcrossReenabling) {
  SpriteRenderer* first = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});
  SpriteRenderer* second = AddSprite(Solid(8, 8, Color::blue()), {0, 0, 0});
  SpriteRenderer* third = AddSprite(Solid(8, 8, Color::green()), {5, 5, 0});
  EXPECT_EQ(At(Draw(), 16, 16), kBlue);
  first->SetEnabled(false);
  third->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(At(Draw(), 16, 16), kBlue);  // re-enabling does not move the first to the top
  Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
}

TEST_F(SpriteDraw, UnknownSortingLayerWarnsAndDrawsOnDefault) {
  SpriteRenderer* r = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});
  LogCapture log;
  r->SetSortingLayerName("NoSuchLayer");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchLayer"));
  EXPECT_EQ(r->sortingLayerName(), "Default");
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
}

// 8 x 8 nine-patch: a 2-texel green border around a red middle.
std::shared_ptr<Texture2D> NinePatch() {
  auto t = SceneTest::Solid(8, 8, Color::green());
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) t->SetPixel(x, y, Color::red());
  t->Apply();
  return t;
}

TEST_F(SpriteDraw, SlicedKeepsTheBorderAndStretchesTheMiddle) {
  auto tex = NinePatch();
  SpriteRenderer* r = AddSprite(tex, {0, 0, 0}, {0, 0});
  r->sprite = Sprite::Create(tex, {0, 0, 8, 8}, {0, 0}, kPpu, {2, 2, 2, 2});
  r->drawMode = SpriteDrawMode::Sliced;
  r->size = {1.5f, 1.0f};  // 12 x 8 pixels from (16, 16)
  auto img = Draw();
  EXPECT_EQ(Span(img, true, 20, kGreen).first, 16);
  EXPECT_EQ(Span(img, true, 20, kRed), std::make_pair(18, 25));  // middle stretched to 8 pixels
  EXPECT_EQ(At(img, 26, 20), kGreen);
  EXPECT_EQ(At(img, 27, 20), kGreen);
  EXPECT_EQ(At(img, 28, 20), kBlack);
  EXPECT_EQ(Span(img, false, 20, kRed), std::make_pair(18, 21));
  Bounds b = r->bounds();
  EXPECT_FLOAT_EQ(b.size().x, 1.5f);
  EXPECT_FLOAT_EQ(b.center.x, 0.75f);
}

TEST_F(SpriteDraw, SlicedSmallerThanTheBordersShrinksThem) {
  auto tex = NinePatch();
  SpriteRenderer* r = AddSprite(tex, {0, 0, 0}, {0, 0});
  r->sprite = Sprite::Create(tex, {0, 0, 8, 8}, {0, 0}, kPpu, {2, 2, 2, 2});
  r->drawMode = SpriteDrawMode::Sliced;
  r->size = {0.25f, 1.0f};  // 2 pixels wide: only borders, no red
  auto img = Draw();
  EXPECT_EQ(Span(img, true, 20, kGreen), std::make_pair(16, 17));
  EXPECT_EQ(Span(img, true, 20, kRed).first, -1);
}

TEST_F(SpriteDraw, TiledRepeatsTheSpriteAndCutsTheLastTile) {
  // 4 x 4 texture: left half red, right half blue; drawn 2 units per tile of 0.5 units.
  auto tex = Solid(4, 4, Color::blue());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, Color::red());
  tex->Apply();
  SpriteRenderer* r = AddSprite(tex, {-2, 0, 0}, {0, 0});
  r->drawMode = SpriteDrawMode::Tiled;
  r->size = {1.25f, 0.5f};  // 2.5 tiles of 4 pixels: R R B B R R B B R R
  auto img = Draw();
  const char* expect = "RRBBRRBBRR.";
  for (int i = 0; expect[i]; ++i) {
    Color32 want = expect[i] == 'R' ? kRed : expect[i] == 'B' ? kBlue : kBlack;
    EXPECT_EQ(At(img, i, 17), want) << "pixel " << i;
  }
}

TEST_F(SpriteDraw, AHugeTiledSizeDrawsABoundedNumberOfTiles) {
  SpriteRenderer* r = AddSprite(Solid(4, 4, Color::red()), {0, 0, 0}, {0, 0});
  r->drawMode = SpriteDrawMode::Tiled;
  r->size = {1e6f, 1e6f};
  int before = GraphicsDevice::Get()->stats.vertices;
  EXPECT_EQ(At(Draw(), 20, 20), kRed);  // tiles start at the pivot corner
  EXPECT_LE(GraphicsDevice::Get()->stats.vertices - before, static_cast<int>(SpriteRenderer::kMaxQuads * 6));
}

TEST_F(SpriteDraw, SetPixelThenApplyShowsTheEdit) {
  auto tex = Solid(8, 8, Color::red());
  AddSprite(tex, {0, 0, 0}, {0, 0});
  EXPECT_EQ(At(Draw(), 19, 21), kRed);
  tex->SetPixel(3, 5, Color::green());
  EXPECT_EQ(At(Draw(), 19, 21), kRed);  // not applied yet
  tex->Apply();
  auto img = Draw();
  EXPECT_EQ(At(img, 19, 21), kGreen);
  EXPECT_EQ(At(img, 20, 21), kRed);
}

TEST_F(SpriteDraw, ColourTintMultipliesAndKeepsHdrValues) {
  auto tex = Solid(8, 8, Color(0.25f, 0.25f, 0.25f, 1));
  SpriteRenderer* r = AddSprite(tex, {0, 0, 0});
  r->color = Color(4.0f, 2.0f, 0.0f, 1.0f);  // 0.25 * 4 = 1, 0.25 * 2 = 0.5
  Color32 c = At(Draw(), 16, 16);
  EXPECT_EQ(c.r, 255);
  EXPECT_NEAR(c.g, 128, 1);
  EXPECT_EQ(c.b, 0);
}

TEST_F(SpriteDraw, CameraCullsLayersOutsideItsMask) {
  SpriteRenderer* r = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});
  r->gameObject()->SetLayer(8);
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
  camera->cullingMask = ~(1 << 8);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
  r->gameObject()->SetLayer(0);
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
}

TEST_F(SpriteDraw, DisabledRenderersAndInactiveObjectsDrawNothing) {
  SpriteRenderer* r = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});
  r->SetEnabled(false);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
  r->SetEnabled(true);
  r->gameObject()->SetActive(false);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
}

TEST_F(SpriteDraw, SharedAtlasBatchesIntoOneDrawCall) {
  auto atlas = Solid(16, 16, Color::red());
  for (int i = 0; i < 500; ++i) {
    SpriteRenderer* r = AddSprite(atlas, {(i % 20) * 0.1f - 1, (i / 20) * 0.1f - 1, static_cast<float>(i % 7)});
    r->sortingOrder = i % 5;  // sorting shuffles them but they still share one state
    r->color = Color(1, 1, 1, 0.5f + (i % 2) * 0.5f);
  }
  Draw();
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 1);

  // Alternating textures inside one order cannot merge; a property block splits too.
  auto other = Solid(16, 16, Color::blue());
  AddSprite(other, {0, 0, 100})->sortingOrder = 2;
  Draw();
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 3);
}

// A sprite joins an earlier call of its texture only past sprites it does not touch: one
// lying over a sprite of another texture keeps its place on top. (The unlit shader draws
// a call per texture.)
TEST_F(SpriteDraw, ASpriteJoinsAnEarlierCallOfItsTextureOnlyPastSpritesItDoesNotTouch) {
  auto red = Solid(4, 4, Color::red());
  auto unlit = Material::Create("Engine/SpriteUnlit");
  AddSprite(red, {-1.5f, 0, 0})->SetSharedMaterial(unlit);
  SpriteRenderer* blue = AddSprite(Solid(4, 4, Color::blue()), {-1.1f, 0, 0});
  blue->sortingOrder = 1;
  blue->SetSharedMaterial(unlit);
  SpriteRenderer* last = AddSprite(red, {-0.9f, 0, 0});
  last->sortingOrder = 2;
  last->SetSharedMaterial(unlit);
  EXPECT_EQ(At(Draw(), 8, 16), kRed) << "the last over the blue";
  EXPECT_EQ(At(Draw(), 5, 16), kBlue) << "the blue over the first";
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 3);
  last->transform()->SetPosition({1, 0, 0});
  EXPECT_EQ(At(Draw(), 24, 16), kRed);
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 2) << "the last, apart, draws with the first";
}

// Nine small sprites of nine textures, each over the last, tinted, some filtered: the lit
// material draws them in two calls (eight textures a call), and the picture is the one
// each drawn alone in the sorted order gives.
TEST_F(SpriteDraw, SpritesOfSeveralTexturesShareACallAndLookAsEachDrawnAlone) {
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 9; ++i) {
    auto t = *Texture2D::Create(4, 4);
    t->SetFilterMode(i % 3 == 0 ? FilterMode::Bilinear : FilterMode::Point);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(0.1f * i, 0.25f * x, 0.25f * y, 0.5f + 0.05f * i));
    t->Apply();
    SpriteRenderer* r = AddSprite(t, {-1.6f + 0.37f * static_cast<float>(i), 0.1f * static_cast<float>(i % 4), 0});
    r->sortingOrder = i;
    r->color = Color(1, 1 - 0.1f * i, 1, 1);
    sprites.push_back(r);
  }
  auto shared = Draw();
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 2);
  for (SpriteRenderer* r : sprites) r->material();
  auto alone = Draw();
  EXPECT_EQ(RenderPipeline::lastDrawCalls(), 9);
  EXPECT_EQ(shared->GetPixels32(), alone->GetPixels32());
}

// Sprites of other textures share a call only while it stays small, since every pixel of
// the call samples each of its textures; a block of values of its own draws alone.
TEST_F(SpriteDraw, ACallTakesAnotherTextureOnlyWhileSmallAndWithoutABlock) {
  struct Case {
    const char* what;
    float scale;
    bool block;
    int calls;
  } cases[] = {
      {"small", 1, false, 1},
      {"each over half the budget of sampled pixels", 34, false, 2},
      {"the second with a block", 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer* a = AddSprite(Solid(4, 4, Color::red()), {-1, 0, 0});
    SpriteRenderer* b = AddSprite(Solid(4, 4, Color::blue()), {1, 0, 0});
    a->transform()->SetLocalScale({c.scale, c.scale, 1});
    b->transform()->SetLocalScale({c.scale, c.scale, 1});
    b->sortingOrder = 1;
    if (c.block) {
      MaterialPropertyBlock block;
      block.SetColor("_Color", Color::white());
      b->SetPropertyBlock(block);
    }
    Draw();
    EXPECT_EQ(RenderPipeline::lastDrawCalls(), c.calls);
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
  }
}

}  // namespace
}  // namespace engine
