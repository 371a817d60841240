/*
 * The three lists hold the records, and the maps are lookups built from them. Reads call
 * MakeCurrent, which rebuilds the maps if the dirty flag is set; writes change the list and, when
 * the maps are current, the map as well. The flag starts set and is set again by assignment and by
 * OnDataLoaded, so code that changes a list directly needs OnDataLoaded to follow before it reads.
 */
#include "game/core/StoredData.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace game {

StoredData::StoredData(const StoredData& other)
    : Behaviour(other), booleans(other.booleans), floats(other.floats), strings(other.strings),
      onDataLoaded(other.onDataLoaded) {}

StoredData& StoredData::operator=(const StoredData& other) {
  Behaviour::operator=(other);
  booleans = other.booleans;
  floats = other.floats;
  strings = other.strings;
  onDataLoaded = other.onDataLoaded;
  // The maps still describe the old lists until the next read rebuilds them.
  dirty_ = true;
  return *this;
}

void StoredData::Reflect(engine::ComponentType& t) { t.Op("OnDataLoaded", &StoredData::OnDataLoaded); }

void StoredData::OnDataLoaded() {
  dirty_ = true;
  MakeCurrent();
  onDataLoaded.Invoke();
}

void StoredData::MakeCurrent() {
  if (!dirty_) return;
  // Emptied first, so ids that are gone from the lists no longer answer.
  bools_.clear();
  floatsLookup_.clear();
  strings_.clear();
  // In list order, so a repeated id answers with its later record.
  for (auto& kv : booleans)
    if (!kv.id.empty()) bools_[kv.id] = kv.value;
  for (auto& kv : floats)
    if (!kv.id.empty()) floatsLookup_[kv.id] = kv.value;
  for (auto& kv : strings)
    if (!kv.id.empty()) strings_[kv.id] = kv.value;
  dirty_ = false;
}

bool StoredData::GetBool(const std::string& id) {
  MakeCurrent();
  auto it = bools_.find(id);
  return it != bools_.end() && it->second;
}

float StoredData::GetFloat(const std::string& id) {
  MakeCurrent();
  auto it = floatsLookup_.find(id);
  return it == floatsLookup_.end() ? 0.0f : it->second;
}

std::optional<int> StoredData::GetWholeNumber(const std::string& id, int min, int max) {
  // With min 0 and max 10, a stored 10.9 gives 10 and -0.5 gives 0, while 11 and -1 are refused.
  float value = GetFloat(id);
  // Checked as a float first: converting a value outside int's range is undefined. A
  // fraction is cut toward zero, as files written so far expect.
  if (std::isfinite(value) && value > static_cast<float>(min) - 1 && value < static_cast<float>(max) + 1)
    return static_cast<int>(value);
  engine::Log::Warning("Stored \"" + id + "\" of " + engine::Strings::FormatGeneral(value) + " is not a number from " +
                       std::to_string(min) + " to " + std::to_string(max) + ": ignored");
  return std::nullopt;
}

std::string StoredData::GetString(const std::string& id) {
  MakeCurrent();
  auto it = strings_.find(id);
  return it == strings_.end() ? std::string() : it->second;
}

namespace {
// Shared by the three setters: updates a record in place or appends a new one. The lookup is
// touched only when current, because a dirty one is rebuilt from the list anyway. An empty id is
// dropped, matching MakeCurrent, which skips such records.
template <typename KV, typename V, typename Map>
void Write(std::vector<KV>& list, Map& lookup, bool& dirty, const std::string& id, const V& value) {
  if (id.empty()) return;
  bool replaced = false;
  for (auto& kv : list)
    if (kv.id == id) {
      kv.value = value;
      replaced = true;
      break;
    }
  if (!replaced) list.push_back({id, value});
  if (!dirty) lookup[id] = value;
}
}  // namespace

void StoredData::SetBool(const std::string& id, bool value) { Write(booleans, bools_, dirty_, id, value); }
void StoredData::SetFloat(const std::string& id, float value) { Write(floats, floatsLookup_, dirty_, id, value); }
void StoredData::SetString(const std::string& id, const std::string& value) {
  Write(strings, strings_, dirty_, id, value);
}

}  // namespace game
