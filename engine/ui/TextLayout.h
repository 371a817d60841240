#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class Sprite;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  std::shared_ptr<Font> font;
  std::shared_ptr<Font> boldFont;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  float characterSpacing = 0.0f;  // extra pixels after every character
  bool richText = true;
  Color color = Color::white();
};

// One placed character: a glyph from a font's atlas, or an inline sprite.
struct PlacedGlyph {
  Rect rect;  // in the box's space: origin at the box's bottom-left
  char32_t ch = 0;
  int pixelSize = 0;
  Font* font = nullptr;
  std::shared_ptr<Sprite> sprite;
  Color color;
  size_t sourceIndex = 0;  // index among the parsed characters
};

// Text laid out in a box: lines broken at spaces (or inside a word too long for a
// line) when wrapping, aligned on both axes, lines that do not fit dropped when
// truncating. Caret positions cover every character index, so an editor can place a
// caret or a selection between any two characters.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vec2 size;               // extent of all lines, dropped lines included
  int lineCount = 0;       // lines the text needed
  int visibleLines = 0;    // lines shown
  std::vector<Vec2> caretPositions;  // per index 0..count, bottom of the caret
  float caretHeight = 0;

  static TextLayout Build(const std::string& text, const TextSettings& settings, Vec2 boxSize);
};

}  // namespace engine
