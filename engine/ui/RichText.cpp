/*
 * Parsing decodes the UTF-8 into code points, then makes one pass holding a current style and a
 * stack of the styles that open tags replaced. An accepted tag changes that style or appends a
 * sprite, and its own characters vanish. A refused tag gives up only its '<' as text, and the scan
 * goes on from the next character. Decoding and encoding keep no state, so they can be used
 * without parsing.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>
#include <map>

namespace engine {

namespace {
// The style in force at the scan position. The colored flag is separate from the colour so that an
// explicit white differs from no colour tag at all.
struct Style {
  Color color = Color::white();
  bool colored = false;
  float sizeScale = 1.0f;
  bool bold = false;
};

enum class TagKind { Color, Size, Bold };

// Holds the whole style from before the tag, so closing restores it in one assignment. This works
// because only the innermost tag can be closed.
struct OpenTag {
  TagKind kind;
  Style before;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Turns a size value into a scale: "50%" gives 0.5 whatever the base, and "30" against a base of
// 20 gives 1.5. On failure the scale is left unset.
bool ParseSize(const std::string& v, float baseSize, float& scale) {
  if (v.empty()) return false;
  bool percent = v.back() == '%';
  std::string num = percent ? v.substr(0, v.size() - 1) : v;
  char* end = nullptr;
  float n = std::strtof(num.c_str(), &end);
  // The end pointer must reach the last character, which refuses "12px". Writing !(n > 0) rather
  // than n <= 0 refuses NaN too, and the upper limit catches infinity.
  if (num.empty() || end != num.c_str() + num.size() || !(n > 0) || n > 10000) return false;
  scale = percent ? n / 100.0f : (baseSize > 0 ? n / baseSize : 1.0f);
  return true;
}

// The text between '<' and '>' as ASCII; empty when it holds anything else.
std::string TagText(const std::u32string& s, size_t open, size_t close) {
  std::string t;
  for (size_t i = open + 1; i < close; ++i) {
    if (s[i] > 0x7f) return {};
    t += static_cast<char>(s[i]);
  }
  return t;
}

// Applies one tag; false when it is not one we understand (it then shows as text).
bool ApplyTag(const std::string& tag, std::vector<OpenTag>& stack, Style& style, float baseSize,
              std::vector<StyledChar>& out) {
  if (tag.empty()) return false;
  if (tag[0] == '/') {
    std::string name = Lower(tag.substr(1));
    TagKind kind;
    if (name == "color") kind = TagKind::Color;
    else if (name == "size") kind = TagKind::Size;
    else if (name == "b") kind = TagKind::Bold;
    else return false;
    // A closing tag must match the innermost open one. In "<b><size=50%>x</b>" the "</b>" shows as
    // text and both tags stay open.
    if (stack.empty() || stack.back().kind != kind) return false;
    style = stack.back().before;
    stack.pop_back();
    return true;
  }
  if (Lower(tag) == "b") {
    stack.push_back({TagKind::Bold, style});
    style.bold = true;
    return true;
  }
  size_t eq = tag.find('=');
  if (eq == std::string::npos) return false;
  std::string name = Lower(tag.substr(0, eq));
  std::string value = Unquote(tag.substr(eq + 1));
  if (name == "color") {
    Color c;
    // Values starting with '#' go to the HTML parser first; everything else must be a known name,
    // matched without regard to case.
    if (!(value.size() > 1 && value[0] == '#' && Color::TryParseHtml(value, c)) && !RichText::NamedColor(Lower(value), c))
      return false;
    stack.push_back({TagKind::Color, style});
    style.color = c;
    style.colored = true;
    return true;
  }
  if (name == "size") {
    float scale;
    if (!ParseSize(value, baseSize, scale)) return false;
    stack.push_back({TagKind::Size, style});
    style.sizeScale = scale;
    return true;
  }
  // A sprite is appended at once and pushes nothing, so it needs no closing tag. It takes the
  // current size but not the colour or boldness, and its name keeps its case.
  if (name == "sprite name") {
    if (value.empty()) return false;
    StyledChar sc;
    sc.ch = RichText::kSpriteChar;
    sc.sprite = value;
    sc.sizeScale = style.sizeScale;
    out.push_back(sc);
    return true;
  }
  return false;
}

StyledChar Plain(char32_t c, const Style& s) {
  StyledChar sc;
  sc.ch = c;
  sc.color = s.color;
  sc.colored = s.colored;
  sc.sizeScale = s.sizeScale;
  sc.bold = s.bold;
  return sc;
}
}  // namespace

std::vector<StyledChar> RichText::Parse(const std::string& utf8, bool richText, float baseSize) {
  std::u32string s = DecodeUtf8(utf8);
  std::vector<StyledChar> out;
  out.reserve(s.size());
  Style style;
  std::vector<OpenTag> stack;
  for (size_t i = 0; i < s.size(); ++i) {
    if (richText && s[i] == U'<') {
      // The nearest '>' ends the candidate. In "a < b <b>c" the first candidate is " b <b", which
      // is refused, and the real tag is still found when the scan reaches it.
      size_t close = s.find(U'>', i + 1);
      if (close != std::u32string::npos) {
        std::string tag = TagText(s, i, close);
        // "sprite name=..." keeps its space; other tags are single words.
        if (ApplyTag(tag, stack, style, baseSize, out)) {
          // Stops on the '>', which the loop's increment then steps over.
          i = close;
          continue;
        }
      }
    }
    // Dropped with rich text on or off, so a CR LF pair yields a single line feed.
    if (s[i] == U'\r') continue;
    out.push_back(Plain(s[i], style));
  }
  return out;
}

// The lookup is exact and the keys are lower case, so callers must lower the name first. An
// unknown name leaves the output untouched.
bool RichText::NamedColor(const std::string& name, Color& out) {
  static const std::map<std::string, const char*> names = {
      {"aqua", "#00FFFF"},      {"black", "#000000"},   {"blue", "#0000FF"},   {"brown", "#A52A2A"},
      {"cyan", "#00FFFF"},      {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"}, {"green", "#008000"},
      {"grey", "#808080"},      {"gray", "#808080"},    {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
      {"magenta", "#FF00FF"},   {"maroon", "#800000"},  {"navy", "#000080"},   {"olive", "#808000"},
      {"orange", "#FFA500"},    {"purple", "#800080"},  {"red", "#FF0000"},    {"silver", "#C0C0C0"},
      {"teal", "#008080"},      {"white", "#FFFFFF"},   {"yellow", "#FFFF00"},
  };
  auto it = names.find(name);
  return it != names.end() && Color::TryParseHtml(it->second, out);
}

std::u32string RichText::DecodeUtf8(const std::string& in) {
  std::u32string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    auto b = static_cast<unsigned char>(in[i]);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
    // continuation byte or an impossible lead.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= in.size()) {
      out.push_back(0xFFFD);  // a broken sequence shows as the replacement mark
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
    // following bytes. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is U+00E9.
    char32_t c = extra == 0 ? b : (b & (0x3f >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
      if ((n & 0xc0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3f);
    }
    out.push_back(ok && c <= 0x10FFFF ? c : 0xFFFD);
    // After a bad continuation only the lead byte is skipped, so C3 41 gives the replacement mark
    // and then 'A' instead of losing the letter.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

std::string RichText::EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      // Three bytes carry four, six and six bits: U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

}  // namespace engine
