#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"

namespace game {

// A small key/value store of settings the player changed on a device; saved scenes keep
// its three lists and announce the restore through onDataLoaded.
class StoredData : public engine::Behaviour {
 public:
  struct BoolKV {
    std::string id;
    bool value = false;
  };
  struct FloatKV {
    std::string id;
    float value = 0.0f;
  };
  struct StringKV {
    std::string id;
    std::string value;
  };

  std::vector<BoolKV> booleans;
  std::vector<FloatKV> floats;
  std::vector<StringKV> strings;
  engine::BoundEvent onDataLoaded;

  StoredData() = default;
  // A copy (a clone or a deserialised object) rebuilds its lookups on first read.
  StoredData(const StoredData& other);
  StoredData& operator=(const StoredData& other);

  static void Reflect(engine::ComponentType& t);

  bool GetBool(const std::string& id);
  float GetFloat(const std::string& id);
  std::string GetString(const std::string& id);
  // The stored number of `id` cut to a whole number in [min, max]; none, with a warning, when
  // a file gave something else (huge, not finite, out of range). A missing key reads as 0,
  // like GetFloat.
  std::optional<int> GetWholeNumber(const std::string& id, int min, int max);
  void SetBool(const std::string& id, bool value);
  void SetFloat(const std::string& id, float value);
  void SetString(const std::string& id, const std::string& value);

  std::vector<BoolKV>& GetBoolList() { return booleans; }
  std::vector<FloatKV>& GetFloatList() { return floats; }
  std::vector<StringKV>& GetStringList() { return strings; }
  // Replace the lists; OnDataLoaded follows and brings the lookups up to date.
  void SetBoolList(std::vector<BoolKV> list) { booleans = std::move(list); }
  void SetFloatList(std::vector<FloatKV> list) { floats = std::move(list); }
  void SetStringList(std::vector<StringKV> list) { strings = std::move(list); }
  // Announces restored lists; the lookups are rebuilt first, since the device may have
  // read its settings from the template's lists before the restore.
  void OnDataLoaded();

  bool HasEntries() const { return !booleans.empty() || !floats.empty() || !strings.empty(); }

 private:
  void MakeCurrent();
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floatsLookup_;
  std::map<std::string, std::string> strings_;
  bool dirty_ = true;
};

}  // namespace game
