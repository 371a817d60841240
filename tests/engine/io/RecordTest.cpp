/*
 * Checks that structs declared with BRELLOW_RECORD turn into JSON and back without loss, and that
 * bad input gives an error naming the exact key. ThingData gathers the supported field kinds, with
 * PartData as a nested record and MemberData as a record that contains itself. Most tests go from
 * struct to text with Records::ToJson and back with FromJson, or feed handwritten JSON straight to
 * FromJson. Defaults in the structs matter, as keys missing from the text leave them in place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/io/Record.h"

using namespace engine;

namespace {

enum class Team { None = 0, Red = 1, Blue = 2 };

struct PartData {
  float health = 100.0f;
  bool broken = false;
  BRELLOW_RECORD(PartData, health, broken)
};

struct ThingData {
  std::string name;
  // Not zero, so a test can tell a default that was kept from a value that was cleared.
  int count = 7;
  double precise = 0.0;
  Team team = Team::None;
  std::vector<uint8_t> icon;
  std::vector<PartData> parts;
  // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
  // cannot be treated like the other lists.
  std::vector<bool> flags;
  Vec3 position;
  Color tint = Color(1, 1, 1, 1);
  std::optional<int> extra;
  BRELLOW_RECORD(ThingData, name, count, precise, team, icon, parts, flags, position, tint, extra)
};

}  // namespace

TEST(Record, WritesCompactInDeclarationOrder) {
  ThingData empty;
  // The expected text ends with tint: an empty optional is left out, not written as null. Enums
  // are written as numbers, and whole floats keep their ".0".
  EXPECT_EQ(Records::ToJson(empty),
            R"({"name":"","count":7,"precise":0.0,"team":0,"icon":[],"parts":[],"flags":[],)"
            R"("position":{"x":0.0,"y":0.0,"z":0.0},"tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0}})");
  PartData part{0.1f, true};
  EXPECT_EQ(Records::ToJson(part), R"({"health":0.1,"broken":true})");
  EXPECT_NE(Records::ToJsonPretty(part).find("\n    \"broken\": true"), std::string::npos);
}

TEST(Record, RoundTripsEveryFieldKind) {
  ThingData in;
  in.name = "Grüße ✓";
  in.count = -42;
  // The sum is not the double nearest to 0.3, so it survives only if enough digits are written.
  in.precise = 0.1 + 0.2;
  in.team = Team::Blue;
  in.icon = {0, 1, 127, 255};
  // 1e-38f is below the smallest normal float, and 3.4028235e38f below is the largest finite one.
  in.parts = {{12.5f, false}, {1e-38f, true}};
  in.flags = {true, false, true};
  in.position = {1.0f / 3.0f, -2.5e7f, 3.4028235e38f};
  in.tint = {0.25f, 0.5f, 0.75f, 0.1f};
  in.extra = 5;
  auto out = Records::FromJson<ThingData>(Records::ToJson(in));
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->name, in.name);
  EXPECT_EQ(out->count, in.count);
  EXPECT_EQ(out->precise, in.precise);
  EXPECT_EQ(out->team, Team::Blue);
  EXPECT_EQ(out->icon, in.icon);
  ASSERT_EQ(out->parts.size(), 2u);
  EXPECT_EQ(out->parts[1].health, 1e-38f);
  EXPECT_TRUE(out->parts[1].broken);
  EXPECT_EQ(out->flags, in.flags);
  EXPECT_EQ(out->position, in.position);
  EXPECT_EQ(out->tint, in.tint);
  EXPECT_EQ(out->extra, 5);
}

TEST(Record, FloatsRoundTripBitExact) {
  uint32_t bits = 0x3DCCCCCDu;  // walks a spread of patterns, subnormals included
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each run and a
    // failure can be repeated.
    bits = bits * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(f)) continue;
    PartData in{f, false};
    auto out = Records::FromJson<PartData>(Records::ToJson(in));
    ASSERT_TRUE(out);
    // Comparing bytes also tells -0.0 from 0.0, which == treats as equal.
    ASSERT_EQ(std::memcmp(&out->health, &f, sizeof f), 0) << Records::ToJson(in);
  }
}

TEST(Record, MissingUnknownAndNullKeysKeepDefaults) {
  auto out = Records::FromJson<ThingData>(R"({"name":"x","fromANewerVersion":{"a":[1,2]},"count":null,"parts":[{"broken":true}]})");
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->name, "x");
  EXPECT_EQ(out->count, 7);
  ASSERT_EQ(out->parts.size(), 1u);
  EXPECT_EQ(out->parts[0].health, 100.0f);
  EXPECT_TRUE(out->parts[0].broken);
  EXPECT_FALSE(out->extra.has_value());
  EXPECT_EQ(out->tint, Color(1, 1, 1, 1));
}

TEST(Record, BadInputNamesTheKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each expected text is a part of the message, not all of it. 3000000000 is past the int maximum
  // of 2147483647, and 1e39 past the largest float. -1E411 does not even fit a double, so it fails
  // as invalid JSON before any field is looked at.
  for (auto c : {
           Case{R"({"count":"seven"})", "ThingData.count: expected a whole number, got string"},
           Case{R"({"count":2.5})", "ThingData.count: expected a whole number"},
           Case{R"({"count":3000000000})", "ThingData.count: number 3000000000 is out of range"},
           Case{R"({"parts":[{"health":1e39}]})", "ThingData.parts[0].health: number 1e+39 is out of range"},
           Case{R"({"icon":[1,256]})", "ThingData.icon[1]: number 256 is out of range"},
           Case{R"({"parts":[{},{"health":"full"}]})", "ThingData.parts[1].health: expected a number, got string"},
           Case{R"({"position":{"x":true}})", "ThingData.position.x: expected a number, got boolean"},
           Case{R"({"flags":{}})", "ThingData.flags: expected a list, got object"},
           Case{R"([1,2])", "ThingData: expected an object, got array"},
           Case{"", "ThingData: not valid JSON"},
           Case{"hello", "ThingData: not valid JSON"},
           Case{R"({"name":"x")", "ThingData: not valid JSON"},
           Case{R"({"precise":-1E411})", "ThingData: not valid JSON"},
       }) {
    auto out = Records::FromJson<ThingData>(c.json);
    ASSERT_FALSE(out) << c.json;
    EXPECT_NE(out.error().find(c.error), std::string::npos) << c.json << " -> " << out.error();
  }
}

// Records that hold lists of themselves, as packed members do.
struct MemberData {
  std::string name;
  // A vector of the type still being defined is allowed since C++17, as long as the type is
  // complete before members are used.
  std::vector<MemberData> members;
  BRELLOW_RECORD(MemberData, name, members)
};

std::string NestedMembers(int depth) {
  std::string text;
  // A depth of 2 gives {"members":[{"members":[{}]}]}, so depth counts the lists and the innermost
  // record is empty.
  for (int i = 0; i < depth; ++i) text += R"({"members":[)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(Record, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  // Reading nested records recurses, so input depth turns into stack use. The limit lies somewhere
  // from 50, which passes below, to under 5000.
  auto deep = Records::FromJson<MemberData>(NestedMembers(5000));
  ASSERT_FALSE(deep);
  EXPECT_NE(deep.error().find("nested deeper than"), std::string::npos) << deep.error().substr(0, 200);
  EXPECT_LT(deep.error().size(), 200u) << "the path is cut short for the player to read";
  EXPECT_TRUE(deep.error().starts_with("MemberData.members[0]")) << deep.error();
  auto fine = Records::FromJson<MemberData>(NestedMembers(50));
  ASSERT_TRUE(fine) << fine.error();
  const MemberData* m = &*fine;
  int depth = 0;
  // Follows the first member down through pointers into `fine`, which owns the whole tree.
  for (; !m->members.empty(); m = &m->members[0]) ++depth;
  EXPECT_EQ(depth, 50);
}

TEST(Record, WholeNumbersWrittenAsFloatsReadAsIntegers) {
  // 3.0 has no fraction and is accepted for an int, while 2.5 is refused in the table above.
  auto out = Records::FromJson<ThingData>(R"({"count":3.0,"team":2})");
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->count, 3);
  EXPECT_EQ(out->team, Team::Blue);
}
