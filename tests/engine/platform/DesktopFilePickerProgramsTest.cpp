/*
 * Checks which dialog program the desktop picker starts, which arguments it passes and how the
 * answer comes back. A test installs scripts in a private folder, picks through PickAndWait, then
 * reads what the script was given with ArgumentsOf. The answer comes from another thread and is
 * awaited while frames are stepped. PATH and the no-chooser hook belong to the whole process, so
 * TearDown must deal with both or later tests would inherit them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "engine/platform/DesktopFilePicker.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {

// The desktop picker with PATH holding only a folder of stand-in dialog programs, each a
// script that writes the arguments it got, one a line, where the test reads them, and
// answers one picked path.
class DesktopFilePickerProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer getenv returned; null becomes
    // an empty string.
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    bin = runtime.dataFolder() / "bin";
    std::filesystem::create_directories(bin);
    setenv("PATH", bin.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    IFilePicker::onNoChooser = nullptr;
  }
  void Install(const std::string& program) {
    std::filesystem::path script = bin / program;
    // PATH leads to nothing but this folder, so the script names its shell by full path and uses
    // only what the shell has built in.
    ASSERT_TRUE(Files::WriteText(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                             (bin / (program + ".args")).string() +
                                             "\"\necho /home/p/picture.png\n"));
    // Writing the text does not make it executable; without this the script could not be started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::vector<std::string> ArgumentsOf(const std::string& program) {
    std::vector<std::string> lines;
    auto text = Files::ReadText(bin / (program + ".args"));
    std::string line;
    for (char c : text ? *text : std::string()) {
      if (c != '\n') { line += c; continue; }
      lines.push_back(line);
      line.clear();
    }
    return lines;
  }
  // Picks and steps frames until the answer comes from the program's thread.
  std::vector<std::string> PickAndWait(FilePickRequest request) {
    // Starts as a marker so that a missing answer can be told from an empty one, which means
    // nothing was picked.
    std::vector<std::string> got = {"no answer"};
    EXPECT_TRUE(picker.Pick(std::move(request), [&](std::vector<std::string> paths) { got = std::move(paths); }));
    // Gives up after 500 rounds of 10 ms, about 5 s, so a stuck program cannot hang the test.
    for (int i = 0; i < 500 && picker.isBusy(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      runtime.StepFrame();
    }
    return got;
  }

  TestEngine runtime;
  std::filesystem::path bin;
  std::string savedPath;
  DesktopFilePicker picker;
};

TEST_F(DesktopFilePickerProgramsTest, ZenityComesFirstThenKdialogEachGivenAnArgumentList) {
  Install("kdialog");
  // A shell would split this title at the semicolon and expand the variable; arriving whole proves
  // that no shell parsed it.
  const std::string title = "Select a texture; rm -rf \"$HOME\"";
  EXPECT_EQ(PickAndWait({.title = title, .types = {"image/*"}}), std::vector<std::string>{"/home/p/picture.png"});
  std::vector<std::string> kdialog = ArgumentsOf("kdialog");
  ASSERT_GE(kdialog.size(), 3u);
  EXPECT_EQ(kdialog[0], "--title");
  EXPECT_EQ(kdialog[1], title) << "the title reaches the program as one argument, unparsed";
  EXPECT_EQ(kdialog[2], "--getopenfilename");

  // Both programs are now installed, so a record from zenity shows that it is preferred.
  Install("zenity");
  EXPECT_EQ(PickAndWait({.title = "Pick", .multiple = true}), std::vector<std::string>{"/home/p/picture.png"});
  std::vector<std::string> zenity = ArgumentsOf("zenity");
  ASSERT_FALSE(zenity.empty());
  EXPECT_EQ(zenity[0], "--file-selection");
  EXPECT_NE(std::find(zenity.begin(), zenity.end(), "--multiple"), zenity.end());
}

TEST_F(DesktopFilePickerProgramsTest, WithNoDialogProgramNothingIsPickedAndTheGameIsTold) {
  int told = 0;
  IFilePicker::onNoChooser = [&] { ++told; };
  EXPECT_TRUE(PickAndWait({.title = "Pick"}).empty());
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(picker.isBusy()) << "a later pick may try again";
}

}  // namespace
