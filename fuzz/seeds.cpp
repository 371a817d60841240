// Writes a small starting corpus for each fuzz target into <folder>/<decoder>/, made
// with the encoders, so the fuzzers begin from valid files instead of noise.
#include <cstdio>
#include <string>

#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Jpg.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Png.h"
#include "engine/io/Wav.h"
#include "engine/io/Zlib.h"
#include "game/core/ContraptionData.h"
#include "game/core/ModItemData.h"
#include "game/core/ServerSettings.h"
#include "game/editors/MapData.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/photo/PhotoModePresetData.h"
#include "game/scene/AutoSaveData.h"

using namespace engine;

namespace {
// main sets this before the first Seed call; every corpus path is built under it.
std::filesystem::path gRoot;

// The folder is requested on each call, so seeds can be added in any order.
void Seed(const std::string& decoder, const std::string& name, std::span<const uint8_t> bytes) {
  Files::CreateDirectory(gRoot / decoder);
  Files::WriteBytes(gRoot / decoder / name, bytes);
}
// Takes JSON and base64 text. Only size() bytes are passed on, so no terminating NUL ends up in
// the seed, while a NUL inside the text is kept.
void Seed(const std::string& decoder, const std::string& name, std::string_view text) {
  Seed(decoder, name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Fills a w by h image, four bytes a pixel, with a repeatable pattern, so the corpus comes out the
// same on every run. The cast keeps the low eight bits: byte 40 is 280 + 3 = 283, stored as 27.
// The i / 13 term stops the bytes from repeating every 256.
PixelImage Pattern(int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 7 + i / 13);
  return img;
}
// A map into body space and polygon points, as raw floats: a plain box, a mirrored and
// scaled one, a piece whose points line up to within rounding, a needle so long that its
// base corners do too, and a splinter left with a corner turning the wrong way.
void SeedHulls() {
  // Lays the floats out as fuzz_hull reads them: six for the map, then two for each point. The box
  // is 6 + 8 = 14 floats, or 56 bytes, which the target splits into a 24-byte map and four points.
  // The bytes are copied out because floats dies when the lambda returns.
  auto hull = [](std::initializer_list<float> map, std::initializer_list<float> points) {
    std::vector<float> floats(map);
    floats.insert(floats.end(), points);
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(floats.data()),
                                reinterpret_cast<const uint8_t*>(floats.data() + floats.size()));
  };
  Seed("hull", "box", hull({1, 0, 0, 1, 0, 0}, {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f}));
  // The map's determinant is -2 * 0.5 = -1, so it reverses the winding of the points.
  Seed("hull", "mirrored", hull({-2, 0, 0, 0.5f, 3, 1}, {0, 0, 1, 0, 1, 1, 0.5f, 1.5f, 0, 1}));
  // Hexadecimal floats give the exact bits. These shapes depend on differences in the last places,
  // which a shortened decimal could round away.
  Seed("hull", "collinear", hull({1, 0, 0, 1, 0, 0}, {0x1.000006p-6f, -0x1p-3f, 0x1.800002p-5f, -0x1.8p-4f,
                                                    0x1.8p-4f, -0x1.7ffffep-5f, 0x1p-3f, -0x1.fffff4p-7f,
                                                    0x1p-3f, 0x1.000006p-6f, 0x1.8p-4f, 0x1.800002p-5f}));
  Seed("hull", "needle", hull({1, 0, 0, 1, 0, 0}, {0x1.250406p+13f, -0x1.1a0006p+16f, 0x1.09fffap-9f, -0x1.bfffcep-7f,
                                                 -0x1.919b9cp+0f, 0x1.888c8cp+3f, -0x1.9114p+0f, 0x1.82p+3f,
                                                 -0x1.099b36p+0f, 0x1.fd3dcp+2f}));
  Seed("hull", "splinter", hull({1, 0, 0, 1, 0, 0}, {0x1.12p-5f, 0x1.1a012p+15f, 0x1.f3abdp+10f, 0x1.b31c9cp+9f,
                                                   0x1.f3abd4p+10f, 0x1.b31c04p+9f, 0x1p+11f, -0x1.fffecep-2f,
                                                   0x1.0000bcp+11f, -0x1.8e9118p-1f, 0x1.fff804p+10f, 0x1.011c3ep+9f}));
}

// A preference file as the store itself writes it.
void SeedPrefs() {
  // The store works on a file in the persistent data folder, so it gets a scratch folder, which
  // must be set before the first Prefs call. The folder is deleted at the end, so that it does not
  // stay among the corpora.
  std::filesystem::path folder = gRoot / "prefs-store";
  Files::CreateDirectory(folder);
  Paths::SetPersistentDataPath(folder);
  // The keys and their types are those fuzz_prefs reads, so this seed reaches its getters with
  // values present.
  Prefs::SetInt("a", 42);
  Prefs::SetFloat("b", 0.25f);
  // The quotes and the non-ASCII letter bring escaping and multi-byte text into the seed.
  Prefs::SetString("c", "h\u00e9llo \"quoted\"");
  Prefs::Save();
  // The seed is the file that Save wrote, read back as text; if it can't be read, no prefs seed is
  // made.
  if (auto text = Files::ReadText(Prefs::filePath())) Seed("prefs", "written.json", *text);
  Files::DeleteDirectory(folder);
}
// The game's saved and downloaded records, written as the game writes them: compact
// records for files and replies, the pretty form for the photo preset.
game::ContraptionData SampleContraption() {
  game::ContraptionData scene;
  scene.name = "crate";
  scene.version = "0.4.0";
  // Two layers: the picture is encoded as PNG and the PNG bytes are then compressed with zlib.
  scene.icon = Zlib::Compress(*Png::Encode(Pattern(4, 4)));
  // The ids, objects and modular objects get two entries each, so the three lists agree in length.
  scene.objectsIDs = {3, 7};
  scene.objects.resize(2);
  scene.objects[1].destroyed = true;
  scene.modularObjects.resize(2);
  std::vector<float> tone = {0.0f, 0.5f, -0.5f};
  // The sound is a whole WAV file of three mono samples, held as base64 because the record is
  // written as JSON text.
  scene.musicPlayers.push_back({1, "song.ogg", true, Base64::Encode(Wav::Encode(tone, 1, 8000))});
  scene.mods.push_back({0, "Crate", "0f8fad5b-d9cb-469f-a165-70867728950e"});
  scene.pins.push_back({{0, 1}, {1, 2, 0}, true});
  return scene;
}

// The name is the only thing that varies, so the two members of the pack below share one uuid.
game::ModItemData SampleMod(const std::string& name) {
  game::ModItemData mod;
  mod.name = name;
  mod.version = "0.4.0";
  mod.customCategory = "My things";
  mod.templatedID = 3;
  mod.textures.push_back({*Png::Encode(Pattern(4, 4)), 32, 1});
  mod.colliders.emplace_back();
  mod.colliders.back().isAutoGenerateColliders = true;
  mod.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
  return mod;
}

void SeedGameRecords() {
  // One scene serves three seeds: alone as a contraption, and nested in the autosave and in the
  // map.
  game::ContraptionData scene = SampleContraption();
  Seed("contraption", "written.bsave", Records::ToJson(scene));
  game::AutoSaveData autosave;
  autosave.mapName = "Sandbox";
  autosave.cameraZoom = 8;
  autosave.thumbnail = Base64::Encode(*Jpg::Encode(Pattern(8, 4), 80));
  autosave.contraptionData = scene;
  Seed("autosave", "written.bautosave", Records::ToJson(autosave));
  Seed("mod", "single.bmod", Records::ToJson(SampleMod("Crate")));
  game::ModItemData pack;
  pack.name = "Pack";
  // The pack holds records of its own type, which takes the reader one level into itself.
  pack.combinedMods = {SampleMod("A"), SampleMod("B")};
  Seed("mod", "pack.bmod", Records::ToJson(pack));
  game::MapData map;
  map.name = "Island";
  // Reuses the autosave's base64 JPEG, so the autosave has to be filled in first.
  map.thumbnailBase64 = autosave.thumbnail;
  map.textures.push_back({Base64::Encode(*Png::Encode(Pattern(4, 4)))});
  map.elements.emplace_back();
  map.elements.back().textureId = 0;
  map.props.emplace_back();
  map.contraptionData = scene;
  Seed("map", "written.bmap", Records::ToJson(map));
  Seed("preset", "written.json", Records::ToJsonPretty(game::PhotoModePresetData{}));
  Seed("server_settings", "written.json", Records::ToJson(game::ServerSettings{true, false, true}));
  game::WorkshopDataLoader::WorkshopResponse page;
  page.data.emplace_back();
  page.data.back().title = "Crate";
  page.data.back().tags = {"1", "2"};
  page.data.back().files.emplace_back();
  page.totalPages = 3;
  // The target picks the record by its first byte modulo 5 and parses the rest: 0 here selects
  // WorkshopResponse, and 2 below selects WorkshopSettings. The count-and-character constructor is
  // needed for the 0, since a literal "\0" converted to a string would be empty.
  Seed("workshop_reply", "page.json", std::string(1, 0) + Records::ToJson(page));
  Seed("workshop_reply", "settings.json",
       std::string(1, 2) + Records::ToJson(game::WorkshopDataLoader::WorkshopSettings{}));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  gRoot = argv[1];
  // JPEG works in blocks of at least 8 by 8 pixels, so the first two sizes leave a block partly
  // filled, while 32 by 32 divides evenly.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{32, 32}}) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    Seed("png", size + ".png", *Png::Encode(Pattern(w, h)));
    Seed("jpg", size + ".jpg", *Jpg::Encode(Pattern(w, h), 80));
  }
  // The repeated words give the compressors matches to refer back to, so the seeds hold more than
  // literals.
  std::string text = "the quick brown fox jumps over the lazy dog, again and again and again";
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  Seed("zlib", "text.z", Zlib::Compress(bytes));
  Seed("gzip", "text.gz", Gzip::Compress(bytes));
  Seed("base64", "text.b64", Base64::Encode(bytes));
  // Written by hand to have both kinds of line break as well as padding.
  Seed("base64", "wrapped.b64", "Zm9v\r\nYmE=\n");
  // Channels are interleaved, so the six samples make three stereo frames or six mono ones. They
  // include both ends of the range, 1 and -1.
  std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  Seed("wav", "stereo.wav", Wav::Encode(samples, 2, 44100));
  Seed("wav", "mono.wav", Wav::Encode(samples, 1, 8000));
  // Gives a value to every field of Outer and Inner in fuzz_record, so a change to those fields
  // belongs here too. 200 fits small only as an unsigned byte, and the grid's rows differ in
  // length.
  Seed("record", "full.json",
       R"({"name":"a","i":3,"small":200,"d":0.5,"kind":1,"bytes":[1,2],"inner":[{"f":1.5,"flags":[true],)"
       R"("note":"x"}],"grid":[[1],[2,3]],"position":{"x":1,"y":2,"z":3},"colour":{"r":1,"g":2,"b":3,"a":4},)"
       R"("bounds":{"center":{"x":0,"y":0,"z":0},"extents":{"x":1,"y":1,"z":1}}})");
  // Nests members three deep, from crate through a to b, and ends groups with an empty list.
  Seed("nested_record", "packed.json",
       R"({"name":"crate","members":[{"name":"a","members":[{"name":"b"}]}],"groups":[[{"name":"c"}],[]]})");
  SeedHulls();
  SeedPrefs();
  SeedGameRecords();
  return 0;
}
