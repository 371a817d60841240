/*
 * Checks that one committed picture of the bunker hall's back wall can stand in for the separate
 * pieces it was rendered from. SetUp loads the bunker and keeps the hall's BakedBackground in
 * `bake`, which both tests read. One test compares two drawn frames, first with the picture and
 * then with the pieces shown; the other renders the pieces afresh and compares the result with the
 * decoded file. Both end in Compare, and a single differing pixel fails them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/maps/BackgroundBake.h"
#include "content/maps/BuiltInMap.h"
#include "content/maps/MapScenes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "game/bosses/BakedBackground.h"

namespace content {
namespace {

// The bunker as the game builds it, its hall's back wall drawn from the committed picture.
class BakedBackgroundTest : public testing::HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    engine::Graphics::SetResolution(1280, 720);
    RegisterBuiltInMaps();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kBunkerScene));
    engine.StepSeconds(1);
    engine::GameObject* hall = engine::GameObject::Find(BunkerHallBake().root);
    ASSERT_NE(hall, nullptr);
    bake = hall->GetComponent<game::BakedBackground>();
    ASSERT_NE(bake, nullptr);
  }
  // Draws without stepping the engine, so two calls in a row show the same moment and a flickering
  // lamp gives no difference of its own. A failed capture is recorded and yields an empty vector.
  static std::vector<uint8_t> Frame() {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    EXPECT_TRUE(shot.ok()) << shot.error();
    return shot.ok() ? (*shot)->ToRgbaTopDown() : std::vector<uint8_t>{};
  }
  // How many pixels differ, and by how many steps of 255 at most.
  struct Difference {
    int pixels = 0;
    int most = 0;
  };
  static Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    EXPECT_EQ(a.size(), b.size());
    // Four bytes make a pixel, and the bounds stop at the shorter buffer, so unequal sizes are
    // reported above without reading past an end. A pixel's difference is that of its worst
    // channel: 10,20,30,255 against 12,20,25,255 counts as one pixel, off by 5.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      int most = 0;
      for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(a[i + c] - b[i + c]));
      if (most > 0) ++d.pixels;
      d.most = std::max(d.most, most);
    }
    return d;
  }
  game::BakedBackground* bake = nullptr;
};

TEST_F(BakedBackgroundTest, TheHallDrawnFromItsPictureLooksAsDrawnFromItsPieces) {
  ASSERT_EQ(bake->sources.size(), 6u) << bake->summary;
  for (const auto& source : bake->sources) EXPECT_FALSE(source.renderer->enabled()) << "the picture stands in for it";
  std::vector<uint8_t> baked = Frame();
  ShowBakeSources(*bake, true);
  std::vector<uint8_t> live = Frame();
  // The opening view, with the hall's lamps shining on the wall, one of them flickering.
  Difference d = Compare(baked, live);
  EXPECT_EQ(d.pixels, 0) << "pixels of the opening view that differ, by up to " << d.most << " of 255";
}

TEST_F(BakedBackgroundTest, TheCommittedPictureIsTheBakeOfTheHallAsItIsBuiltNow) {
  auto fresh = RenderBakeSources(*bake, BunkerHallBake().pixelsPerUnit);
  ASSERT_TRUE(fresh.ok()) << fresh.error();
  auto file = BakedPictureFile(bake->bakedTexturePath);
  ASSERT_TRUE(file.has_value()) << bake->bakedTexturePath << " is built into the game";
  auto committed = engine::Texture2D::Decode(*file);
  ASSERT_TRUE(committed.ok()) << committed.error();
  // The sizes must match before Compare runs, because it sees flat runs of bytes: a 4x2 and a 2x4
  // picture have the same length and would be compared at the wrong places.
  ASSERT_EQ((*committed)->width(), (*fresh)->width());
  ASSERT_EQ((*committed)->height(), (*fresh)->height());
  Difference d = Compare((*committed)->ToRgbaTopDown(), (*fresh)->ToRgbaTopDown());
  EXPECT_EQ(d.pixels, 0) << "the committed picture is stale: run build/brellow-bake and commit it";
}

}  // namespace
}  // namespace content
