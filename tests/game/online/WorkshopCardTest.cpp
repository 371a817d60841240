/*
 * Tests a single card: its texts, its cover request, the shared limit on decoding and the cover
 * cache on disk. Cards are built inactive, and activating one starts its cover load, so a test can
 * prepare cache files and several cards before anything runs. A load looks in the cache first,
 * then asks the server, and ends with isCoverLoaded set even when there is no picture to show. The
 * cache folder and the flag that says it was pruned are shared by all cards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace game::testing {
namespace {

// Encodes a small real texture so that decoding can succeed; the string serves as a byte container
// and may hold zero bytes.
std::string Png() {
  auto bytes = *(*Texture2D::Create(4, 3))->EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

class WorkshopCardTest : public WorkshopFixture {
 protected:
  // A card like the window's template makes, hidden until shown.
  WorkshopCard* MakeCard(const WorkshopItem& item) {
    GameObject* go = GameObject::Create("Card " + std::to_string(item.id));
    // Must come before the component is added, or the card would start while its fields are still
    // unset.
    go->SetActive(false);
    auto* card = go->AddComponent<WorkshopCard>();
    GameObject* cover = GameObject::Create("Cover", go->transform());
    card->coverImage = cover->AddComponent<Image>();
    card->placeholder = GameObject::Create("Placeholder", go->transform());
    card->titleText = GameObject::Create("Title", go->transform())->AddComponent<Text>();
    card->authorText = GameObject::Create("Author", go->transform())->AddComponent<Text>();
    card->downloadsText = GameObject::Create("Downloads", go->transform())->AddComponent<Text>();
    card->featuredDefinition = GameObject::Create("Featured", go->transform());
    card->featuredDefinition->SetActive(false);
    card->coversEndPoint = server.url("/fetch-workshop-cover");
    card->apiKey = "k3y";
    // Runs last because it writes into the text and image objects wired above.
    card->Setup(item);
    return card;
  }
  WorkshopItem Covered(int id, const std::string& cover) {
    WorkshopItem item = Work(id);
    item.coverUrl = cover;
    return item;
  }
  // The picture is made here: engine objects belong to the main thread, not the server's.
  void ServeCovers() {
    Serve("/fetch-workshop-cover", [png = Png()](const SeenRequest& r, int) {
      // The bad picture comes with status 200 and an image type, so the request succeeds and only
      // the decoding fails.
      if (r.params.at("coverPath").find("bad") != std::string::npos) return Reply{200, "not a picture", "image/png"};
      return Reply{200, png, "image/png"};
    });
  }
  // A cached cover is named after the last part of its path: "covers/5.png" is stored as "5.png".
  std::string CacheFile(const std::string& name) { return (fs::path(WorkshopCard::cacheDir()) / name).string(); }
};

TEST_F(WorkshopCardTest, SetupWritesTheTextsAndTheFeaturedLook) {
  WorkshopItem item = Work(5);
  item.title = "Big tank";
  item.author = "Sam";
  item.downloads = 1234567;
  item.featured = true;
  WorkshopCard* card = MakeCard(item);
  card->authorColor = {1, 0.5f, 0, 1};
  // MakeCard has already run Setup with the default colour, so it runs again to pick up the new
  // one. In the markup 0.5 becomes 80, as 0.5 * 255 = 127.5 rounds up to 128.
  card->Setup(item);
  EXPECT_EQ(card->titleText->text, "Big tank");
  EXPECT_EQ(card->authorText->text, "by <color=#FF8000>Sam</color>");
  EXPECT_EQ(card->downloadsText->text, "1,234,567 <sprite name=Downloads>");
  EXPECT_TRUE(card->featuredDefinition->activeSelf());
  EXPECT_EQ(card->titleText->color, card->featuredColor);
  // Nothing has been loaded while the card is inactive, so the placeholder stands in for the
  // cover.
  EXPECT_FALSE(card->coverImage->gameObject()->activeSelf());
  EXPECT_TRUE(card->placeholder->activeSelf());
}

TEST_F(WorkshopCardTest, TwentyNewCardsShareTheDecodeBudgetOfTwoPerFrame) {
  ServeCovers();
  std::vector<WorkshopCard*> cards;
  for (int i = 0; i < 20; ++i) cards.push_back(MakeCard(Covered(i, "covers/" + std::to_string(i) + ".png")));
  for (WorkshopCard* card : cards) card->gameObject()->SetActive(true);
  int loaded = 0;
  int frames = 0;
  ASSERT_TRUE(Pump([&] {
    int now = 0;
    for (WorkshopCard* card : cards) now += card->isCoverLoaded;
    // The condition compares the count with that of the previous check, so no step may finish more
    // than two covers over all cards together.
    EXPECT_LE(now - loaded, WorkshopCard::MaxDecodesPerFrame);
    if (now > loaded) ++frames;
    loaded = now;
    return now == 20;
  }));
  // Twenty covers at two per frame need at least ten frames with progress.
  EXPECT_GE(frames, 10);
  for (WorkshopCard* card : cards) {
    EXPECT_TRUE(card->coverImage->gameObject()->activeSelf());
    EXPECT_FALSE(card->placeholder->activeSelf());
    EXPECT_TRUE(Files::IsFile(CacheFile(std::to_string(card->itemData.id) + ".png")));
  }
  auto sent = Requests("/fetch-workshop-cover");
  ASSERT_EQ(sent.size(), 20u);
  EXPECT_EQ(sent[0].params["api_key"], "k3y");
}

TEST_F(WorkshopCardTest, CachedCoversNeedNoRequestAndBrokenOnesAreFetchedAgain) {
  ServeCovers();
  Files::CreateDirectory(WorkshopCard::cacheDir());
  std::string png = Png();
  ASSERT_TRUE(Files::WriteText(CacheFile("kept.png"), png));
  ASSERT_TRUE(Files::WriteText(CacheFile("garbage.png"), "garbage"));
  // The five cards take different routes: a usable cache file, a broken one, a path without a file
  // name, an undecodable answer and an empty path.
  WorkshopCard* kept = MakeCard(Covered(1, "covers/kept.png"));
  WorkshopCard* garbage = MakeCard(Covered(2, "covers/garbage.png"));
  WorkshopCard* folder = MakeCard(Covered(3, "covers/"));
  WorkshopCard* bad = MakeCard(Covered(4, "covers/bad.png"));
  WorkshopCard* none = MakeCard(Covered(5, ""));
  // Capturing starts before the cards are activated, as that is when messages may begin.
  LogCapture log;
  for (WorkshopCard* card : {kept, garbage, folder, bad, none}) card->gameObject()->SetActive(true);
  ASSERT_TRUE(Pump([&] {
    return kept->isCoverLoaded && garbage->isCoverLoaded && folder->isCoverLoaded && bad->isCoverLoaded &&
           none->isCoverLoaded;
  }));
  std::vector<std::string> asked;
  for (const SeenRequest& r : Requests("/fetch-workshop-cover")) asked.push_back(r.params.at("coverPath"));
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "covers/kept.png"), 0);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "covers/garbage.png"), 1);
  // Without a file name there is nowhere to cache the cover, yet it is still fetched and shown.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "covers/"), 1);
  EXPECT_EQ(*Files::ReadText(CacheFile("garbage.png")), png) << "the broken cache file was replaced";
  // Neither the path without a name nor the undecodable answer leaves a file behind.
  EXPECT_EQ(*Files::List(WorkshopCard::cacheDir()), (std::vector<std::string>{CacheFile("garbage.png"), CacheFile("kept.png")}));
  EXPECT_TRUE(kept->coverSprite() && garbage->coverSprite() && folder->coverSprite());
  // No picture and no path: the placeholder stays, and the card counts as finished.
  EXPECT_FALSE(bad->coverSprite());
  EXPECT_TRUE(bad->placeholder->activeSelf());
  EXPECT_TRUE(log.Contains("Error decoding cover: covers/bad.png"));
  EXPECT_TRUE(none->placeholder->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cover path is empty."));
}

TEST_F(WorkshopCardTest, ACoverPathCannotAddQueryKeys) {
  WorkshopCard* card = MakeCard(Work(1));
  // The slash, ampersand and equals sign are escaped, so "&api_key=x" stays part of the path value
  // and the card's own key is the only one sent.
  EXPECT_EQ(card->CoverUrl("a b/c.png&api_key=x"),
            server.url("/fetch-workshop-cover") + "?coverPath=a%20b%2Fc.png%26api_key%3Dx&api_key=k3y");
  // A last part of ".." or one with characters such as ":" and "?" gives no cache path at all.
  EXPECT_FALSE(WorkshopCard::GetCacheFilePath("covers/.."));
  EXPECT_FALSE(WorkshopCard::GetCacheFilePath("covers/a:b?.png"));
}

TEST_F(WorkshopCardTest, PruningDropsOldFilesFirstThenTheOldestUntilFiftyMegabytes) {
  Files::CreateDirectory(WorkshopCard::cacheDir());
  auto now = fs::file_time_type::clock::now();
  auto make = [&](const std::string& name, uintmax_t mib, int daysOld) {
    std::string path = CacheFile(name);
    ASSERT_TRUE(Files::WriteText(path, "x"));
    // Resizing gives a one-byte file its full size without writing the data; shifting by 20 turns
    // MiB into bytes.
    fs::resize_file(path, mib << 20);
    // Set after the resize, which would otherwise refresh the time. The extra minute puts each
    // file clearly past its age in days.
    fs::last_write_time(path, now - std::chrono::hours(24 * daysOld) - std::chrono::minutes(1));
  };
  // 60 MiB of recent covers and one small old one.
  make("old.png", 1, 31);
  make("a.png", 20, 5);
  make("b.png", 20, 3);
  make("c.png", 15, 2);
  make("d.png", 5, 1);
  // The flag is static and an earlier test may have set it, in which case the lookup below would
  // prune nothing.
  WorkshopCard::isCacheCleaned = false;
  WorkshopCard::GetCacheFilePath("covers/e.png");
  // old.png goes for its age. The rest total 20 + 20 + 15 + 5 = 60 MiB, so the oldest, a.png, goes
  // too; that leaves 40 and the pruning stops.
  EXPECT_EQ(*Files::List(WorkshopCard::cacheDir()),
            (std::vector<std::string>{CacheFile("b.png"), CacheFile("c.png"), CacheFile("d.png")}));
  // Once per run: a second lookup prunes nothing.
  make("f.png", 30, 0);
  WorkshopCard::GetCacheFilePath("covers/g.png");
  EXPECT_EQ(Files::List(WorkshopCard::cacheDir())->size(), 4u);
}

}  // namespace
}  // namespace game::testing
