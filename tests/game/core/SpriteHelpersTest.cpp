#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/SpriteOverlay.h"
#include "game/core/TextureMaskOps.h"

using namespace engine;
using game::SpriteOverlay;
using game::TextureMaskOps;

namespace {

// An 8 x 8 atlas whose face sprite is the 4 x 4 block at (2, 2); the face's top row is
// transparent. Every pixel has its own colour so moved or lost pixels show.
struct FaceFixture {
  TestEngine engine;
  std::shared_ptr<Texture2D> atlas = *Texture2D::Create(8, 8);
  SpriteRenderer* face = nullptr;

  FaceFixture() {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) atlas->SetPixel(x, y, Color32(uint8_t(x * 30), uint8_t(y * 30), 99, y == 5 ? 0 : 200));
    face = GameObject::Create("head")->AddComponent<SpriteRenderer>();
    face->sprite = Sprite::Create(atlas, {2, 2, 4, 4});
  }
  // A 2 x 2 mask whose opaque quadrants are given bottom-left, bottom-right, top-left, top-right.
  static std::shared_ptr<Sprite> Mask(std::array<bool, 4> opaque) {
    auto t = *Texture2D::Create(2, 2);
    for (int i = 0; i < 4; ++i) t->SetPixel(i % 2, i / 2, opaque[i] ? Color::white() : Color::clear());
    return Sprite::Create(t, {0, 0, 2, 2});
  }
};

}  // namespace

TEST(TextureMaskOps, CutsWhatTheStretchedMaskCoversAndRestoresIt) {
  FaceFixture f;
  std::vector<Color32> before = f.atlas->GetPixels32();
  std::vector<TextureMaskOps::PixelData> removed;
  TextureMaskOps::RemoveByMask(f.face, FaceFixture::Mask({false, true, false, true}).get(), removed);

  // The right half of the face (columns 2-3), without the already transparent top row.
  ASSERT_EQ(removed.size(), 6u);
  EXPECT_EQ(removed[0].x, 2);
  EXPECT_EQ(removed[0].y, 0);
  EXPECT_EQ(removed[1].x, 3);
  EXPECT_EQ(removed[5].y, 2);
  EXPECT_EQ(removed[0].color, before[2 * 8 + 4]);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool cut = x >= 4 && x <= 5 && y >= 2 && y <= 4;
      Color32 now = f.atlas->GetPixels32()[y * 8 + x], was = before[y * 8 + x];
      EXPECT_EQ(now.a, cut ? 0 : was.a) << x << "," << y;
      EXPECT_EQ(now.r, was.r) << "colour channels are kept";
    }

  // Painted over in between, then restored: exactly the cut pixels come back.
  f.atlas->SetPixel(4, 2, Color::red());
  f.atlas->SetPixel(2, 2, Color::red());
  TextureMaskOps::Restore(f.face, removed);
  EXPECT_EQ(Color32(f.atlas->GetPixel(4, 2)), before[2 * 8 + 4]);
  EXPECT_EQ(Color32(f.atlas->GetPixel(2, 2)), Color32(Color::red())) << "not a removed pixel";
  EXPECT_EQ(Color32(f.atlas->GetPixel(5, 4)), before[4 * 8 + 5]);
}

TEST(TextureMaskOps, TransparentMaskAndBadRecordsChangeNothing) {
  FaceFixture f;
  std::vector<Color32> before = f.atlas->GetPixels32();
  std::vector<TextureMaskOps::PixelData> removed{{1, 1, Color32()}};
  TextureMaskOps::RemoveByMask(f.face, FaceFixture::Mask({false, false, false, false}).get(), removed);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(f.atlas->GetPixels32(), before);

  // Records from a larger sprite fall outside the face and are skipped.
  TextureMaskOps::Restore(f.face, {{4, 0, Color32(1, 2, 3, 4)}, {0, 60000, Color32(1, 2, 3, 4)}});
  EXPECT_EQ(f.atlas->GetPixels32(), before);
  TextureMaskOps::RemoveByMask(nullptr, nullptr, removed);
  TextureMaskOps::Restore(nullptr, removed);
}

TEST(SpriteOverlay, OneChildPerNameKeptInStep) {
  TestEngine engine;
  SortingLayer::Add("Front");
  auto* source = GameObject::Create("crate")->AddComponent<SpriteRenderer>();
  GameObject::Create("Heat Glow", source->transform());  // a same-named child without a renderer
  auto* glow = SpriteOverlay::GetOrCreate(source, "Heat Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(SpriteOverlay::GetOrCreate(source, "Heat Glow"), glow);
  EXPECT_NE(SpriteOverlay::GetOrCreate(source, "Electricity"), glow);
  EXPECT_EQ(glow->transform()->parent(), source->transform());
  EXPECT_EQ(glow->transform()->localPosition(), Vec3{});

  source->sprite = Sprite::Create(*Texture2D::Create(4, 4), {0, 0, 4, 4});
  source->flipX = true;
  source->SetSortingLayerName("Front");
  source->sortingOrder = 5;
  glow->size = {7, 7};
  source->size = {3, 2};
  SpriteOverlay::Sync(source, glow, 2);
  EXPECT_EQ(glow->sprite, source->sprite);
  EXPECT_TRUE(glow->flipX);
  EXPECT_EQ(glow->sortingLayerName(), "Front");
  EXPECT_EQ(glow->sortingOrder, 7);
  EXPECT_EQ(glow->size, (Vec2{7, 7})) << "a simple source leaves the size alone";

  source->drawMode = SpriteDrawMode::Sliced;
  SpriteOverlay::Sync(source, glow, 1);
  EXPECT_EQ(glow->drawMode, SpriteDrawMode::Sliced);
  EXPECT_EQ(glow->size, (Vec2{3, 2}));
  EXPECT_EQ(glow->sortingOrder, 6);
}
