/*
 * Compresses a small texture into icon bytes and loads them again, checking the stream header, the
 * width and one coloured pixel.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/Utility.h"
#include "game/scene/ContraptionManager.h"

using namespace engine;

namespace game {
namespace {

TEST(ContraptionManager, IconIsAZlibStreamThatReadsBack) {
  TestEngine engine;
  auto texture = Texture2D::Create(3, 2).value();
  texture->SetPixel(2, 1, Color(1, 0, 0, 1));
  auto bytes = ContraptionManager::CompressTexture(*texture);
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 6u);
  EXPECT_EQ((*bytes)[0], 0x78) << "zlib header";
  // The first two bytes, read as one big-endian number, must be a multiple of 31; for example
  // 0x789c is 30876, or 31 * 996.
  EXPECT_EQ((((*bytes)[0] << 8) | (*bytes)[1]) % 31, 0);

  auto back = Utility::LoadCompressedTexture(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->width(), 3);
  EXPECT_EQ((*back)->GetPixel(2, 1), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace game
