/*
 * Follows text from tag parsing through measuring and line breaking to the pieces that get drawn.
 * The parser yields one record per visible character, and the layout places those as glyphs and
 * caret positions inside the label's box. Widths are mostly compared with one another, so few
 * checks depend on the metrics of the default font. Registered sprites are static state shared
 * between tests, which the fixture clears on both sides of each test.
 */
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSprites.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class TextTest : public UiFixture {
 protected:
  TextTest() { TextSprites::Clear(); }
  ~TextTest() override { TextSprites::Clear(); }
  // The default box is wide enough to keep short strings on one line, and the sprite and line
  // height numbers below count on the font size of 20.
  Text* Label(const std::string& s, Vec2 size = {1000, 100}) {
    Text* t = Box("label", nullptr, {}, size, false)->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->text = s;
    return t;
  }
  float Width(const std::string& s, bool rich = true) {
    Text* t = Label(s);
    t->supportRichText = rich;
    return t->preferredWidth();
  }
};

TEST_F(TextTest, TheDefaultFontIsThere) {
  ASSERT_TRUE(Font::Default()->loaded());
  Text* t = Label("x");
  EXPECT_TRUE(t->HasGlyph(U'A'));
  EXPECT_TRUE(t->HasGlyph(U'é'));
  EXPECT_FALSE(t->HasGlyph(0x10FFFD));
  EXPECT_GT(Width("WWW"), Width("iii"));
}

TEST_F(TextTest, TagsTakeNoRoomAndColourTheirCharacters) {
  float plain = Width("ab cd");
  EXPECT_FLOAT_EQ(Width("<color=#FF0000>ab</color> cd"), plain);
  EXPECT_FLOAT_EQ(Width("<color=red>ab</color> <b></b>cd"), plain);
  EXPECT_GT(Width("<size=200%>ab</size> cd"), plain);
  EXPECT_GT(Width("<b>ab cd</b>"), plain) << "bold glyphs are wider";

  // Colours nest: closing blue returns to the green around it, and closing green leaves the last
  // letter uncoloured.
  auto chars = RichText::Parse("a<color=#00FF00>b<color=blue>c</color>d</color>e", true, 20);
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_FALSE(chars[0].colored);
  EXPECT_EQ(chars[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(chars[2].color, Color(0, 0, 1, 1));
  EXPECT_EQ(chars[3].color, Color(0, 1, 0, 1));
  EXPECT_FALSE(chars[4].colored);
}

TEST_F(TextTest, UnknownOrBrokenTagsShowAsTypedAndPlayerTextSkipsParsing) {
  // A tag that is not accepted stays as literal characters, so the parsed count equals the count
  // of decoded code points.
  for (const char* s : {"<foo>ab", "<color=#GG0000>ab", "<color=nosuch>x", "a</b>", "<size=-3>z", "1 < 2 > 0", "<b"}) {
    auto chars = RichText::Parse(s, true, 20);
    EXPECT_EQ(chars.size(), RichText::DecodeUtf8(s).size()) << s;
  }
  // The two strings differ only by the four angle brackets, which must add width when they are not
  // parsed.
  EXPECT_GT(Width("<b>x</b>", false), Width("bx/b", false)) << "with parsing off the tags show";
  auto typed = RichText::Parse("<color=red>hi</color>", false, 20);
  // The opening tag has 11 characters, the word 2 and the closing tag 8, which makes 21.
  EXPECT_EQ(typed.size(), 21u);
}

TEST_F(TextTest, InlineSpritesTakeTheirWidthAndMissingOnesNothing) {
  auto tex = Texture2D::Create(64, 32);
  ASSERT_TRUE(tex.ok());
  TextSprites::Register("coin", Sprite::Create(tex.value(), {0, 0, 64, 32}));
  float plain = Width("ab");
  // Scaled to the font size: 20 px high, so 40 px wide.
  EXPECT_NEAR(Width("a<sprite name=\"coin\">b"), plain + 40, 1e-3f);
  Text* t = Label("<sprite name=\"coin\">");
  UiPieces pieces;
  t->PopulatePieces(pieces, 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].texture.get(), tex.value().get());

  // Capture starts before the missing name is first looked up, so the single warning covers both
  // labels that use it.
  LogCapture log;
  EXPECT_FLOAT_EQ(Width("a<sprite name=\"gone\">b"), plain);
  EXPECT_FLOAT_EQ(Width("<sprite name=\"gone\">ab"), plain);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "warned once";
  EXPECT_TRUE(log.Contains("gone"));
}

TEST_F(TextTest, TextLongerThanItsBoxFollowsItsOverflowMode) {
  const std::string words = "one two three four five six seven eight nine ten";
  Text* t = Label(words, {120, 50});
  t->fontSize = 20;
  const TextLayout& wrapped = t->layout();
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_EQ(wrapped.visibleLines, 2) << "a 50 px box holds two 23 px lines";
  // Coordinates grow upwards from the box's bottom edge, so a glyph of a line that did not fit
  // would show up below zero.
  for (const PlacedGlyph& g : wrapped.glyphs) {
    EXPECT_LE(g.rect.xMax(), 120.5f);
    EXPECT_GE(g.rect.yMin(), -1.0f);
  }
  // The count is copied because the reference belongs to the label, whose layout is asked for
  // again after the mode changes.
  size_t truncatedGlyphs = wrapped.glyphs.size();

  t->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_GT(t->layout().glyphs.size(), truncatedGlyphs);
  EXPECT_GT(t->preferredHeight(), 50);

  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->layout().lineCount, 1);
  EXPECT_GT(t->layout().size.x, 120) << "one line running past the box";

  t->horizontalOverflow = HorizontalWrapMode::Wrap;
  t->text = "Supercalifragilistic";
  EXPECT_GT(t->layout().lineCount, 1) << "a word wider than the box breaks inside";

  // A hyphen is a place to break: "Double-" then "Decker" whole, never "Double-Decke" / "r".
  float box = std::max(Width("Double-"), Width("Decker")) + 4;
  // The box holds either half of the name but not both, so the line has to break after the hyphen
  // at index 6. Decker then covers indices 7 to 12.
  Text* name = Label("Double-Decker Bus", {box, 200});
  name->fontSize = 20;
  // Glyphs on one line share a bottom edge here, so that height serves to tell lines apart; a
  // greater value is a higher line.
  auto lineOf = [&](size_t source) {
    for (const PlacedGlyph& g : name->layout().glyphs)
      if (g.sourceIndex == source) return g.rect.yMin();
    ADD_FAILURE() << "no glyph for character " << source;
    return 0.0f;
  };
  EXPECT_GT(lineOf(0), lineOf(7)) << "Decker starts the second line";
  EXPECT_FLOAT_EQ(lineOf(7), lineOf(12)) << "and stays whole";
}

TEST_F(TextTest, AlignmentAndCaretPositions) {
  Text* t = Label("ab", {200, 100});
  t->alignment = TextAnchor::MiddleRight;
  const TextLayout& l = t->layout();
  // There is one caret position before each character and one after the last, and with right
  // alignment that last one sits on the box's right edge.
  ASSERT_EQ(l.caretPositions.size(), 3u);
  EXPECT_NEAR(l.caretPositions[2].x, 200, 1e-3f);
  EXPECT_LT(l.caretPositions[0].x, l.caretPositions[1].x);
  float mid = l.caretPositions[0].y + l.caretHeight * 0.5f;
  EXPECT_NEAR(mid, 50, 3);
}

}  // namespace
}  // namespace engine
