#pragma once
#include <string>
#include <vector>

namespace engine {

// The named drawing layers, drawn in list order. Each has a stable id and a value (its
// place in the list). "Default" (id 0) always exists. An unknown name is a warning and
// falls back to "Default".
class SortingLayer {
 public:
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  static bool IsValid(int id);
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(const std::string& name) { return GetLayerValueFromID(NameToID(name)); }
  // Appends a layer (drawn after all existing ones) and returns its id; an existing
  // name returns its id unchanged.
  static int Add(const std::string& name);
  // Replaces the list with these names in drawing order; "Default" is kept where it is
  // named, or first when it is not.
  static void SetLayers(const std::vector<std::string>& namesInOrder);
  static std::vector<std::string> layerNames();
};

}  // namespace engine
