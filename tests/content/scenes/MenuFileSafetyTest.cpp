/*
 * Runs the menu scene against files that could keep the game from starting or hide something from
 * the player: a mod nested thousands of levels deep, a parked file whose install was cut short,
 * oversized map thumbnails, and seven files opened at once. A test either writes files into the
 * game's folders before StartGame loads the scene, or pushes paths through OpenedFiles once the
 * menu is running. Stepping the engine gives the menu time to act, and the outcome is read from
 * the dialogue text, the log, the menu's cells and the files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "tests/content/scenes/PngClaiming.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/input/Input.h"
#include "engine/io/Record.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/content/scenes/HeadlessScreen.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/platform/OpenedFiles.h"
#include "engine/testing/TestEngine.h"
#include "game/core/DialogueManager.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapData.h"
#include "game/editors/MapSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/ExternalFileOpener.h"
#include "game/shell/MenuManager.h"
#include "game/shell/PreloadManager.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using engine::Files;

// A mod pack whose members each hold the next one, `depth` deep: about 34 bytes a level.
std::string NestedModText(int depth) {
  std::string open = R"({"name":"Deep","combinedMods":[)";
  std::string text;
  // All openings come first, then the innermost mod, then as many closings, so the text stays
  // balanced; a depth of 0 gives just the Bottom mod.
  for (int i = 0; i < depth; ++i) text += open;
  text += R"({"name":"Bottom","uuid":"u"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

using testing::PngClaiming;

class MenuFileSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterContent(); }
  // Opened files are queued through static calls, not in the fixture, so they are reset here lest
  // a path pushed by one test reach the next.
  void TearDown() override { engine::OpenedFiles::Reset(); }

  // One start of the game: the menu loads, preloads the caches and looks at the parked
  // files; `seconds` later the test looks at what it did.
  void StartGame(double seconds = 4) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
    engine.StepSeconds(seconds);
  }
  // The next start in the same data folder: nothing of the last run survives but files.
  void Restart() {
    engine::Runtime::Get().Reset();
    engine::Templates::ResetForTests();
    // Registered again after both resets, as SetUp did for the first start. The menu is not loaded
    // here, so a test calls StartGame next.
    RegisterContent();
  }
  std::string DialogueText() {
    game::DialogueManager* dialogue = game::DialogueManager::Instance;
    // With no manager or no text this gives an empty string, so a test fails on its search instead
    // of crashing.
    return dialogue && dialogue->informationText ? dialogue->informationText->text : "";
  }
  std::string Outside(const std::string& name, const std::string& text) {
    fs::path folder = engine.dataFolder() / "Downloads";
    Files::CreateDirectory(folder);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(Files::WriteText(folder / name, text));
    return (folder / name).string();
  }

  engine::TestEngine engine;
};

TEST_F(MenuFileSafetyTest, ADeeplyNestedModOpenedWithTheGameIsRefusedAndTheGameStartsAgain) {
  std::string text = NestedModText(5000);
  // One level takes 31 characters to open and 2 to close, so 5000 levels and the 28 characters of
  // the innermost mod make 165,028.
  ASSERT_GT(text.size(), 160'000u);
  std::string opened = Outside("deep.bmod", text);
  engine::LogCapture log;
  StartGame(1);
  // Pushed a second after the scene loads, so the file reaches a menu that is already running.
  engine::OpenedFiles::Push(opened);
  engine.StepSeconds(3);

  EXPECT_NE(DialogueText().find("deep.bmod: "), std::string::npos) << DialogueText();
  EXPECT_NE(DialogueText().find("nested deeper than 200 levels"), std::string::npos);
  EXPECT_LT(DialogueText().size(), 300u) << "short enough for the player to read";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "deep.bmod"));
  // The next three checks cover each place the file could be: where the player had it, among the
  // installed items, and parked for a later start.
  EXPECT_TRUE(Files::IsFile(opened)) << "the player's own file stays where it was";
  EXPECT_FALSE(Files::Exists(game::ItemSaving::path() + "Deep.bmod"));
  EXPECT_TRUE(Files::List(game::ExternalFileOpener::IncomingPath())->empty()) << "not parked for the next start";

  Restart();
  // The first run logged deep.bmod as an error; without clearing it, the last check would find
  // that old entry.
  log.Clear();
  StartGame();
  ASSERT_NE(game::ModDatabase::Instance, nullptr);
  EXPECT_TRUE(game::ModDatabase::Instance->IsModCacheReady());
  EXPECT_TRUE(game::ModDatabase::Instance->IsContraptionCacheReady());
  EXPECT_FALSE(log.Contains("deep.bmod"));
}

TEST_F(MenuFileSafetyTest, AParkedFileThatWasBeingInstalledWhenTheGameStoppedIsNotTriedAgain) {
  // What a crash in the middle of installing leaves behind: the parked file and the marker.
  Files::CreateDirectory(game::ExternalFileOpener::IncomingPath());
  game::ModItemData mod;
  mod.name = "Gun";
  mod.uuid = "u1";
  ASSERT_TRUE(Files::WriteText(game::ExternalFileOpener::IncomingPath() + "gun.bmod", engine::Records::ToJson(mod)));
  // The marker holds the name of the parked file. Both must be on disk before StartGame, because
  // the menu looks at them as it starts.
  ASSERT_TRUE(Files::WriteText(game::ExternalFileOpener::InstallingMarkerPath(), "gun.bmod"));
  StartGame();

  EXPECT_NE(DialogueText().find("gun.bmod: the game stopped while installing it"), std::string::npos)
      << DialogueText();
  EXPECT_FALSE(Files::Exists(game::ItemSaving::path() + "Gun.bmod"));
  // With the parked file and the marker both gone, the following start has nothing left to refuse.
  EXPECT_FALSE(Files::Exists(game::ExternalFileOpener::IncomingPath() + "gun.bmod"));
  EXPECT_FALSE(Files::Exists(game::ExternalFileOpener::InstallingMarkerPath()));
}

TEST_F(MenuFileSafetyTest, AMapWhoseThumbnailIsTooLargeIsListedWithoutItsPicture) {
  struct Case {
    const char* name;
    uint32_t width, height;
    // Decides how the thumbnail is built and also whether a picture and a warning are expected.
    bool shown;
  };
  const Case cases[] = {
      {"Huge", 16384, 16384, false},    // past every picture the game reads
      {"Wide", 4096, 4096, false},      // within pictures in general, not a thumbnail
      {"Made", 1024, 768, true},        // the size the editor makes
  };
  Files::CreateDirectory(game::MapSaving::path());
  for (const Case& c : cases) {
    game::MapData map;
    map.name = c.name;
    // Only the shown case encodes real pixels, 1024 x 768 x 4 = 3,145,728 bytes. A real buffer for
    // the 16384 square would need 1 GiB, so the refused cases use PngClaiming instead.
    map.thumbnailBase64 = engine::Base64::Encode(c.shown ? *engine::Png::Encode({int(c.width), int(c.height),
                                                                                 std::vector<uint8_t>(size_t(c.width) * c.height * 4, 200)})
                                                         : PngClaiming(c.width, c.height));
    ASSERT_TRUE(Files::WriteText(game::MapSaving::path() + c.name + game::MapSaving::ending, engine::Records::ToJson(map)));
  }
  // Capturing begins before the menu starts, since the warnings come while the maps are being
  // listed.
  engine::LogCapture log;
  StartGame(1);
  game::MenuManager* menu = game::MenuManager::Instance;
  ASSERT_NE(menu, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(menu->customMaps.contains(c.name)) << "the map is still listed";
    // Stays false when no cell carries the map's name, so the Made case also proves that its cell
    // was spawned.
    bool shown = false;
    for (const auto& cell : menu->spawnedMapCells)
      if (cell && cell->mapData.name == c.name) shown = cell->image && cell->image->sprite != nullptr;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, std::string("The thumbnail of the map ") + c.name), !c.shown);
  }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// Seven files opened with the game at once: the one dialogue that reports them names every
// file, cuts no line off and scrolls down to the last.
TEST_F(MenuFileSafetyTest, SevenOpenedFilesAreAllReadableInTheIntakeDialogue) {
  ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
  StartGame(3);
  std::vector<std::string> names;
  for (int i = 1; i <= 7; ++i) {
    game::MapData map;
    map.name = "Island " + std::to_string(i);
    // Odd numbers get a complete map; even ones get text that breaks off after its first member,
    // such as {"name":"Island 2", which is not valid JSON. Hence 1, 3, 5 and 7 install while 2, 4
    // and 6 are reported.
    std::string text = i % 2 ? engine::Records::ToJson(map) : "{\"name\":\"Island " + std::to_string(i) + "\",";
    names.push_back("island" + std::to_string(i) + ".bmap");
    engine::OpenedFiles::Push(Outside(names.back(), text));
  }
  engine.StepSeconds(3);
  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_NE(dialogue, nullptr);
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  std::string shown = DialogueText();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(shown.rfind("Island 1, Island 3, Island 5, Island 7 successfully installed", 0), 0u) << shown;
  for (int i : {2, 4, 6}) EXPECT_NE(shown.find(names[i - 1] + ": "), std::string::npos) << i << "\n" << shown;

  engine::Text* message = dialogue->informationText.get();
  EXPECT_EQ(message->layout().visibleLines, message->lineCount()) << "no line is cut off";
  auto* content = message->rectTransform();
  auto* view = message->transform()->parent()->GetComponent<engine::RectTransform>();
  ASSERT_GT(content->rect().height, view->rect().height) << "the report is taller than the box";
  auto v = view->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so their mean is the middle of the box, where the
  // pointer must rest for the wheel to scroll it.
  engine::Input::InjectMouseMove({(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2});
  // Scrolls until the report's lower edge has risen to the box's, within one unit; the limit of 40
  // turns a view that will not scroll into a failure, not an endless loop.
  for (int i = 0; i < 40 && content->GetWorldCorners()[0].y < v[0].y - 1; ++i) {
    engine::Input::InjectMouseWheel({0, -1});
    engine.StepFrame();
  }
  EXPECT_GE(content->GetWorldCorners()[0].y, v[0].y - 1) << "the wheel brings the last line into view";
  engine::Graphics::DetachFromFrameLoop();
}

}  // namespace
}  // namespace content
