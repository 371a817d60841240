#include "engine/io/Record.h"

#include <charconv>
#include <cstdlib>

namespace engine::record_detail {

// The shortest text that reads back as the same float, held as the double it spells, so
// 0.1f is written "0.1" and still parses back to exactly 0.1f.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

Json DoubleJson(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

namespace {
std::string Got(const Json& in) { return std::string(", got ") + in.type_name(); }
}  // namespace

bool Expect(const Json& in, Json::value_t type, const char* what, ReadError& error) {
  if (in.type() == type) return true;
  error = {"", std::string("expected ") + what + Got(in)};
  return false;
}

bool ReadInteger(const Json& in, long long min, unsigned long long max, long long& out, ReadError& error) {
  bool inRange = false;
  if (in.is_number_unsigned()) {
    auto v = in.get<unsigned long long>();
    inRange = v <= max;
    out = static_cast<long long>(v);
  } else if (in.is_number_integer()) {
    auto v = in.get<long long>();
    inRange = v >= min && (v < 0 || static_cast<unsigned long long>(v) <= max);
    out = v;
  } else if (in.is_number_float()) {
    // Whole numbers written with a fraction part ("3.0") still count as integers.
    double d = in.get<double>();
    if (d != std::floor(d)) {
      error = {"", "expected a whole number, got " + in.dump()};
      return false;
    }
    inRange = d >= static_cast<double>(min) && d <= static_cast<double>(max);
    out = inRange ? static_cast<long long>(d) : 0;
  } else {
    error = {"", "expected a whole number" + Got(in)};
    return false;
  }
  if (!inRange) error = {"", "number " + in.dump() + " is out of range"};
  return inRange;
}

bool ReadDouble(const Json& in, double& out, ReadError& error) {
  if (!in.is_number()) {
    error = {"", "expected a number" + Got(in)};
    return false;
  }
  out = in.get<double>();
  return true;
}

bool FitsFloat(double value, ReadError& error) {
  // Halfway past the largest float: anything from here on would round to infinity.
  static const double kLimit = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  if (std::fabs(value) < kLimit) return true;
  error = {"", "number " + Json(value).dump() + " is out of range"};
  return false;
}

bool NestedRead::Allowed() const {
  if (error_.depth <= kMaxReadDepth) return true;
  error_.message = "nested deeper than " + std::to_string(kMaxReadDepth) + " levels";
  return false;
}

void PrependField(ReadError& error, const char* name) {
  error.path.insert(0, std::string(".").append(name));
}

void PrependIndex(ReadError& error, size_t index) {
  error.path.insert(0, std::string("[").append(std::to_string(index)).append("]"));
}

std::string Describe(const char* recordName, const ReadError& error) {
  // A path through deeply nested data would fill a whole dialogue; its two ends say where.
  constexpr size_t kShownEnd = 48;
  std::string path = error.path;
  if (path.size() > 3 * kShownEnd) path = path.substr(0, kShownEnd) + "..." + path.substr(path.size() - kShownEnd);
  return std::string(recordName) + path + ": " + error.message;
}

std::string Dump(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Nesting the JSON library would build before any record reader sees it: a file of
// nothing but opening brackets would become millions of nested values. Text nested a
// little too deep is left to the record reader, whose error names where it happened.
constexpr int kMaxParseDepth = 100 * kMaxReadDepth;

bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxParseDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<Json> Parse(std::string_view text) {
  if (NestsTooDeep(text))
    return Result<Json>::Fail("nested deeper than " + std::to_string(kMaxReadDepth) + " levels");
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {  // syntax errors, and numbers too large for a double
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto close = what.find("] "); what.starts_with("[") && close != std::string::npos) what.erase(0, close + 2);
    return Result<Json>::Fail("not valid JSON: " + what);
  }
}

}  // namespace engine::record_detail
