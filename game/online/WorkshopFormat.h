#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"

namespace game {

// The texts the workshop window writes the same way in several places.
class WorkshopFormat {
 public:
  // Whole number with "," between thousands ("1,234,567"), whatever the locale.
  static std::string Thousands(int64_t value);
  // Six upper-case hexadecimal digits of red, green and blue.
  static std::string HexRgb(engine::Color color);
  // "by <color=#RRGGBB>author</color>".
  static std::string AuthorLine(engine::Color color, const std::string& author);
  static std::string LowerCase(std::string text);
  // True for the empty text and text of white space only.
  static bool IsBlank(const std::string& text);
  // Whether `text` contains `part`, ignoring the case of ASCII letters.
  static bool ContainsIgnoreCase(const std::string& text, const std::string& part);
};

}  // namespace game
