/*
 * Checks how a photo mode preset turns into JSON and back, how the repository saves and loads it,
 * and how stored values are brought into range for a configuration. Loading reports through an
 * optional, which stays empty when there is nothing usable. A preset with values out of range
 * still loads, so Sanitize comes as a separate step after it. Each test gets its own engine, whose
 * data folder holds the files, and a log capture that is already listening when the test body
 * starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/testing/TestEngine.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModePresetRepository.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

class PhotoModePresetTest : public ::testing::Test {
 protected:
  std::string PathIn(const std::string& name) const { return (engine.dataFolder() / name).string(); }
  // The result of TryLoad is dropped because the optional tells the same: it starts empty and
  // comes back empty when the text is refused.
  std::optional<PhotoModePresetData> LoadText(const std::string& text) {
    std::string path = PathIn("preset.json");
    engine::Files::WriteText(path, text);
    std::optional<PhotoModePresetData> data;
    PhotoModePresetRepository::TryLoad(path, data);
    return data;
  }

  engine::TestEngine engine;
  engine::LogCapture log;
};

TEST_F(PhotoModePresetTest, TheFileIsIndentedJsonOfTheFieldsInOrderAndReadsBack) {
  PhotoModePresetData preset;
  preset.aperture = Aperture::F2_8;
  preset.exposure = 1.5f;
  preset.paletteIndex = 2;
  std::string json = preset.ToJson();
  // Comparing positions proves the order of the fields. An absent first key gives npos, the
  // largest value, and fails the check.
  EXPECT_LT(json.find("\"version\": 3"), json.find("\"aperture\": 28"));
  EXPECT_LT(json.find("\"aperture\""), json.find("\"sharpenAmount\""));
  EXPECT_NE(json.find('\n'), std::string::npos);
  auto back = PhotoModePresetData::FromJson(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->aperture, Aperture::F2_8);
  EXPECT_FLOAT_EQ(back->exposure, 1.5f);
  EXPECT_EQ(back->paletteIndex, 2);
  EXPECT_EQ(PhotoModePresetData::FromJson("{\"version\":3}")->shutterSpeed, ShutterSpeed::_1_250) << "missing fields keep defaults";
}

TEST_F(PhotoModePresetTest, OtherVersionsAndBrokenTextLoadAsNothingWithAWarning) {
  // A version other than 3, text that is no JSON, and valid JSON with an array at its root.
  // Clearing the log in each round keeps one text's warning from passing for the next one's.
  for (const char* text : {"{\"version\": 2}", "not json at all", "[1, 2]"}) {
    log.Clear();
    EXPECT_FALSE(LoadText(text)) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[PhotoMode] Saved preset is corrupt or unsupported; using defaults."))
        << text;
  }
  std::optional<PhotoModePresetData> data;
  log.Clear();
  EXPECT_FALSE(PhotoModePresetRepository::TryLoad(PathIn("missing.json"), data));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "a missing file is no news";
}

TEST_F(PhotoModePresetTest, SanitisingMakesAStoredPresetValidForTheConfiguration) {
  PhotoModeConfigSO config;
  config.filters.resize(2);
  // Numbers past a limit go to the nearest end: pixel scale 40 to 16, exposure 9 to 3, vignette -1
  // to 0, glow 50 to 12. Choices are replaced instead: filter 5 of a list of two becomes 0.
  auto data = LoadText(R"({"version": 3, "pixelScale": 40, "aperture": 15, "shutterSpeed": 7, "framing": 9,
                           "filterIndex": 5, "paletteIndex": 1, "exposure": 9, "vignette": -1, "glow": 50})");
  ASSERT_TRUE(data);
  data->Sanitize(&config);
  EXPECT_EQ(data->pixelScale, 16);
  EXPECT_EQ(data->aperture, Aperture::F22);
  EXPECT_EQ(data->shutterSpeed, ShutterSpeed::_1_250);
  EXPECT_EQ(data->framing, PhotoFraming::AttachedToSubject);
  EXPECT_EQ(data->filterIndex, 0);
  EXPECT_EQ(data->paletteIndex, 0);
  EXPECT_FLOAT_EQ(data->exposure, 3);
  EXPECT_FLOAT_EQ(data->vignette, 0);
  EXPECT_FLOAT_EQ(data->glow, 12);
}

TEST_F(PhotoModePresetTest, SavingCreatesThenReplacesTheFileAndLeavesNoTemporariesBehind) {
  // The test makes no "sub" folder itself, so the first save has to create it; the second save
  // finds a file to replace.
  std::string path = PathIn("sub/preset.json");
  PhotoModePresetData first, second;
  second.exposure = -2;
  ASSERT_TRUE(PhotoModePresetRepository::TrySave(path, &first));
  ASSERT_TRUE(PhotoModePresetRepository::TrySave(path, &second));
  std::optional<PhotoModePresetData> read;
  ASSERT_TRUE(PhotoModePresetRepository::TryLoad(path, read));
  EXPECT_FLOAT_EQ(read->exposure, -2);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_FALSE(fs::exists(path + ".bak"));
  EXPECT_FALSE(PhotoModePresetRepository::TrySave(path, nullptr));
}

TEST_F(PhotoModePresetTest, AFolderThatCannotBeWrittenKeepsTheOldPreset) {
  fs::path folder = engine.dataFolder() / "locked";
  fs::create_directories(folder);
  std::string path = (folder / "preset.json").string();
  PhotoModePresetData old, fresh;
  old.exposure = 1;
  fresh.exposure = 2;
  ASSERT_TRUE(PhotoModePresetRepository::TrySave(path, &old));
  // Without write permission no file can be created in the folder, yet the old preset can still be
  // read.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  bool saved = PhotoModePresetRepository::TrySave(path, &fresh);
  // Permissions come back before any check can end the test, so the folder can be removed
  // afterwards.
  fs::permissions(folder, fs::perms::owner_all);
  if (saved) GTEST_SKIP() << "this user writes into read-only folders";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[PhotoMode] Could not save preset: "));
  std::optional<PhotoModePresetData> read;
  ASSERT_TRUE(PhotoModePresetRepository::TryLoad(path, read));
  EXPECT_FLOAT_EQ(read->exposure, 1);
}

TEST_F(PhotoModePresetTest, AFolderThatCannotBeMadeGivesTheWarningAndFalse) {
  // A plain file stands where the folder would have to be, which fails for every user, so no skip
  // is needed here.
  engine::Files::WriteText((engine.dataFolder() / "file").string(), "x");
  PhotoModePresetData preset;
  EXPECT_FALSE(PhotoModePresetRepository::TrySave((engine.dataFolder() / "file" / "preset.json").string(), &preset));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[PhotoMode] Could not save preset: "));
}

}  // namespace
}  // namespace game::testing
