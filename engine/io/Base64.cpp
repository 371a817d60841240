/*
 * Packs bytes into four-character groups and unpacks them through a table built at compile time
 * from the same alphabet, so the two directions cannot disagree. Decoding stops at the first
 * problem and returns an error instead of the bytes gathered so far.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSpace = -2, kInvalid = -1;

// Gives each byte value its 6-bit number, kSpace or kInvalid. '=' stays kInvalid, so Decode has to
// test for it before it tests for kInvalid.
constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  t.fill(kInvalid);
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n'}) t[static_cast<uint8_t>(c)] = kSpace;
  return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The absent bytes count as zero bits: 0x4D alone gives "TQ==", and 0x4D 0x61 gives "TWE=".
    uint32_t v = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  using R = Result<std::vector<uint8_t>>;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int count = 0, padding = 0;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    int8_t v = kTable[c];
    if (v == kSpace) continue;
    if (c == '=') {
      // Padding adds zero bits so that the group still fills up to 24; once it has begun, only
      // more '=' or white space is accepted.
      ++padding;
      v = 0;
    } else if (v == kInvalid || padding > 0) {
      return R::Fail("Base64 decode: unexpected character at offset " + std::to_string(i));
    }
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++count < 4) continue;
    if (padding > 2) return R::Fail("Base64 decode: too much padding");
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(group));
    count = 0;
    group = 0;
    if (padding > 0) break;
  }
  // The break skipped the loop's own ++i, so i still points at the last '='.
  if (padding > 0) ++i;  // past the group that ended the data
  if (count != 0) return R::Fail("Base64 decode: the length is not a multiple of four");
  for (; i < text.size(); ++i)
    if (kTable[static_cast<uint8_t>(text[i])] != kSpace) return R::Fail("Base64 decode: data after the padding");
  return out;
}

}  // namespace engine
