/*
 * Checks the Utility helpers for versions, lists, file sizes, colours and text. The calls go
 * straight to static functions and the tests share no state, so they can run in any order. Where
 * there are many cases, a table pairs input with expected result and the input is printed on
 * failure.
 */
#include <gtest/gtest.h>

#include "game/core/Utility.h"

using game::Utility;

TEST(Utility, VersionComparisonAgainst036) {
  struct Case {
    const char* saved;
    bool expected;
  };
  // The order is not plainly numeric: against 0.3.6, 3.1 counts as older and 3.7 as newer, while
  // 1.0 and 10.2 pass. Blanks around the text are ignored.
  for (auto c : {Case{"0.3.8", true}, Case{"0.3.6", true}, Case{"0.3.5", false}, Case{"3.1", false},
                 Case{"3.7", true}, Case{"1.0", true}, Case{"10.2", true}, Case{"", false}, Case{"0.3.6a", false},
                 Case{"  0.3.6 ", true}})
    EXPECT_EQ(Utility::IsVersionGreaterOrEqual(c.saved, "0.3.6"), c.expected) << "saved " << c.saved;
  EXPECT_TRUE(Utility::IsVersionGreaterOrEqual("", ""));
  EXPECT_TRUE(Utility::IsVersionGreaterOrEqual("0.3", "0.3.0")) << "a missing part counts as 0";
  // Empty and non-numeric parts become 0 instead of being dropped, so the 4 stays in fourth place.
  EXPECT_EQ(Utility::IntArrayToString(Utility::ParseVersion("1..x.4")), "1.0.0.4");
  EXPECT_EQ(Utility::IntArrayToString({}), "");
}

TEST(Utility, AnEmptyListComesBackAsNoneAndAFullOneAsACopy) {
  EXPECT_FALSE(Utility::NullListIfEmpty(std::vector<int>{}).has_value());
  std::vector<int> list = {3, 1};
  auto copy = Utility::NullListIfEmpty(list);
  ASSERT_TRUE(copy.has_value());
  // Growing the source after the call shows that the result has elements of its own.
  list.push_back(9);
  EXPECT_EQ(*copy, (std::vector<int>{3, 1}));
}

TEST(Utility, FileSizeFormattingAndParsing) {
  EXPECT_EQ(Utility::FormatFileSize(1023), "1023 B");
  EXPECT_EQ(Utility::FormatFileSize(1024), "1.00 KB");
  // TB is the last unit, so the number grows past 1023 instead.
  EXPECT_EQ(Utility::FormatFileSize(1024LL * 1024 * 1024 * 1024 * 1024), "1024.00 TB");

  // The comma acts as decimal point and the unit ignores case: 1.5 * 1024 = 1536.
  EXPECT_EQ(*Utility::ParseFileSize("1,5 kb"), 1536);
  EXPECT_EQ(*Utility::ParseFileSize("  3   MB "), 3 * 1024 * 1024);
  struct Bad {
    const char* text;
    const char* error;
  };
  for (auto b : {Bad{"", "Input string cannot be null or empty"}, Bad{"   ", "Input string cannot be null or empty"},
                 Bad{"12KB", "Input string must be in the format '<value> <unit>'"},
                 Bad{"1 2 KB", "Input string must be in the format '<value> <unit>'"},
                 Bad{"abc KB", "Invalid number format"}, Bad{"2 PB", "Unknown unit 'PB'"},
                 Bad{"nan KB", "Invalid number format"}, Bad{"1e30 TB", "Invalid number format"}}) {
    auto r = Utility::ParseFileSize(b.text);
    ASSERT_FALSE(r.ok()) << b.text;
    EXPECT_NE(r.error().find(b.error), std::string::npos) << b.text << " -> " << r.error();
  }
}

TEST(Utility, ColourLookupAndCapitals) {
  std::vector<engine::Color> palette{engine::Color::red(), engine::Color::green()};
  EXPECT_EQ(Utility::GetColorIndex(palette, engine::Color{0, 1, 0, 1}), 1);
  // A miss gives -1.
  EXPECT_EQ(Utility::GetColorIndex(palette, engine::Color{0, 0.9f, 0, 1}), -1);
  EXPECT_EQ(Utility::CapitalizeFirstLetter("lamp"), "Lamp");
  EXPECT_EQ(Utility::CapitalizeFirstLetter(""), "");
}
