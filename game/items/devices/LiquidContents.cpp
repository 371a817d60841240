/*
 * Turns a container's list of portions into one line of text and back. Writing puts six numbers
 * per portion, separated by spaces, with a semicolon between portions. Reading splits at the
 * semicolons and checks each entry by itself, so a bad entry costs only that portion.
 */
#include "game/items/devices/LiquidContents.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/base/Log.h"

namespace game {

namespace {
constexpr char kEntrySeparator = ';';
// A container holds a handful of portions; a longer list is not a container's.
constexpr size_t kMaxEntries = 256;

bool ReadEntry(const std::string& entry, SavedPortion& out) {
  std::istringstream in(entry);
  float r = 0, g = 0, b = 0, a = 0;
  if (!(in >> out.id >> out.fill >> r >> g >> b >> a)) return false;
  std::string rest;
  if (in >> rest) return false;
  // NaN has to be refused here: it compares false with both limits of the fill test below and
  // would pass.
  for (float v : {out.fill, r, g, b, a})
    if (!std::isfinite(v)) return false;
  if (out.fill <= 0 || out.fill > 1) return false;
  out.color = {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
               std::clamp(a, 0.0f, 1.0f)};
  return true;
}
}  // namespace

std::string FormatLiquidContents(const std::vector<SavedPortion>& portions) {
  std::ostringstream out;
  // Nine significant digits are enough to bring a float back to exactly the same value.
  out.precision(9);
  for (size_t i = 0; i < portions.size(); ++i) {
    const SavedPortion& p = portions[i];
    if (i) out << kEntrySeparator;
    out << p.id << ' ' << p.fill << ' ' << p.color.r << ' ' << p.color.g << ' ' << p.color.b << ' ' << p.color.a;
  }
  return out.str();
}

std::vector<SavedPortion> ParseLiquidContents(const std::string& text) {
  std::vector<SavedPortion> portions;
  std::istringstream in(text);
  std::string entry;
  while (std::getline(in, entry, kEntrySeparator)) {
    // Blanks between separators are skipped without a warning and don't count towards the limit.
    if (entry.find_first_not_of(' ') == std::string::npos) continue;
    if (portions.size() >= kMaxEntries) {
      engine::Log::Warning("Saved liquid: more than " + std::to_string(kMaxEntries) + " portions, the rest is left out");
      break;
    }
    SavedPortion portion;
    if (ReadEntry(entry, portion)) portions.push_back(portion);
    else engine::Log::Warning("Saved liquid: a portion that does not read is left out: '" + entry + "'");
  }
  return portions;
}

}  // namespace game
