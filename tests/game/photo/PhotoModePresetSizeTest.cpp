#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/testing/TestEngine.h"
#include "game/core/FileLimits.h"
#include "game/photo/PhotoModePresetRepository.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// A preset is a few hundred bytes; one of 100 MB is refused from its size, before any of
// it is read or parsed, and stays where it was for the next save to replace.
TEST(PhotoModePresetSize, APresetPastItsCapIsRefusedBeforeItIsReadAndLeftInPlace) {
  engine::TestEngine engine;
  fs::path path = engine.dataFolder() / "photo-mode-preset.json";
  struct Case {
    uint64_t bytes;
    bool refusedBySize;
  };
  for (Case c : {Case{100u << 20, true}, Case{FileLimits::kPresetBytes + 1, true}, Case{FileLimits::kPresetBytes, false}}) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(engine::Files::WriteText(path, "{}"));
    fs::resize_file(path, c.bytes);
    engine::LogCapture log;
    std::optional<PhotoModePresetData> data;
    bool loaded = PhotoModePresetRepository::TryLoad(path.string(), data);
    if (c.refusedBySize) EXPECT_FALSE(loaded || data.has_value());
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "[PhotoMode] Could not load saved preset: "), c.refusedBySize);
    EXPECT_EQ(log.Contains("is larger than the limit of"), c.refusedBySize);
    EXPECT_EQ(fs::file_size(path), c.bytes);
  }
}

}  // namespace
}  // namespace game::testing
