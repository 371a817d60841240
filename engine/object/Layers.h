#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// The 32 object layers by name. Unnamed layers have an empty name.
class Layers {
 public:
  static constexpr int kCount = 32;
  static int NameToLayer(const std::string& name);  // -1 when no layer has that name
  static std::string LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  static int GetMask(std::initializer_list<std::string> names);
  static void ResetNames();
};

}  // namespace engine
