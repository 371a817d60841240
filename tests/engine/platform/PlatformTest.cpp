/*
 * Exercises the platform services on the desktop: opening addresses, picking files, the gallery,
 * sharing, advertising, opened files and device information. Services are reached either directly
 * or through Platform, where a test can put in a fake that records requests and answers on demand.
 * Several results are delivered by callback from the frame loop, so a test has to step a frame
 * before it reads them. Platform and OpenedFiles keep state between tests, which the fixture
 * resets after each one.
 */
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/platform/DesktopFilePicker.h"
#include "engine/platform/DesktopGallery.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FakeFilePicker.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/OpenedFiles.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
class PlatformTest : public ::testing::Test {
 protected:
  TestEngine runtime;
  std::filesystem::path folder = runtime.dataFolder();
  void TearDown() override {
    Platform::Reset();
    OpenedFiles::Reset();
  }
};
}  // namespace

TEST_F(PlatformTest, OnlyHttpAddressesOpen) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme is matched without regard to case and something must follow it; a space or a line
  // break anywhere in the address refuses it, as does anything placed before the scheme.
  for (auto c : {Case{"https://example.com/page?a=1", true}, Case{"HTTP://EXAMPLE.COM", true}, Case{"http://", false},
                 Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"ftp://host/x", false},
                 Case{"https://host/a b", false}, Case{"https://host/\n--flag", false}, Case{"-https://x", false},
                 Case{"", false}})
    EXPECT_EQ(IUrlOpener::IsAllowed(c.url), c.allowed) << c.url;
  EXPECT_FALSE(DesktopUrlOpener().Open("file:///etc/passwd"));
  auto fake = std::make_unique<FakeUrlOpener>();
  // Platform takes ownership of the fake, so a plain pointer is kept to read its record; it is
  // valid until the opener is replaced or reset.
  auto* opener = fake.get();
  Platform::SetUrlOpener(std::move(fake));
  EXPECT_TRUE(Platform::UrlOpener().Open("https://example.com"));
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com"});
}

TEST_F(PlatformTest, PickerTypeFilters) {
  struct Case {
    std::vector<std::string> types;
    const char* path;
    bool accepted;
  };
  for (const auto& c : std::vector<Case>{{{"image/*"}, "/a/b.PNG", true},
                                         {{"image/*"}, "/a/b.bsave", false},
                                         {{"audio/*"}, "song.mp3", true},
                                         {{".bsave"}, "car.bsave", true},
                                         {{"*.bmod"}, "gun.bmod", true},
                                         {{".bsave"}, "car.bsave.txt", false},
                                         {{"*/*"}, "anything", true},
                                         {{}, "anything", true}})
    EXPECT_EQ(FilePickRequest{.types = c.types}.Accepts(c.path), c.accepted) << c.path;
}

TEST_F(PlatformTest, DesktopPickerGoesThroughTheChooserAndIsBusyMeanwhile) {
  DesktopFilePicker picker;
  IFilePicker::Done answer;
  // Holding on to the callback instead of calling it keeps the pick open, so the busy state can be
  // looked at.
  picker.SetChooser([&](const FilePickRequest&, IFilePicker::Done done) { answer = std::move(done); });
  std::vector<std::string> got = {"untouched"};
  ASSERT_TRUE(picker.Pick({.multiple = true, .types = {".bsave"}}, [&](std::vector<std::string> p) { got = p; }));
  EXPECT_TRUE(picker.isBusy());
  EXPECT_FALSE(picker.Pick({}, [](std::vector<std::string>) { FAIL() << "a busy picker takes no second pick"; }));
  answer({"a.bsave", "notes.txt", "b.bsave"});
  EXPECT_FALSE(picker.isBusy());
  // The answer is filtered by the requested types even though the chooser returned it, so
  // notes.txt is dropped and the order of the rest is kept.
  EXPECT_EQ(got, (std::vector<std::string>{"a.bsave", "b.bsave"}));
}

TEST_F(PlatformTest, GallerySavesIntoAnAlbumFolderAndPicksThroughThePicker) {
  Files::WriteText(folder / "photo.png", "png bytes");
  DesktopGallery gallery((folder / "Pictures").string());
  GallerySaveResult result;
  // The album name tries to climb out of the Pictures folder; only its last part, Escape, is used
  // as the folder name.
  gallery.SaveToAlbum((folder / "photo.png").string(), "../../Escape", "shot 1.png", [&](GallerySaveResult r) { result = r; });
  EXPECT_TRUE(result.savedPath.empty()) << "delivered on the main thread in the frame loop";
  runtime.StepFrame();
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.permission, GalleryPermission::Granted);
  // The saved path comes back resolved, so the expected one is built from the canonical folder in
  // case the data folder is reached through a link.
  EXPECT_EQ(result.savedPath, (std::filesystem::canonical(folder) / "Pictures" / "Escape" / "shot 1.png").string());
  EXPECT_EQ(*Files::ReadText(result.savedPath), "png bytes");

  auto fake = std::make_unique<FakeFilePicker>();
  auto* picker = fake.get();
  Platform::SetFilePicker(std::move(fake));
  std::string picked = "none";
  gallery.PickImage("Select an image", [&](std::string path) { picked = path; });
  EXPECT_TRUE(gallery.isPickerBusy());
  ASSERT_EQ(picker->requests.size(), 1u);
  EXPECT_EQ(picker->requests[0].types, std::vector<std::string>{"image/*"});
  // The fake answers on the spot, so no frame is needed before the path is read.
  picker->Answer({"/home/p/cat.jpg"});
  EXPECT_EQ(picked, "/home/p/cat.jpg");
}

TEST_F(PlatformTest, DesktopShareCopiesIntoTheSharedFolder) {
  // The Shared folder is made under the persistent data path, so that path is pointed at the
  // test's own folder first.
  Paths::SetPersistentDataPath(folder);
  Files::WriteText(folder / "map.bmap", "{}");
  bool completed = false;
  std::string detail;
  DesktopShareSheet().Share({{(folder / "map.bmap").string()}, "My map", "Look at this"}, [&](bool ok, const std::string& d) {
    completed = ok;
    detail = d;
  });
  runtime.StepFrame();
  EXPECT_TRUE(completed) << detail;
  EXPECT_EQ(*Files::ReadText(folder / "Shared" / "map.bmap"), "{}");
  // The text has no file of its own, so it is written to one named after the title.
  EXPECT_EQ(*Files::ReadText(folder / "Shared" / "My map.txt"), "Look at this");

  DesktopShareSheet().Share({{(folder / "missing.png").string()}, "", ""}, [&](bool ok, const std::string& d) {
    completed = ok;
    detail = d;
  });
  runtime.StepFrame();
  // The first share left this true, so false shows that the second callback ran and reported the
  // failure.
  EXPECT_FALSE(completed);
  EXPECT_NE(detail.find("missing.png"), std::string::npos);
}

TEST_F(PlatformTest, AdvertisingStandInCallbacksAndCooldown) {
  LocalAdvertising ads;
  ads.cooldownSeconds = 30;
  std::vector<std::string> events;
  AdCallbacks callbacks{[&] { events.push_back("shown"); }, [&] { events.push_back("reward"); },
                        [&] { events.push_back("closed"); }, [&](const std::string& e) { events.push_back("failed"); }};
  EXPECT_FALSE(ads.IsReady(AdKind::Rewarded));
  ads.Load(AdKind::Rewarded, nullptr);
  EXPECT_TRUE(ads.IsReady(AdKind::Rewarded));
  ads.Show(AdKind::Rewarded, callbacks);
  runtime.StepFrame();
  // The order matters: the reward comes after the ad is shown and before it closes.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "reward", "closed"}));

  ads.Load(AdKind::Rewarded, nullptr);
  // An ad may be loaded during the cooldown, but it does not count as ready until the 30 s since
  // the last one have passed.
  EXPECT_FALSE(ads.IsReady(AdKind::Rewarded)) << "cooling down";
  events.clear();
  ads.Show(AdKind::Rewarded, callbacks);
  runtime.StepFrame();
  // A show that is refused reports only the failure, with no shown, reward or closed around it.
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  runtime.StepSeconds(30);
  // No further Load is made: the one asked for during the cooldown becomes usable once the time is
  // up.
  EXPECT_TRUE(ads.IsReady(AdKind::Rewarded));

  ads.failLoads = true;
  // Starts as true so that false can only have come from the callback.
  bool loaded = true;
  ads.Load(AdKind::Interstitial, [&](bool ok, const std::string&) { loaded = ok; });
  runtime.StepFrame();
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(ads.IsReady(AdKind::Interstitial));
}

TEST_F(PlatformTest, OpenedFilesWaitForASubscriber) {
  OpenedFiles::Push("/tmp/a.bmod");
  OpenedFiles::Push("/tmp/b.bsave");
  std::vector<std::string> got;
  // Subscribing hands over the two paths already waiting, in the order they came; the third then
  // goes straight to the subscriber.
  uint64_t id = OpenedFiles::Subscribe([&](const std::string& p) { got.push_back(p); });
  OpenedFiles::Push("/tmp/c.bmap");
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/a.bmod", "/tmp/b.bsave", "/tmp/c.bmap"}));
  OpenedFiles::Unsubscribe(id);
  OpenedFiles::Push("/tmp/d.bmap");
  // With nobody subscribed, paths are held again. Only the new one is pending, so those already
  // delivered were taken off the list.
  EXPECT_EQ(OpenedFiles::pending(), std::vector<std::string>{"/tmp/d.bmap"});
}

TEST_F(PlatformTest, DeviceInfoOnTheDesktop) {
  IDeviceInfo& info = Platform::DeviceInfo();
  EXPECT_GT(info.systemMemorySize(), 0);
  EXPECT_GE(info.processorCount(), 1);
  EXPECT_EQ(info.platform(), "Linux");
  EXPECT_FALSE(info.operatingSystem().empty());
  EXPECT_FALSE(info.deviceModel().empty());
  info.SetGraphicsDevice("llvmpipe", 256);
  // Asked for again through Platform to show that the values are kept in the shared object.
  EXPECT_EQ(Platform::DeviceInfo().graphicsDeviceName(), "llvmpipe");
  EXPECT_EQ(Platform::DeviceInfo().graphicsMemorySize(), 256);
}
