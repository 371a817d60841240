#include "game/core/Utility.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/app/Application.h"

namespace game {

namespace {
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A whole decimal number with optional surrounding blanks and sign; anything else is 0.
int ParsePart(const std::string& part) {
  std::string t = Trim(part);
  if (t.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  if (i >= t.size()) return 0;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
    value = value * 10 + (t[i] - '0');
    if (value > 2147483647LL) return 0;  // does not fit a 32-bit part
  }
  return static_cast<int>(negative ? -value : value);
}

std::vector<std::string> SplitKeepEmpty(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
}  // namespace

std::string Utility::GetGameVersion() { return engine::Application::version(); }

std::vector<int> Utility::ParseVersion(const std::string& version) {
  std::vector<int> parts;
  if (version.empty()) return parts;
  for (auto& p : SplitKeepEmpty(version, '.')) parts.push_back(ParsePart(p));
  return parts;
}

std::string Utility::IntArrayToString(const std::vector<int>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

bool Utility::IsVersionGreaterOrEqual(const std::string& savedVersion, const std::string& targetVersion) {
  std::string saved = Trim(savedVersion), target = Trim(targetVersion);
  if (!saved.empty() && !target.empty() && target.rfind("0.", 0) == 0 && saved.rfind("0.", 0) != 0 &&
      saved.size() > 1 && saved[1] == '.' && (saved[0] == '2' || saved[0] == '3'))
    saved = "0." + saved;
  std::vector<int> a = ParseVersion(saved), b = ParseVersion(target);
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return true;
}

int Utility::GetColorIndex(const std::vector<engine::Color>& colors, engine::Color color) {
  const float kLimit = 9.9999994e-11f;  // (1e-5)^2 in single precision
  for (size_t i = 0; i < colors.size(); ++i) {
    engine::Color d = colors[i] - color;
    if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kLimit) return static_cast<int>(i);
  }
  return -1;
}

std::string Utility::CapitalizeFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  std::string out = text;
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string Utility::FormatFileSize(int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %s", value, kUnits[unit]);
  return buf;
}

engine::Result<int64_t> Utility::ParseFileSize(const std::string& formattedSize) {
  using R = engine::Result<int64_t>;
  std::string t = Trim(formattedSize);
  if (t.empty()) return R::Fail("Input string cannot be null or empty (Parameter 'formattedSize')");
  std::vector<std::string> pieces;
  std::istringstream in(t);
  for (std::string w; in >> w;) pieces.push_back(w);
  if (pieces.size() != 2) return R::Fail("Input string must be in the format '<value> <unit>'");
  std::string number = pieces[0];
  for (char& c : number)
    if (c == ',') c = '.';
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size()) return R::Fail("Invalid number format");
  std::string unit = pieces[1];
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int power = -1;
  for (int i = 0; i < 5; ++i)
    if (unit == kUnits[i]) power = i;
  if (power < 0) return R::Fail("Unknown unit '" + unit + "'");
  double bytes = std::trunc(value * std::pow(1024.0, power));
  // A size that is not a finite number or does not fit 64 bits is refused rather than
  // cast into an undefined value.
  if (!std::isfinite(bytes) || bytes >= 9.2233720368547758e18 || bytes < -9.2233720368547758e18)
    return R::Fail("Invalid number format");
  return static_cast<int64_t>(bytes);
}

}  // namespace game
