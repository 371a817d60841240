/*
 * Turns a string into positioned glyphs and caret positions. Build parses the markup into styled
 * characters, Measure gives each one a pixel size and an advance, BreakLines groups them into
 * ranges, and a last pass places the lines from the top of the box downwards. Items stay parallel
 * to the parsed characters throughout, which is what lets a caret index address any of them.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextSprites.h"

namespace engine {

namespace {
// A character measured for layout.
struct Item {
  // Index of the parsed character, carried along as the caret and source index.
  size_t src = 0;
  char32_t ch = 0;
  Font* font = nullptr;
  int px = 0;
  float advance = 0;
  std::shared_ptr<Sprite> sprite;
  Vec2 spriteSize;
  Color color;
  bool newline = false;
  bool space = false;
};

// A run of items on one line. The ranges adjoin without gaps, so trailing spaces and newlines
// still belong to a line and get carets.
struct Line {
  size_t begin = 0, end = 0;  // items [begin, end)
  float width = 0;            // without trailing spaces
  int maxPx = 0;
};

std::vector<Item> Measure(const std::vector<StyledChar>& chars, const TextSettings& s) {
  std::vector<Item> items;
  items.reserve(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    Item it;
    it.src = i;
    it.ch = c.ch;
    it.font = (c.bold && s.boldFont && s.boldFont->loaded() ? s.boldFont : s.font).get();
    // Rounded to whole pixels and kept at 1 or more, so tiny sizes in markup still ask the font
    // for a valid size.
    it.px = std::clamp(static_cast<int>(std::lround(s.fontSize * c.sizeScale)), 1, Font::kMaxPixelSize);
    // A colour from markup replaces the base colour but keeps its opacity as a factor.
    it.color = c.colored ? Color(c.color.r, c.color.g, c.color.b, c.color.a * s.color.a) : s.color;
    it.newline = c.ch == U'\n';
    it.space = c.ch == U' ' || c.ch == U'\t';
    if (it.newline) {
      // no width
    } else if (!c.sprite.empty()) {
      it.sprite = TextSprites::Find(c.sprite);
      if (it.sprite && it.sprite->rect().height > 0) {
        float h = static_cast<float>(it.px);
        // Scales the sprite to the text's pixel size and keeps its proportions: a 64 by 32 sprite
        // at 16 pixels becomes 32 by 16.
        it.spriteSize = {h * it.sprite->rect().width / it.sprite->rect().height, h};
        it.advance = it.spriteSize.x + s.characterSpacing;
      }
    } else if (it.font) {
      // A tab is measured as one space. A missing glyph keeps an advance of zero, without
      // character spacing.
      if (const GlyphInfo* g = it.font->Glyph(c.ch == U'\t' ? U' ' : c.ch, it.px)) it.advance = g->advance + s.characterSpacing;
    }
    items.push_back(std::move(it));
  }
  return items;
}

// Trailing spaces are left out so that they do not shift centred or right-aligned lines.
float Width(const std::vector<Item>& items, size_t begin, size_t end) {
  while (end > begin && (items[end - 1].space || items[end - 1].newline)) --end;
  float w = 0;
  for (size_t i = begin; i < end; ++i) w += items[i].advance;
  return w;
}

// Greedy breaking. With advances of 10 and a box of 45, "ab cd" overflows at d (50), closes after
// the space with a width of 20, and carries c over to the next line.
std::vector<Line> BreakLines(const std::vector<Item>& items, bool wrap, float boxWidth) {
  std::vector<Line> lines;
  size_t start = 0;
  float x = 0;
  size_t lastSpace = SIZE_MAX;
  auto close = [&](size_t end) {
    lines.push_back({start, end, Width(items, start, end), 0});
    start = end;
    lastSpace = SIZE_MAX;
    x = 0;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.newline) {
      // The newline stays on the line it ends, so text ending in one gets a further, empty line.
      close(i + 1);
      continue;
    }
    // Spaces may hang past the edge and never cause a break. Requiring i > start leaves at least
    // one item on each line, even in a box narrower than a character; the small slack absorbs
    // float error.
    if (wrap && !it.space && x + it.advance > boxWidth + 0.01f && i > start) {
      if (lastSpace != SIZE_MAX) {
        close(lastSpace + 1);
        // Counts again the items already passed that now open the new line.
        for (size_t k = start; k < i; ++k) x += items[k].advance;
      } else {
        close(i);
      }
    }
    x += it.advance;
    // A line may end after a space or a hyphen: "Double-Decker" breaks as "Double-" and
    // "Decker" before it breaks inside a word.
    if (it.space || it.ch == U'-') lastSpace = i;
  }
  lines.push_back({start, items.size(), Width(items, start, items.size()), 0});
  return lines;
}
}  // namespace

TextLayout TextLayout::Build(const std::string& text, const TextSettings& s, Vec2 box) {
  TextLayout out;
  if (!s.font || !s.font->loaded()) {
    // Without a loaded font nothing is drawn, but each character index still has a caret entry.
    out.caretPositions.assign(RichText::DecodeUtf8(text).size() + 1, Vec2{});
    return out;
  }
  auto chars = RichText::Parse(text, s.richText, s.fontSize);
  auto items = Measure(chars, s);
  auto lines = BreakLines(items, s.horizontalOverflow == HorizontalWrapMode::Wrap, box.x);
  int basePx = std::clamp(static_cast<int>(std::lround(s.fontSize)), 1, Font::kMaxPixelSize);
  std::vector<float> heights;
  float total = 0, widest = 0;
  for (Line& l : lines) {
    // The base size is the minimum, so empty lines keep their height and smaller markup does not
    // pull lines together.
    l.maxPx = basePx;
    for (size_t i = l.begin; i < l.end; ++i)
      if (!items[i].newline) l.maxPx = std::max(l.maxPx, items[i].px);
    heights.push_back(s.font->LineHeight(l.maxPx) * s.lineSpacing);
    total += heights.back();
    widest = std::max(widest, l.width);
  }
  out.size = {widest, total};
  out.lineCount = static_cast<int>(lines.size());
  out.caretHeight = s.font->LineHeight(basePx);

  size_t visible = lines.size();
  float blockHeight = total;
  // Takes whole lines from the top until one does not fit: with heights of 20 and a box of 50, two
  // lines show and the block is 40 high.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    visible = 0;
    blockHeight = 0;
    while (visible < lines.size() && blockHeight + heights[visible] <= box.y + 0.5f) blockHeight += heights[visible++];
  }
  out.visibleLines = static_cast<int>(visible);

  out.caretPositions.assign(chars.size() + 1, Vec2{});
  // Y grows upwards, so the spare height is taken off the top: a block of 40 in a box of 50,
  // aligned to the middle, starts at 45.
  float top = box.y - (box.y - blockHeight) * AnchorFractionY(s.alignment);
  float fx = AnchorFractionX(s.alignment);
  // Dropped lines are walked too, as their characters need carets. After a final newline two lines
  // end at the last item, and the later one sets the closing caret.
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float baseline = top - s.font->Ascender(l.maxPx);
    float bottom = baseline + s.font->Descender(l.maxPx);
    float x = (box.x - l.width) * fx;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Item& it = items[i];
      out.caretPositions[it.src] = {x, bottom};
      if (li < visible && !it.newline && !it.space) {
        PlacedGlyph pg;
        pg.ch = it.ch;
        pg.pixelSize = it.px;
        pg.font = it.font;
        pg.color = it.color;
        pg.sourceIndex = it.src;
        if (it.sprite) {
          pg.sprite = it.sprite;
          pg.rect = {x, baseline + s.font->Descender(it.px) * 0.5f, it.spriteSize.x, it.spriteSize.y};
          out.glyphs.push_back(pg);
        } else if (const GlyphInfo* g = it.font ? it.font->Glyph(it.ch, it.px) : nullptr; g && g->width > 0) {
          pg.rect = {x + static_cast<float>(g->left), baseline + static_cast<float>(g->top - g->height),
                     static_cast<float>(g->width), static_cast<float>(g->height)};
          out.glyphs.push_back(pg);
        }
      }
      // Spaces and blank glyphs are not drawn but still move the pen.
      if (!it.newline) x += it.advance;
    }
    // After the last character of the line (or after its newline, at the next line).
    if (l.end == items.size()) out.caretPositions[chars.size()] = {x, bottom};
    top -= heights[li];
  }
  return out;
}

}  // namespace engine
