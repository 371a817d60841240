/*
 * Follows a map from memory to disk and back: the JSON that SaveMapData writes, the rounding of
 * stored numbers, and pictures that are shared through a table instead of repeated in the
 * elements. A picture first goes through TextureCacheManager, then StorePicture gives the element
 * an index, Build produces the table, and ReadElementPicture turns the index back into a texture.
 * The last tests choose the menu thumbnail and let a cell share and delete its map file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/editors/MapElementCell.h"
#include "game/editors/MapSaving.h"
#include "game/editors/TextureCacheManager.h"

using namespace engine;

namespace game {
namespace {

// Fills the whole square with one colour. Two calls with the same arguments give separate texture
// objects with equal pixels, which is what the sharing tests depend on.
std::shared_ptr<Texture2D> Picture(Color color, int side = 4) {
  auto texture = *Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
  return texture;
}

class MapFileTest : public ::testing::Test {
 protected:
  // Declared before cache because members are initialised in this order, so the engine exists when
  // the cache's object is created.
  TestEngine engine;
  TextureCacheManager* cache = GameObject::Create("Cache")->AddComponent<TextureCacheManager>();
};

TEST_F(MapFileTest, WritesTheRecordInDeclarationOrderUnderItsName) {
  MapData map;
  map.name = "";
  map.elements.push_back({});
  auto written = MapSaving::SaveMapData(map);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(std::filesystem::path(*written), std::filesystem::path(MapSaving::path()) / "Untitled.bmap");
  std::string text = *Files::ReadText(*written);
  // rfind with position 0 can only match at the very start, so a result of 0 means the text begins
  // with this prefix and the fields come in this order.
  EXPECT_EQ(text.rfind("{\"name\":\"Untitled\",\"version\":\"\",\"thumbnail\":[],\"thumbnailBase64\":\"\",\"textures\":[],"
                       "\"cameraPosition\":{\"x\":0",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\"elements\":[{\"type\":0,\"textureId\":-1,\"texture\":{\"bytes\":[],"), std::string::npos);
  EXPECT_NE(text.find("\"props\":[],\"contraptionData\":{"), std::string::npos);

  // The empty name above was also written to Untitled.bmap, so a map really called Untitled lands
  // on the same path and the folder still lists one file.
  map.name = "Untitled";
  map.maxZoom = 80;
  ASSERT_TRUE(MapSaving::SaveMapData(map));
  auto again = MapSaving::ReadMap(*Files::ReadText(*written));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->maxZoom, 80) << "a second save under the name replaces the file";
  EXPECT_EQ(*Files::List(MapSaving::path()), std::vector<std::string>{*written});
}

TEST_F(MapFileTest, RoundsStoredValuesToEven) {
  // Ties go to the even neighbour: 22.5 becomes 22 but 23.5 becomes 24. Alpha does the same at two
  // decimals, so 0.125 becomes 0.12 and 0.135 becomes 0.14.
  struct Case {
    float in;
    int pixelsPerUnit;
    float alpha;
  } cases[] = {{22.5f, 22, 22.5f}, {23.5f, 24, 23.5f}, {0.125f, 0, 0.12f}, {0.135f, 0, 0.14f}, {1.0f, 1, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapSaving::RoundPixelsPerUnit(c.in), c.pixelsPerUnit) << c.in;
    EXPECT_FLOAT_EQ(MapSaving::RoundAlpha(c.in), c.alpha) << c.in;
  }
}

TEST_F(MapFileTest, TextureCacheSharesEqualPictures) {
  LogCapture log;
  auto red = Picture({1, 0, 0, 1});
  auto sameRed = Picture({1, 0, 0, 1});
  EXPECT_EQ(cache->GetOrAdd(red), red);
  EXPECT_EQ(cache->GetOrAdd(sameRed), red) << "the first texture entered stands for both";
  EXPECT_EQ(cache->Count(), 1);
  // The id is the hash of the PNG bytes, not of the object. sameRed was answered with red and did
  // not become an entry itself, so its id is empty.
  EXPECT_EQ(cache->GetId(red.get()), TextureCacheManager::GetHash(*red->EncodeToPNG()));
  EXPECT_EQ(cache->GetId(red.get()).size(), 32u);
  EXPECT_EQ(cache->GetId(sameRed.get()), "");
  EXPECT_TRUE(log.Contains("[TextureCache] Reused texture: " + cache->GetId(red.get())));
  EXPECT_EQ(cache->GetOrAdd(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tried to cache a null texture."));

  // The Ref shows whether the component still exists. After one frame the second manager is gone
  // and Instance still points at the first.
  Ref<TextureCacheManager> second = GameObject::Create("Second")->AddComponent<TextureCacheManager>();
  engine.StepFrame();
  EXPECT_EQ(TextureCacheManager::Instance, cache);
  EXPECT_FALSE(second);
}

TEST_F(MapFileTest, PictureTableHoldsEachDistinctPictureOnce) {
  auto red = cache->GetOrAdd(Picture({1, 0, 0, 1}));
  auto redAgain = cache->GetOrAdd(Picture({1, 0, 0, 1}));
  auto blue = cache->GetOrAdd(Picture({0, 0, 1, 0.5f}));
  auto inlinePicture = Picture({0, 1, 0, 1});  // from an older map, never cached

  MapTextureTable table;
  // The five elements cover two equal cached pictures, a different one, no picture at all, and one
  // that was not put through the cache.
  std::vector<MapElementData> elements(5);
  const Texture2D* pictures[] = {red.get(), redAgain.get(), blue.get(), nullptr, inlinePicture.get()};
  for (size_t i = 0; i < elements.size(); ++i) ASSERT_TRUE(table.StorePicture(elements[i], pictures[i], cache));

  EXPECT_EQ(elements[0].textureId, 0);
  EXPECT_EQ(elements[1].textureId, 0);
  EXPECT_EQ(elements[2].textureId, 1);
  EXPECT_EQ(elements[3].textureId, -1);
  EXPECT_TRUE(elements[3].texture.bytes.empty());
  // The uncached picture keeps its bytes in the element and still has id 0, the same number as the
  // red entry. Its own bytes therefore have to win over the index when it is read; otherwise
  // element 4 would come back red.
  EXPECT_EQ(elements[4].textureId, 0);
  EXPECT_FALSE(elements[4].texture.bytes.empty());
  for (int i : {0, 1, 2}) EXPECT_TRUE(elements[i].texture.bytes.empty());

  MapData map;
  auto built = table.Build(*cache);
  ASSERT_TRUE(built) << built.error();
  map.textures = *built;
  // Only red and blue are in the table; the inline picture adds no entry.
  ASSERT_EQ(map.textures.size(), 2u);
  // Every element reads back its own picture, the inline one included.
  Color expected[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 0.5f}, {}, {0, 1, 0, 1}};
  for (size_t i = 0; i < elements.size(); ++i) {
    auto picture = MapSaving::ReadElementPicture(map, elements[i]);
    ASSERT_TRUE(picture) << i << ": " << picture.error();
    if (i == 3) {
      EXPECT_EQ(*picture, nullptr) << "the kind's own sprite";
      continue;
    }
    ASSERT_NE(*picture, nullptr) << i;
    // The tolerance allows for channels stored in 8 bits: an alpha of 0.5 can only come back as
    // 127/255 or 128/255, about 0.498 or 0.502.
    Color got = (*picture)->GetPixel(1, 1);
    EXPECT_NEAR(got.r, expected[i].r, 0.02f) << i;
    EXPECT_NEAR(got.b, expected[i].b, 0.02f) << i;
    EXPECT_NEAR(got.a, expected[i].a, 0.02f) << i;
  }
}

TEST_F(MapFileTest, AnIndexBeyondTheTableIsAnError) {
  MapData map;
  map.textures = {{Base64::Encode(*Picture({1, 1, 1, 1})->EncodeToPNG())}};
  MapElementData element;
  // With one entry the only valid index is 0, so 1 is the first that lies outside. The same index
  // stops being an error once the table is empty: the read then succeeds and holds null.
  element.textureId = 1;
  EXPECT_FALSE(MapSaving::ReadElementPicture(map, element));
  map.textures.clear();
  auto own = MapSaving::ReadElementPicture(map, element);
  ASSERT_TRUE(own) << "without a table the kind's own sprite is used";
  EXPECT_EQ(*own, nullptr);
}

TEST_F(MapFileTest, MenuThumbnailPrefersBase64OverLegacyBytes) {
  MapData map;
  EXPECT_EQ(MapSaving::ReadMenuThumbnail(map), nullptr);
  // The two sources get different sizes, 2 and 3 pixels, so the width alone tells which one was
  // read.
  map.thumbnail = *Picture({1, 0, 0, 1}, 2)->EncodeToPNG();
  ASSERT_NE(MapSaving::ReadMenuThumbnail(map), nullptr);
  EXPECT_EQ(MapSaving::ReadMenuThumbnail(map)->width(), 2);
  map.thumbnailBase64 = Base64::Encode(*Picture({1, 0, 0, 1}, 3)->EncodeToPNG());
  EXPECT_EQ(MapSaving::ReadMenuThumbnail(map)->width(), 3);
}

TEST_F(MapFileTest, CellSharesAndDeletesItsFile) {
  // The unique_ptr hands ownership to Platform. This raw pointer is just for looking at the
  // requests and must not be used once Platform lets go of the sheet.
  auto* sheet = new FakeShareSheet();
  Platform::SetShareSheet(std::unique_ptr<IShareSheet>(sheet));
  MapData map;
  // The name contains a step to the parent folder. The second shared file must still sit directly
  // in the temporary cache folder, while the text sent along keeps the name unchanged.
  map.name = "../Hill";
  map.thumbnailBase64 = Base64::Encode(*Picture({1, 0, 0, 1})->EncodeToPNG());
  auto file = MapSaving::SaveMapData(map);
  ASSERT_TRUE(file);
  auto* cell = GameObject::Create("Cell")->AddComponent<MapElementCell>();
  cell->path = *file;
  cell->mapData = map;

  cell->ShareMap();
  ASSERT_EQ(sheet->requests.size(), 1u);
  const ShareRequest& request = sheet->requests[0];
  ASSERT_EQ(request.files.size(), 2u);
  EXPECT_EQ(request.files[0], *file);
  EXPECT_EQ(std::filesystem::path(request.files[1]).parent_path(), std::filesystem::path(Paths::temporaryCachePath()));
  EXPECT_TRUE(Files::Exists(request.files[1]));
  EXPECT_EQ(request.text, "../Hill");
  sheet->Close(false);
  EXPECT_FALSE(Files::Exists(request.files[1])) << "the copy goes whatever the sheet answered";

  // A Ref turns false once the object is destroyed, which a raw pointer could not show. The frame
  // is stepped before the check so the cell has time to go.
  Ref<MapElementCell> held = cell;
  cell->DeleteMap();
  engine.StepFrame();
  EXPECT_FALSE(held);
  EXPECT_FALSE(Files::Exists(*file));
  Platform::Reset();
}

}  // namespace
}  // namespace game
