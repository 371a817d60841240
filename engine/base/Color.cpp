/*
 * Converts colours between RGB and HSV, with hue running from 0 to 1, and between colours and hex
 * text. Writing text goes through Color32, so values are clamped and rounded to bytes first.
 */
#include "engine/base/Color.h"

#include <cctype>
#include <cstdio>

namespace engine {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::fmax(c.r, std::fmax(c.g, c.b));
  float mn = std::fmin(c.r, std::fmin(c.g, c.b));
  float d = mx - mn;
  v = mx;
  s = mx > 0.0f ? d / mx : 0.0f;
  // Greys have no hue, and returning here avoids dividing by zero below.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  // Each dominant channel owns two of the six hue sectors. When red leads and blue exceeds green,
  // 6 is added to stay positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, or about 0.917 after the
  // division.
  if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
  else h = (c.r - c.g) / d + 4.0f;
  h /= 6.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  // The whole part picks the sector and f is the position inside it: hue 0.25 becomes 1.5, so
  // sector 1 with f 0.5.
  int i = static_cast<int>(std::floor(h)) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  Color c;
  switch (i) {
    case 0: c = {v, t, p}; break;
    case 1: c = {q, v, p}; break;
    case 2: c = {p, v, t}; break;
    case 3: c = {p, q, v}; break;
    case 4: c = {t, p, v}; break;
    default: c = {v, p, q}; break;
  }
  if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f};
  return c;
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
  std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Every digit is checked first because stoi would read "1g" as 1 and throw on "gg". On failure
  // out is left untouched.
  for (char ch : hex)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  auto byteAt = [&](size_t i) { return static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f; };
  out = {byteAt(0), byteAt(2), byteAt(4), hex.size() == 8 ? byteAt(6) : 1.0f};
  return true;
}

std::string Color::ToHtmlRGB() const {
  Color32 c(*this);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

std::string Color::ToHtmlRGBA() const {
  Color32 c(*this);
  char buf[10];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace engine
