/*
 * Saves small rendered photos through a replaceable platform gallery and inspects the files and
 * answers that come out. Save is a coroutine: it turns the GPU picture into an encoded file in a
 * share cache, then offers it to the gallery and reports one result through a callback. A host
 * behaviour runs it while the test steps frames. Names, watermark and the documents folder are
 * plain functions and are called directly.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "PhotoModeGpuFixture.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DesktopGallery.h"
#include "engine/platform/FakeGallery.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "game/photo/PhotoModeGallery.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using Result = PhotoModeGallery::SaveResult;

// Runs the save routine on a bare behaviour and steps frames until it answers.
class RoutineHost : public engine::Behaviour {};

class PhotoModeGalleryTest : public PhotoModeGpuFixture {
 protected:
  void SetUp() override {
    PhotoModeGpuFixture::SetUp();
    // Skipping in the base SetUp returns from that function alone, so without this check the rest
    // would run on a machine where the fixture gave up.
    if (IsSkipped()) return;
    auto fake = std::make_unique<engine::FakeGallery>();
    // Ownership passes to Platform in the next line. This pointer is for looking inside the fake
    // and is good only while Platform keeps that gallery.
    gallery = fake.get();
    engine::Platform::SetGallery(std::move(fake));
    host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
  }
  void TearDown() override { engine::Platform::Reset(); }
  // The answer is empty if the routine has not called back within 20 frames, so a stuck save fails
  // the caller's check instead of looping forever.
  std::optional<Result> Run(PhotoModeGallery::SaveRequest request) {
    std::optional<Result> result;
    host->StartCoroutine(PhotoModeGallery::Save(std::move(request), [&result](Result r) { result = r; }));
    for (int i = 0; i < 20 && !result; ++i) engine.StepFrame();
    return result;
  }
  // A photo whose left half is red and right half blue.
  static std::shared_ptr<engine::RenderTexture> Photo(int w, int h) {
    auto photo = std::make_shared<engine::RenderTexture>(w, h, 0, engine::RenderTextureFormat::ARGBHalf);
    auto cpu = engine::Texture2D::Create(w, h).value();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) cpu->SetPixel(x, y, x < w / 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    // SetPixel changes the copy in main memory. Apply uploads it, and without that the blit would
    // not see the two colours.
    cpu->Apply();
    engine::RenderPipeline::Blit(*cpu, photo.get());
    return photo;
  }
  static engine::PixelImage Decode(const std::string& path) {
    auto bytes = engine::Files::ReadBytes(path).value();
    return engine::Png::Decode(bytes).value();
  }

  engine::FakeGallery* gallery = nullptr;
  RoutineHost* host = nullptr;
};

TEST_F(PhotoModeGalleryTest, APhotoIsEnlargedByWholePixelsWithHardEdges) {
  PhotoModeGallery::SaveRequest request;
  request.Source = Photo(48, 27);
  request.UpscaleFactor = 4;
  auto result = Run(request);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->Success) << result->Error;
  engine::PixelImage image = Decode(result->SharePath);
  EXPECT_EQ(image.width, 192);
  EXPECT_EQ(image.height, 108);
  // The image is packed row by row with four bytes per pixel. Index 0 is red and index 2 is blue.
  auto at = [&](int x, int y) { return &image.rgba[static_cast<size_t>(y * image.width + x) * 4]; };
  // The colours meet at x = 24 in the source and at 24 * 4 = 96 in the file. Smooth scaling would
  // mix them around that column.
  EXPECT_EQ(at(95, 50)[0], 255) << "the last red column";
  EXPECT_EQ(at(96, 50)[2], 255) << "the first blue one, no blend between";
  EXPECT_EQ(at(96, 50)[0], 0);
}

TEST_F(PhotoModeGalleryTest, FileNamesQualityAndTheShareCacheKeepOnlyTheNewest) {
  EXPECT_EQ(PhotoModeGallery::BuildFileName("  ", false).rfind("photo-", 0), 0u);
  std::string named = PhotoModeGallery::BuildFileName(" brellow ", true);
  EXPECT_EQ(named.rfind("brellow-", 0), 0u);
  // The time in the name differs from run to run, so its length is compared and not its text.
  EXPECT_EQ(named.size(), std::string("brellow-yyyyMMdd-HHmmss.jpg").size());
  EXPECT_EQ(PhotoModeGallery::ClampJpgQuality(30), 60);
  EXPECT_EQ(PhotoModeGallery::ClampJpgQuality(120), 100);

  PhotoModeGallery::SaveRequest request;
  request.Source = Photo(8, 8);
  request.FileNamePrefix = "first";
  ASSERT_TRUE(Run(request)->Success);
  request.FileNamePrefix = "second";
  request.Jpg = true;
  auto second = Run(request);
  ASSERT_TRUE(second->Success);
  auto files = engine::Files::List(PhotoModeGallery::ShareCacheDirectory()).value();
  // Two photos were saved but one file is left, so a save clears the earlier ones from the cache
  // and shared photos don't pile up.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename().string().rfind("second-", 0), 0u);
  EXPECT_EQ(gallery->saved.back().album, "Photos") << "a blank album name";
}

TEST_F(PhotoModeGalleryTest, PermissionAnswersAndAMissingSourceAreFailuresWithTheirText) {
  // An empty request has no picture to read, so it fails with its own message even though the
  // gallery would accept it.
  EXPECT_EQ(Run({})->Error, "No source texture.");
  PhotoModeGallery::SaveRequest request;
  request.Source = Photo(8, 8);
  gallery->permission = engine::GalleryPermission::NotYetAsked;
  auto ask = Run(request);
  EXPECT_FALSE(ask->Success);
  EXPECT_EQ(ask->Error, "Storage permission was not granted yet - tap save again.");
  // The share file is written before the gallery's answer counts, so the photo can still be
  // shared. Path stays empty because the gallery did not take it.
  EXPECT_TRUE(engine::Files::IsFile(ask->SharePath)) << "the file was written all the same";
  EXPECT_TRUE(ask->Path.empty());
  gallery->permission = engine::GalleryPermission::Denied;
  EXPECT_EQ(Run(request)->Error, "Storage permission denied.");
}

// The gallery allows the save but cannot write it: a file stands where the album's folder
// would go, which refuses the write even to a privileged user.
TEST_F(PhotoModeGalleryTest, AGalleryThatCannotWriteThePhotoIsAFailure) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  fs::path pictures = fs::temp_directory_path() / ("photo-pictures-" + std::to_string(::getpid()));
  fs::create_directories(pictures);
  ASSERT_TRUE(engine::Files::WriteText((pictures / "Trip").string(), "not a folder"));
  // This replaces the fake from SetUp, so the gallery member must not be used in the rest of this
  // test.
  engine::Platform::SetGallery(std::make_unique<engine::DesktopGallery>(pictures.string()));
  PhotoModeGallery::SaveRequest request;
  request.Source = Photo(8, 8);
  request.Album = "Trip";
  auto result = Run(request);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->Success);
  // The wording may depend on the system, so it is enough that some reason is given.
  EXPECT_FALSE(result->Error.empty());
  EXPECT_TRUE(result->Path.empty());
  fs::remove_all(pictures);
}

TEST_F(PhotoModeGalleryTest, TheWatermarkSitsInTheBottomRightCornerUnlessNearlyTransparent) {
  auto mark = engine::Texture2D::Create(2, 2).value();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) mark->SetPixel(x, y, Color::white());
  PhotoModeGallery::SaveRequest request;
  request.Watermark = mark;
  // On a 100 pixel image the mark is 25 pixels high with a margin of 10. It ends at 100 - 10 = 90
  // and starts at 90 - 25 = 65, the same on both axes.
  request.WatermarkRelativeHeight = 0.25f;
  request.WatermarkMarginFraction = 0.1f;
  // The image starts with zeros everywhere, so any other value must come from the watermark.
  engine::PixelImage image{100, 100, std::vector<uint8_t>(100 * 100 * 4, 0)};
  // Such a low opacity skips the mark altogether, and the pixel that is later 255 stays exactly 0.
  request.WatermarkOpacity = 0.01f;
  PhotoModeGallery::CompositeWatermark(image, request);
  EXPECT_EQ(image.rgba[(85 * 100 + 85) * 4], 0);
  request.WatermarkOpacity = 1;
  PhotoModeGallery::CompositeWatermark(image, request);
  EXPECT_EQ(image.rgba[(85 * 100 + 85) * 4], 255) << "inside the corner rectangle 65..90";
  EXPECT_EQ(image.rgba[(95 * 100 + 95) * 4], 0) << "the margin stays clear";
  EXPECT_EQ(image.rgba[(50 * 100 + 50) * 4], 0);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Needs no rendering, so it runs without the GPU fixture and is not skipped with it.
TEST(PhotoModeGalleryFolderTest, AlbumNamesBecomeFolderNamesAndPhotosLandInTheDocuments) {
  EXPECT_EQ(PhotoModeGallery::SanitizeFolderName("  "), "Photos");
  // Outer spaces are trimmed, and the colon, slash and question mark become underscores. A slash
  // left in place would create a nested folder.
  EXPECT_EQ(PhotoModeGallery::SanitizeFolderName(" My:Trip/2026? "), "My_Trip_2026_");

  // A temporary home keeps the test out of the real user's documents.
  fs::path home = fs::temp_directory_path() / ("photo-home-" + std::to_string(::getpid()));
  fs::create_directories(home / "Documents");
  const char* oldHome = std::getenv("HOME");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  std::string kept = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  auto result = PhotoModeGallery::SaveToUserDocuments({1, 2, 3}, "shot.png", "Bre*llow");
  // The old home returns straight after the call, so the checks below and later tests don't run
  // with the temporary one.
  if (oldHome) ::setenv("HOME", kept.c_str(), 1);
  EXPECT_TRUE(result.Success) << result.Error;
  // Documents existed beforehand but the album folder did not, so the save has to create it, under
  // its cleaned name.
  EXPECT_EQ(fs::path(result.Path), home / "Documents" / "Bre_llow" / "shot.png");
  EXPECT_EQ(engine::Files::ReadBytes(result.Path).value().size(), 3u);
  fs::remove_all(home);
}

}  // namespace
}  // namespace game::testing
