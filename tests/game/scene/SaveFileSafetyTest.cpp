/*
 * Checks that contraption saves survive old versions, damaged text and a writer that dies midway.
 * The first two tests work in memory, passing data through ToJson and FromJson. The last uses real
 * files in the save folder and a forked child process that is killed while it replaces a save.
 * Crates supplies the contraptions, and its object count later tells the old save from the new
 * one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ContraptionData.h"
#include "game/core/GameVersion.h"
#include "game/scene/ContraptionSaving.h"

namespace game {
namespace {

// The three lists grow together, one entry per object, and must stay equally long. The version is
// the current one, so each gate is open unless a test overwrites it.
ContraptionData Crates(const std::string& name, int count) {
  ContraptionData data;
  data.name = name;
  data.version = kGameVersion;
  for (int i = 0; i < count; ++i) {
    data.objectsIDs.push_back(1);
    ObjectData object;
    object.position = {static_cast<float>(i), 0, 0};
    object.weight = 7;
    data.objects.push_back(object);
    data.modularObjects.emplace_back();
  }
  return data;
}

// The parts are joined with nothing between them, so path() has to end in a separator.
std::string FileOf(const std::string& name) { return ContraptionSaving::path() + name + ContraptionSaving::ending; }

// A save's version is read part by part: what is no number counts as 0 ("0.3.6-b" reads
// as 0.3.0), and a save from a newer game opens and passes every gate.
TEST(SaveFileSafety, EverySaveOpensAndItsVersionOnlyChoosesTheGates) {
  struct Case {
    const char* version;
    bool wires, liquids, weights;  // the "0.2.2", "0.3.1" and "0.3.6" gates
  };
  // Of the short versions, "3.1" opens wires and liquids but not weights, the result 0.3.1 would
  // give and 3.1.0 would not. "1.0" opens all three gates. "banana" counts as 0 throughout and
  // opens none.
  for (Case c : {Case{"", false, false, false}, Case{"0.3.6-b", true, false, false}, Case{"1.0", true, true, true},
                 Case{"0.5", true, true, true}, Case{"3.1", true, true, false}, Case{"3.6.2", true, true, true},
                 Case{"banana", false, false, false}, Case{kGameVersion, true, true, true}}) {
    SCOPED_TRACE(c.version);
    ContraptionData saved = Crates("A", 1);
    saved.version = c.version;
    auto read = ContraptionData::FromJson(saved.ToJson());
    ASSERT_TRUE(read) << read.error();
    // The text is kept exactly as saved; the lenient reading serves only the gates.
    EXPECT_EQ(read->version, c.version);
    EXPECT_EQ(read->HasTopLevelWireDisplay(), c.wires);
    EXPECT_EQ(read->HasLiquidAmounts(), c.liquids);
    EXPECT_EQ(read->HasWeights(), c.weights);
  }
}

TEST(SaveFileSafety, TruncatedAndDeeplyNestedFilesAreErrorsNotCrashes) {
  std::string whole = Crates("Cut", 50).ToJson();
  ASSERT_TRUE(ContraptionData::FromJson(whole));
  // The cuts leave half the text, all but its last character, and its first character alone. Even
  // the smallest loss must be reported, not loaded as a shorter contraption.
  for (size_t keep : {whole.size() / 2, whole.size() - 1, size_t{1}}) {
    auto cut = ContraptionData::FromJson(whole.substr(0, keep));
    ASSERT_FALSE(cut) << keep;
    EXPECT_NE(cut.error().find("not valid JSON"), std::string::npos) << cut.error();
  }
  // 50 MB of nothing but nested arrays.
  constexpr size_t kHalf = 25u << 20;
  // Half is 25 x 1048576 = 26214400 brackets, opened and then closed. The text is balanced, so
  // depth is the reason to refuse it, and the reader must do so without exhausting the stack.
  std::string deep(kHalf, '[');
  deep.append(kHalf, ']');
  auto nested = ContraptionData::FromJson(deep);
  ASSERT_FALSE(nested);
  EXPECT_NE(nested.error().find("nested deeper than"), std::string::npos) << nested.error().substr(0, 200);
  // Brackets inside text are text.
  ContraptionData named = Crates(std::string(30000, '['), 1);
  // The name would add 30000 levels to a depth count that looked at raw characters.
  auto back = ContraptionData::FromJson(named.ToJson());
  ASSERT_TRUE(back) << back.error().substr(0, 200);
  EXPECT_EQ(back->name, named.name);
}

// A writer killed while it writes leaves the contraption it was replacing whole.
TEST(SaveFileSafety, AWriterKilledMidSaveLeavesTheOldFileIntactAndLoadable) {
  engine::TestEngine engine;
  // Three objects here against one in the replacement under the same name, so the count read back
  // at the end shows which save survived.
  ContraptionData old = Crates("Tower", 3);
  ASSERT_TRUE(ContraptionSaving::Save(old).ok());
  const std::string file = FileOf("Tower");
  const auto oldSize = std::filesystem::file_size(file);

  // The child gets its own copy of memory but shares the file system, so the parent can watch its
  // write through the folder alone.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Large enough that the write is still going when the parent sees it begin.
    ContraptionData big = Crates("Tower", 1);
    // The photo text is 400 x 1048576 = 419430400 characters long.
    big.photos.push_back({0, std::string(size_t{400} << 20, 'A')});
    (void)ContraptionSaving::Save(big);
    // Leaves at once, without running the exit handlers and static destructors the child inherited
    // from the test process.
    _exit(0);
  }
  bool sawWrite = false;
  // Polls up to 100000 times with pauses of 200 microseconds, at least 20 seconds of waiting
  // before it gives up. Either a new file in the folder or a changed size of the old one counts as
  // the write having begun.
  for (int i = 0; i < 100000 && !sawWrite; ++i) {
    auto files = engine::Files::List(ContraptionSaving::path(), "*");
    for (const std::string& f : files ? *files : std::vector<std::string>{})
      if (f != file || std::filesystem::file_size(f) != oldSize) sawWrite = true;
    if (!sawWrite) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Killing and reaping come before the assertions, so a failed one cannot leave the child running
  // or as a zombie.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(sawWrite) << "the writer began its file";
  // If the child had already exited by itself, the save was complete and the test would prove
  // nothing about interruption.
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed before it finished";

  auto text = engine::Files::ReadText(file);
  ASSERT_TRUE(text) << text.error();
  auto back = ContraptionData::FromJson(*text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->objectsIDs.size(), 3u) << "the old contraption, whole";
  // The half-written file never passes for a contraption.
  auto saves = engine::Files::List(ContraptionSaving::path(), std::string("*") + ContraptionSaving::ending);
  ASSERT_TRUE(saves);
  // A leftover partial file may remain in the folder, but it must not match the save ending, or it
  // would be listed as a second contraption.
  EXPECT_EQ(saves->size(), 1u);
}

}  // namespace
}  // namespace game
