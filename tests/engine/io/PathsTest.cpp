/*
 * Pins down how Paths turns untrusted names into file names, keeps relative paths inside a root,
 * and chooses the data and cache folders. The first two concerns are checked with tables of
 * inputs. The folder settings are state shared by the whole process, so the last test puts back
 * what it can before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

using namespace engine;

TEST(Paths, SanitizeFileNameTable) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Characters are removed first and the ends trimmed after: "../../etc/passwd" loses its slashes
  // to become "....etcpasswd", then its leading dots. Names left empty become "Untitled". Windows
  // device names get an underscore in any letter case and with an extension, but "console" only
  // begins like one.
  for (const auto& c : std::vector<Case>{
           {"My Car", "My Car"},
           {"../../etc/passwd", "etcpasswd"},
           {"a/b", "ab"},
           {"a\\b", "ab"},
           {"", "Untitled"},
           {"..", "Untitled"},
           {" . ", "Untitled"},
           {".hidden", "hidden"},
           {"name.", "name"},
           {"con", "_con"},
           {"LPT1.txt", "_LPT1.txt"},
           {"console", "console"},
           {std::string("a\0b", 3), "ab"},
           {"tab\there\nnew\x7f", "tabherenew"},
           {"what?<*>|:\"", "what"},
           {"Грузовик 🚚", "Грузовик 🚚"},
           {"bad\xff\xfe utf8 \xc0\xaf", "bad utf8"},
       }) {
    EXPECT_EQ(Paths::SanitizeFileName(c.in), c.out) << c.in;
  }
  std::string longName(300, 'x');
  // The two-byte letter fills bytes 199 and 200, so a cut at 200 bytes would keep half of it. The
  // whole letter goes, leaving 199.
  longName.replace(199, 3, "é");  // a letter straddling the cut must not be split
  std::string cut = Paths::SanitizeFileName(longName);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut, std::string(199, 'x'));
}

TEST(Paths, ResolveInsideRejectsEscapes) {
  TempFolder dir;
  Files::CreateDirectory(dir / "sub");
  std::filesystem::create_symlink("/etc", dir / "link");
  // "link/passwd" has no dots and looks inside by its text, so links must be followed to refuse
  // it. The empty path and "." name the root itself.
  for (const char* bad : {"../x", "sub/../../x", "/etc/passwd", "", ".", "link/passwd"})
    EXPECT_FALSE(Paths::ResolveInside(dir.path(), bad)) << bad;
  auto ok = Paths::ResolveInside(dir.path(), "sub/../save.bsave");
  ASSERT_TRUE(ok) << ok.error();
  // The result is built on the canonical root, which differs from dir.path() when the temporary
  // folder is reached through a link.
  EXPECT_EQ(*ok, (std::filesystem::canonical(dir.path()) / "save.bsave").string());
  EXPECT_TRUE(Paths::ResolveInside(dir.path().string() + "/", "a.png"));
}

TEST(Paths, DataFolderOverridesAndCreation) {
  TempFolder dir;
  Paths::SetPersistentDataPath(dir / "given");
  EXPECT_EQ(Paths::persistentDataPath(), (dir / "given").string());
  EXPECT_TRUE(Files::IsDirectory(dir / "given"));

  setenv("BRELLOW_DATA_DIR", (dir / "fromEnv").c_str(), 1);
  Paths::SetPersistentDataPath({});  // back to the default, which the variable sets
  EXPECT_EQ(Paths::persistentDataPath(), (dir / "fromEnv").string());
  // Cleared only after the path has been read, so it cannot steer the default in later tests.
  unsetenv("BRELLOW_DATA_DIR");

  Paths::SetTemporaryCachePath(dir / "cache");
  EXPECT_EQ(Paths::temporaryCachePath(), (dir / "cache").string());
  EXPECT_TRUE(Files::IsDirectory(dir / "cache"));
  Paths::SetTemporaryCachePath({});
}
