/*
 * Holds preferences in one in-memory map that is filled from a JSON file and written back on Save.
 * Nearly all access goes through Open, which locks the store and loads it first when needed;
 * Reload locks and loads directly. Changes only mark the store dirty. Moving the data folder makes
 * the next access load from the new place and discard unsaved values, so Save has to come before
 * the move.
 */
#include "engine/io/Prefs.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// The mutex guards all other fields. The generation records which data folder setting the values
// were loaded under.
struct Store {
  std::mutex mutex;
  std::map<std::string, Value> values;
  bool loaded = false;
  bool dirty = false;
  uint64_t generation = 0;
};

Store& TheStore() {
  static Store s;
  return s;
}

std::filesystem::path FileIn(const std::string& folder) { return std::filesystem::path(folder) / "prefs.json"; }

// Keeps a file that could not be read beside the store, so starting empty loses nothing.
void SetAside(const std::filesystem::path& file, const std::string& why) {
  auto aside = file;
  // Appends to the whole name, giving "prefs.json.corrupt".
  aside += ".corrupt";
  Status moved = Files::Move(file, aside);
  Log::Error("[Prefs] " + file.string() + " is unreadable (" + why + "); starting with empty preferences" +
             (moved ? ", the file was kept as " + aside.string() : ", and it could not be set aside: " + moved.error()));
}

std::map<std::string, Value> Parse(const Json& json) {
  std::map<std::string, Value> values;
  for (const auto& [key, v] : json.items()) {
    // The spelling of a number decides its type: 2 is read as an int, 2.0 as a float, and
    // 3000000000, too large for an int, as a float.
    if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
      values[key] = static_cast<int>(v.get<long long>());
    else if (v.is_number())
      values[key] = static_cast<float>(v.get<double>());
    else if (v.is_string())
      values[key] = v.get<std::string>();
    else
      Log::Warning("[Prefs] ignoring key '" + key + "' of unsupported type " + v.type_name());
  }
  return values;
}

void Load(Store& s) {
  s.values.clear();
  // Set before reading, so a file that fails is not read again on each access.
  s.loaded = true;
  s.dirty = false;
  // Taken before the path is asked for. If the folder changes in between, the older number no
  // longer matches and the next Open loads again.
  s.generation = Paths::persistentDataGeneration();
  auto file = FileIn(Paths::persistentDataPath());
  // No file yet is a normal first run and logs nothing.
  if (!Files::Exists(file)) return;
  auto text = Files::ReadText(file);
  // A file that could not be read stays in place; only content that does not parse to an object is
  // set aside.
  if (!text) {
    Log::Error("[Prefs] " + text.error() + "; starting with empty preferences");
    return;
  }
  auto json = record_detail::Parse(*text);
  if (!json) return SetAside(file, json.error());
  if (!json->is_object()) return SetAside(file, std::string("expected an object, got ") + json->type_name());
  s.values = Parse(*json);
}

// Locks the store, loading it on first use or when the data folder has moved.
std::unique_lock<std::mutex> Open(Store& s) {
  std::unique_lock lock(s.mutex);
  if (!s.loaded || s.generation != Paths::persistentDataGeneration()) Load(s);
  // The caller receives the lock and keeps the store locked for as long as it holds it.
  return lock;
}

// T comes from the default value and selects which kind of value is accepted.
template <typename T>
T Get(const std::string& key, T fallback) {
  auto& s = TheStore();
  auto lock = Open(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  // Null when the key holds another type, which then gives the fallback.
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : fallback;
}

void Set(const std::string& key, Value value) {
  auto& s = TheStore();
  auto lock = Open(s);
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) { return Get(key, defaultValue); }
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Prefs::HasKey(const std::string& key) {
  auto& s = TheStore();
  auto lock = Open(s);
  return s.values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  auto& s = TheStore();
  auto lock = Open(s);
  // Or-ing keeps an earlier unsaved change marked, and erasing an absent key marks nothing.
  s.dirty |= s.values.erase(key) > 0;
}

void Prefs::DeleteAll() {
  auto& s = TheStore();
  auto lock = Open(s);
  // Has to look at the map before it is cleared.
  s.dirty |= !s.values.empty();
  s.values.clear();
}

Status Prefs::Save() {
  auto& s = TheStore();
  auto lock = Open(s);
  if (!s.dirty) return Status::Ok();
  Json json = Json::object();
  for (const auto& entry : s.values) {
    const std::string& key = entry.first;  // named, not bound, so the lambda below may capture it
    const Value& v = entry.second;
    if (auto* f = std::get_if<float>(&v)) {
      // Always written with a fraction part so it reads back as a float.
      Json n = record_detail::FloatJson(*f);
      // FloatJson gives null for infinity and NaN. Parse would ignore a null, so 0.0 is stored and
      // the key survives.
      json[key] = n.is_null() ? Json(0.0) : n;
    } else {
      std::visit([&](const auto& x) { json[key] = x; }, v);
    }
  }
  auto file = FileIn(Paths::persistentDataPath());
  Status written = Files::WriteAtomic(file, record_detail::Dump(json, 2));
  // The store stays dirty after a failure, so the next Save tries again.
  if (!written) {
    Log::Error("[Prefs] could not save the preferences: " + written.error());
    return written;
  }
  s.dirty = false;
  return Status::Ok();
}

void Prefs::Reload() {
  auto& s = TheStore();
  // Locks directly because Open might load first, and the file would then be read twice.
  std::lock_guard lock(s.mutex);
  Load(s);
}

std::string Prefs::filePath() { return FileIn(Paths::persistentDataPath()).string(); }

}  // namespace engine
