/*
 * Generates a small works folder that the workshop server can serve, with pictures drawn in code
 * and records filled in by hand. MakeSampleWorks creates the subfolders, builds each record, and
 * passes it to Add, which writes the file and cover and lists the work in a catalogue held in
 * memory. The catalogue is written last, once everything it refers to is on disk. The content
 * follows from loop indices and ids, without any randomness.
 */
#include "tools/workshop-server/SampleWorks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Zlib.h"
#include "engine/render/Texture2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/ModItemData.h"
#include "game/core/Utility.h"
#include "game/editors/MapData.h"
#include "tools/workshop-server/WorkshopServer.h"

namespace workshopserver {

namespace {

using game::WorkshopFile;
using game::WorkshopItem;

// The catalogue's first material prop, a wooden crate: every sample mod is built on it.
constexpr int32_t kCrateTemplateId = 101;
// The mods take ids 1 to 22 and the three other works 23 to 25. At 20 works a page that makes (25
// + 19) / 20 = 2 pages.
constexpr int kSampleMods = 22;

struct Rgb {
  uint8_t r, g, b;
};

// A picture of two bands of colour with a frame, so covers and icons tell apart at a glance.
std::vector<uint8_t> Picture(int width, int height, Rgb top, Rgb bottom) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The frame is three pixels wide on each side, and y = 0 is the top row, as FromRgbaTopDown
      // expects.
      bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
      Rgb c = frame ? Rgb{240, 240, 240} : (y < height / 2 ? top : bottom);
      // Four bytes per pixel, row by row: in a picture 32 wide, x = 1 and y = 2 start at byte (2 *
      // 32 + 1) * 4 = 260.
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
  auto texture = engine::Texture2D::FromRgbaTopDown(width, height, rgba);
  // A failed texture or encoding gives an empty vector, not an error, so callers store an empty
  // picture and carry on.
  if (!texture) return {};
  return (*texture)->EncodeToPNG().value_or(std::vector<uint8_t>{});
}

// The eight colours repeat, so 25 gives the same one as 1. The index must not be negative, since
// the remainder would then be negative too.
Rgb Hue(int i) {
  static const Rgb kHues[] = {{214, 90, 60}, {66, 135, 245}, {80, 170, 90}, {230, 180, 40},
                              {150, 90, 200}, {40, 170, 170}, {200, 80, 140}, {120, 120, 130}};
  return kHues[i % 8];
}

game::ModItemData Crate(const std::string& name, int i) {
  game::ModItemData mod;
  mod.name = name;
  mod.description = "A crate painted for the workshop samples.";
  mod.version = game::Utility::GetGameVersion();
  mod.templatedID = kCrateTemplateId;
  // Offsets of 3 never meet in a cycle of 8, so the two bands always differ in colour.
  std::vector<uint8_t> png = Picture(32, 32, Hue(i), Hue(i + 3));
  mod.icon = png;
  mod.textures.push_back({png, 32, 0});
  mod.uuid = "sample-" + std::to_string(i);
  return mod;
}

game::ContraptionData CrateTower() {
  game::ContraptionData save;
  save.name = "Crate Tower";
  save.version = game::Utility::GetGameVersion();
  // Each record keeps its picture in its own form: zlib-compressed here, Base64 text in the map,
  // plain PNG bytes in the mod.
  save.icon = engine::Zlib::Compress(Picture(64, 64, {160, 110, 60}, {120, 80, 40}));
  for (int i = 0; i < 3; ++i) {
    game::ObjectData object;
    object.position = {0, 1.2f * static_cast<float>(i), 0};
    object.scale = {1, 1, 1};
    object.weight = 1;
    object.gravity = true;
    // The template id and the object's state go into two parallel lists, so both must grow
    // together. The crates sit at heights 0, 1.2 and 2.4.
    save.objectsIDs.push_back(kCrateTemplateId);
    save.objects.push_back(object);
  }
  return save;
}

game::MapData FlatIsland() {
  game::MapData map;
  map.name = "Flat Island";
  map.version = game::Utility::GetGameVersion();
  map.thumbnailBase64 = engine::Base64::Encode(Picture(96, 64, {120, 180, 230}, {90, 160, 80}));
  map.cameraBoundsMin = {-40, -10};
  map.cameraBoundsMax = {40, 30};
  map.startZoom = 8;
  map.maxZoom = 20;
  return map;
}

WorkshopItem Work(int id, const std::string& type, const std::string& title, const std::string& author) {
  WorkshopItem work;
  work.id = id;
  work.type = type;
  work.title = title;
  work.author = author;
  work.version = game::Utility::GetGameVersion();
  work.description = "One of the local workshop's sample works: a " + type + " made by the game.";
  work.coverUrl = "covers/" + std::to_string(id) + ".png";
  // The remainder keeps the counts from simply rising with the id (13 gives 481, 14 gives 18), so
  // sorting by downloads and by newest give different orders.
  work.downloads = (id * 37) % 500;
  work.createdAt = "2026-12-" + std::to_string(1 + id % 28);
  return work;
}

// Writes a work's file and cover and lists it.
engine::Status Add(const std::filesystem::path& folder, Catalogue& catalogue, WorkshopItem work,
                   const std::string& fileName, const std::string& text, std::vector<std::string> tags) {
  std::string served = "files/" + fileName;
  // The file and cover are written before the work is listed, so a failed write leaves no entry
  // that points to nothing.
  if (auto written = engine::Files::WriteText(folder / served, text); !written) return written;
  std::vector<uint8_t> cover = Picture(200, 130, Hue(work.id), Hue(work.id + 5));
  if (auto written = engine::Files::WriteBytes(folder / work.coverUrl, cover); !written) return written;
  // Whole kilobytes plus one, so a tiny file never shows as 0 KB: 300 bytes read "1 KB" and 1500
  // bytes "2 KB".
  work.files.push_back({fileName, served, std::to_string(text.size() / 1024 + 1) + " KB"});
  work.tags = std::move(tags);
  catalogue.works.push_back(std::move(work));
  return engine::Status::Ok();
}

}  // namespace

engine::Status MakeSampleWorks(const std::filesystem::path& folder) {
  // The folders must exist before the first Add, which writes into two of them.
  for (const char* sub : {"files", "covers", "arts"})
    if (auto made = engine::Files::CreateDirectory(folder / sub); !made) return made;
  Catalogue catalogue;
  catalogue.tags = {{1, "Props", true, true}, {2, "Buildings", true, false}, {3, "Fun", true, false},
                    {4, "Retired", false, false}};
  catalogue.settings = {"Workshop", "", true, 2, 60, 0, true};

  static const char* kAuthors[] = {"Mira", "Tobin", "Lark"};
  for (int i = 1; i <= kSampleMods; ++i) {
    std::string name = "Sample Crate " + std::to_string(i);
    WorkshopItem work = Work(i, "mod", name, kAuthors[i % 3]);
    // Features mods 7, 14 and 21; odd ids get tag "1" and even ids tag "3".
    work.featured = i % 7 == 0;
    std::string file = "Sample_Crate_" + std::to_string(i) + ".bmod";
    auto added = Add(folder, catalogue, work, file, engine::Records::ToJson(Crate(name, i)), {i % 2 ? "1" : "3"});
    if (!added) return added;
  }
  game::ModItemData pack = Crate("Crate Pack", 0);
  pack.combinedMods = {Crate("Red Crate", 1), Crate("Blue Crate", 2)};
  std::vector<std::pair<WorkshopItem, std::pair<std::string, std::string>>> others = {
      {Work(kSampleMods + 1, "mod", "Crate Pack", "Mira"), {"Crate_Pack.bmod", engine::Records::ToJson(pack)}},
      {Work(kSampleMods + 2, "save", "Crate Tower", "Tobin"), {"Crate_Tower.bsave", engine::Records::ToJson(CrateTower())}},
      {Work(kSampleMods + 3, "map", "Flat Island", "Lark"), {"Flat_Island.bmap", engine::Records::ToJson(FlatIsland())}},
  };
  for (auto& [work, file] : others) {
    work.featured = true;
    if (auto added = Add(folder, catalogue, work, file.first, file.second, {"2"}); !added) return added;
  }

  static const char* kArts[] = {"A sunset over the crate tower", "Two humans and a very large bomb",
                                "The island before the flood"};
  for (int i = 0; i < 3; ++i) {
    std::string name = "art-" + std::to_string(i + 1) + ".png";
    if (auto written = engine::Files::WriteBytes(folder / "arts" / name, Picture(240, 160, Hue(i * 2), Hue(i * 2 + 1)));
        !written)
      return written;
    // The catalogue lists the art under "uploads/arts/", while the file itself lies in "arts/".
    // The server's image route puts "arts/" before the name it is given, so it expects the bare
    // file name.
    catalogue.arts.push_back({"uploads/arts/" + name, kAuthors[i], kArts[i]});
  }
  return engine::Files::WriteText(folder / kCatalogueFile, engine::Records::ToJsonPretty(catalogue));
}

}  // namespace workshopserver
