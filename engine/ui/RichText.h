#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// One character of parsed text with the style the tags around it gave it. An inline
// sprite is one character (U+FFFC) carrying the sprite's name.
struct StyledChar {
  char32_t ch = 0;
  Color color = Color::white();
  bool colored = false;   // false: the text's own colour
  float sizeScale = 1.0f;
  bool bold = false;
  std::string sprite;
};

// Turns text into styled characters. Tags understood (nesting, each closed by its
// </name>): <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N%> or <size=N>
// (pixels, against the given base size), <b>, and <sprite name="key"> (no closing
// tag). Anything else in angle brackets, an unknown name or a malformed value, stays
// as plain text. With rich text off every character is plain.
class RichText {
 public:
  static constexpr char32_t kSpriteChar = 0xFFFC;
  static std::vector<StyledChar> Parse(const std::string& utf8, bool richText, float baseSize);
  static std::u32string DecodeUtf8(const std::string& utf8);
  static std::string EncodeUtf8(const std::u32string& text);
  // Named colours the colour tag takes.
  static bool NamedColor(const std::string& name, Color& out);
};

}  // namespace engine
