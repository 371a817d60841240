/*
 * Builds the workshop window's display texts from plain values; the functions keep no state, and
 * AuthorLine and ContainsIgnoreCase lean on the other helpers.
 */
#include "game/online/WorkshopFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace game {

std::string WorkshopFormat::Thousands(int64_t value) {
  // Negating as unsigned keeps the lowest int64_t valid, where a signed negation would overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits are gathered backwards, so -1234 grows as "432,1-" before the reverse turns it into
    // "-1,234".
    if (count > 0 && count % 3 == 0) out.push_back(',');
    out.push_back(*it);
    ++count;
  }
  if (value < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

std::string WorkshopFormat::HexRgb(engine::Color color) {
  auto byte = [](float v) {
    // Non-finite channels become 0 and the clamp keeps each channel to two digits; 0.5 gives
    // 127.5, which rounds to 128 and prints as 80.
    float c = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    return static_cast<int>(std::lround(c * 255.0f));
  };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return buffer;
}

std::string WorkshopFormat::AuthorLine(engine::Color color, const std::string& author) {
  return "by <color=#" + HexRgb(color) + ">" + author + "</color>";
}

std::string WorkshopFormat::LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool WorkshopFormat::IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool WorkshopFormat::ContainsIgnoreCase(const std::string& text, const std::string& part) {
  return LowerCase(text).find(LowerCase(part)) != std::string::npos;
}

}  // namespace game
