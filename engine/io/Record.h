#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Result.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

// Plain records that read and write themselves as JSON. A struct lists its fields once,
// in the order they are written:
//
//   struct WheelData {
//     int id = 0;
//     bool isReversed = false;
//     BRELLOW_RECORD(WheelData, id, isReversed)
//   };
//
// Field types: bool, integers, float, double, std::string, enums (as their integer),
// nested records, std::vector of any of these (std::vector<uint8_t> is a number array),
// std::optional (an empty one is left out), and the engine's vectors, colours, rects,
// quaternion and bounds (as objects of their components). A type the record cannot
// change is made a record from outside with BRELLOW_RECORD_OUTSIDE at global scope.

#define BRELLOW_RECORD_PARENS ()
#define BRELLOW_RECORD_EXPAND(...) BRELLOW_RECORD_EXPAND4(BRELLOW_RECORD_EXPAND4(BRELLOW_RECORD_EXPAND4(BRELLOW_RECORD_EXPAND4(__VA_ARGS__))))
#define BRELLOW_RECORD_EXPAND4(...) BRELLOW_RECORD_EXPAND3(BRELLOW_RECORD_EXPAND3(BRELLOW_RECORD_EXPAND3(BRELLOW_RECORD_EXPAND3(__VA_ARGS__))))
#define BRELLOW_RECORD_EXPAND3(...) BRELLOW_RECORD_EXPAND2(BRELLOW_RECORD_EXPAND2(BRELLOW_RECORD_EXPAND2(BRELLOW_RECORD_EXPAND2(__VA_ARGS__))))
#define BRELLOW_RECORD_EXPAND2(...) BRELLOW_RECORD_EXPAND1(BRELLOW_RECORD_EXPAND1(BRELLOW_RECORD_EXPAND1(BRELLOW_RECORD_EXPAND1(__VA_ARGS__))))
#define BRELLOW_RECORD_EXPAND1(...) __VA_ARGS__
// Up to 256 fields.
#define BRELLOW_RECORD_FOR_EACH(macro, ...) \
  __VA_OPT__(BRELLOW_RECORD_EXPAND(BRELLOW_RECORD_STEP(macro, __VA_ARGS__)))
#define BRELLOW_RECORD_STEP(macro, a, ...) \
  macro(a) __VA_OPT__(BRELLOW_RECORD_AGAIN BRELLOW_RECORD_PARENS(macro, __VA_ARGS__))
#define BRELLOW_RECORD_AGAIN() BRELLOW_RECORD_STEP

#define BRELLOW_RECORD_FIELD(f) visit(#f, f);
#define BRELLOW_RECORD_SELF_FIELD(f) visit(#f, self.f);

#define BRELLOW_RECORD(Type, ...)                                                      \
  static constexpr const char* kRecordName = #Type;                                    \
  template <typename Visitor>                                                          \
  void VisitRecordFields(Visitor&& visit) {                                            \
    BRELLOW_RECORD_FOR_EACH(BRELLOW_RECORD_FIELD, __VA_ARGS__)                         \
  }                                                                                    \
  template <typename Visitor>                                                          \
  void VisitRecordFields(Visitor&& visit) const {                                      \
    BRELLOW_RECORD_FOR_EACH(BRELLOW_RECORD_FIELD, __VA_ARGS__)                         \
  }

#define BRELLOW_RECORD_OUTSIDE(Type, ...)                                              \
  template <>                                                                          \
  struct engine::RecordFields<Type> {                                                  \
    static constexpr const char* kRecordName = #Type;                                  \
    template <typename Self, typename Visitor>                                         \
    static void Visit(Self& self, Visitor&& visit) {                                   \
      BRELLOW_RECORD_FOR_EACH(BRELLOW_RECORD_SELF_FIELD, __VA_ARGS__)                  \
    }                                                                                  \
  };

namespace engine {

using Json = nlohmann::ordered_json;

// Specialised (through BRELLOW_RECORD_OUTSIDE) for types that are records from outside.
template <typename T>
struct RecordFields;

namespace record_detail {

template <typename T>
concept InsideRecord = requires(T& t) { t.VisitRecordFields([](const char*, auto&) {}); };
template <typename T>
concept OutsideRecord = requires(T& t) { RecordFields<T>::Visit(t, [](const char*, auto&) {}); };
template <typename T>
concept IsRecord = InsideRecord<T> || OutsideRecord<T>;

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IntegerOf {
  using type = T;
};
template <typename T>
  requires std::is_enum_v<T>
struct IntegerOf<T> {
  using type = std::underlying_type_t<T>;
};

template <typename T, typename Visitor>
void VisitFields(T& record, Visitor&& visit) {
  if constexpr (InsideRecord<std::remove_const_t<T>>)
    record.VisitRecordFields(visit);
  else
    RecordFields<std::remove_const_t<T>>::Visit(record, visit);
}

template <typename T>
const char* RecordName() {
  if constexpr (InsideRecord<T>) return T::kRecordName;
  else return RecordFields<T>::kRecordName;
}

// The state of a read: how deeply nested the value being read is, and where the read went
// wrong: the path to the value ("objects[2].position.x") and why.
struct ReadError {
  std::string path;
  std::string message;
  int depth = 0;
};

// Records may hold lists of themselves, and the reader recurses with the data: a file
// nested deeper than this is refused rather than allowed to run the reader off its stack.
// Real data stays far below it.
constexpr int kMaxReadDepth = 200;

// Counts one level of nesting for as long as it lives.
class NestedRead {
 public:
  explicit NestedRead(ReadError& error) : error_(error) { ++error_.depth; }
  ~NestedRead() { --error_.depth; }
  NestedRead(const NestedRead&) = delete;
  NestedRead& operator=(const NestedRead&) = delete;
  // False, with the error set, when the data is nested too deeply.
  bool Allowed() const;

 private:
  ReadError& error_;
};

Json FloatJson(float value);
Json DoubleJson(double value);
bool ReadInteger(const Json& in, long long min, unsigned long long max, long long& out, ReadError& error);
bool ReadDouble(const Json& in, double& out, ReadError& error);
bool FitsFloat(double value, ReadError& error);
bool Expect(const Json& in, Json::value_t type, const char* what, ReadError& error);
void PrependField(ReadError& error, const char* name);
void PrependIndex(ReadError& error, size_t index);

template <typename T>
Json Write(const T& value);
template <typename T>
bool Read(const Json& in, T& out, ReadError& error);

template <typename T>
Json WriteRecord(const T& record) {
  Json out = Json::object();
  VisitFields(record, [&](const char* name, const auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (IsOptional<F>::value) {
      if (field) out[name] = Write(*field);
    } else {
      out[name] = Write(field);
    }
  });
  return out;
}

template <typename T>
bool ReadRecord(const Json& in, T& record, ReadError& error) {
  if (!Expect(in, Json::value_t::object, "an object", error)) return false;
  NestedRead level(error);
  if (!level.Allowed()) return false;
  bool ok = true;
  VisitFields(record, [&](const char* name, auto& field) {
    if (!ok) return;
    auto it = in.find(name);
    if (it == in.end() || it->is_null()) return;  // missing keys keep their defaults
    if (!Read(*it, field, error)) {
      PrependField(error, name);
      ok = false;
    }
  });
  return ok;
}

template <typename T>
Json Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatJson(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return DoubleJson(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(Write(item));
    return out;
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : Json();
  } else {
    static_assert(IsRecord<T>, "not a record field type: declare it with BRELLOW_RECORD");
    return WriteRecord(value);
  }
}

template <typename T>
bool Read(const Json& in, T& out, ReadError& error) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!Expect(in, Json::value_t::boolean, "true or false", error)) return false;
    out = in.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    using I = typename IntegerOf<T>::type;
    long long v = 0;
    if (!ReadInteger(in, static_cast<long long>(std::numeric_limits<I>::min()),
                     static_cast<unsigned long long>(std::numeric_limits<I>::max()), v, error))
      return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    if (!ReadDouble(in, v, error)) return false;
    if constexpr (std::is_same_v<T, float>)
      if (!FitsFloat(v, error)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!Expect(in, Json::value_t::string, "a string", error)) return false;
    out = in.get<std::string>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!Expect(in, Json::value_t::array, "a list", error)) return false;
    NestedRead level(error);
    if (!level.Allowed()) return false;
    T items(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i].is_null()) continue;
      typename T::value_type item{};  // through a local, so std::vector<bool> works too
      if (!Read(in[i], item, error)) {
        PrependIndex(error, i);
        return false;
      }
      items[i] = std::move(item);
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type v{};
    if (!Read(in, v, error)) return false;
    out = std::move(v);
    return true;
  } else {
    static_assert(IsRecord<T>, "not a record field type: declare it with BRELLOW_RECORD");
    return ReadRecord(in, out, error);
  }
}

std::string Dump(const Json& json, int indent);
Result<Json> Parse(std::string_view text);
std::string Describe(const char* recordName, const ReadError& error);

}  // namespace record_detail

class Records {
 public:
  // Compact UTF-8 JSON with the fields in declaration order.
  template <typename T>
  static std::string ToJson(const T& record) {
    return record_detail::Dump(ToJsonValue(record), -1);
  }
  // The same, indented.
  template <typename T>
  static std::string ToJsonPretty(const T& record) {
    return record_detail::Dump(ToJsonValue(record), 4);
  }
  // Unknown keys are ignored and missing or null ones keep the record's defaults; a key
  // holding the wrong kind of value is an error naming it.
  template <typename T>
  static Result<T> FromJson(std::string_view text) {
    auto json = record_detail::Parse(text);
    if (!json) return Result<T>::Fail(std::string(record_detail::RecordName<T>()) + ": " + json.error());
    return FromJsonValue<T>(*json);
  }

  template <typename T>
  static Json ToJsonValue(const T& record) {
    return record_detail::WriteRecord(record);
  }
  template <typename T>
  static Result<T> FromJsonValue(const Json& json) {
    T record{};
    record_detail::ReadError error;
    if (!record_detail::ReadRecord(json, record, error))
      return Result<T>::Fail(record_detail::Describe(record_detail::RecordName<T>(), error));
    return record;
  }
};

}  // namespace engine

BRELLOW_RECORD_OUTSIDE(engine::Vec2, x, y)
BRELLOW_RECORD_OUTSIDE(engine::Vec2Int, x, y)
BRELLOW_RECORD_OUTSIDE(engine::Vec3, x, y, z)
BRELLOW_RECORD_OUTSIDE(engine::Vec4, x, y, z, w)
BRELLOW_RECORD_OUTSIDE(engine::Quaternion, x, y, z, w)
BRELLOW_RECORD_OUTSIDE(engine::Color, r, g, b, a)
BRELLOW_RECORD_OUTSIDE(engine::Color32, r, g, b, a)
BRELLOW_RECORD_OUTSIDE(engine::Rect, x, y, width, height)
BRELLOW_RECORD_OUTSIDE(engine::RectInt, x, y, width, height)
BRELLOW_RECORD_OUTSIDE(engine::Bounds, center, extents)
