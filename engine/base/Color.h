/*
 * Provides a float colour for arithmetic and an 8-bit one, with implicit conversions both ways.
 * Going to bytes clamps each channel to 0..1 and rounds it, so HDR range is lost, while going back
 * divides by 255. The arithmetic operators treat alpha like the other channels and do not clamp.
 */
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/base/Mathf.h"

namespace engine {

// Linear float colour; components may exceed 1 for HDR tints.
struct Color {
  // The default is opaque black, whereas a default Color32 has alpha 0.
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure (1, 1, 0), so comparing it with a hand-made yellow fails.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled too: red() * 0.5f has alpha 0.5. Use WithAlpha afterwards to keep a colour
  // opaque while dimming it.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Compares floats exactly, so colours that went through arithmetic may differ by rounding.
  constexpr bool operator==(const Color& o) const = default;

  static Color Lerp(Color x, Color y, float t) {
    // Clamping prevents extrapolation, so t = 1.5 gives the same result as t = 1.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // The weights add up to 1, so white gives about 1. Alpha is ignored.
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, so a result above 1 means the colour itself is in HDR range.
  float maxColorComponent() const { return std::fmax(std::fmax(r, g), b); }

  static void RGBToHSV(Color c, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false on malformed text.
  static bool TryParseHtml(const std::string& text, Color& out);
  std::string ToHtmlRGB() const;   // "RRGGBB"
  std::string ToHtmlRGBA() const;  // "RRGGBBAA"
};

inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// 8-bit colour as stored in textures.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c)  // NOLINT: converts like the float colour it stands for
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  // Dividing by 255 maps the full byte range onto 0..1, with 255 giving exactly 1.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }  // NOLINT
  constexpr bool operator==(const Color32& o) const = default;
  // Clamping comes before the narrowing cast, which would otherwise wrap: 2.0 gives 255, and 0.25
  // gives 63.75, rounded to 64.
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }
};

}  // namespace engine
