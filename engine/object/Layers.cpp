/*
 * Holds one process-wide table of 32 layer names and converts between names, indices and bit
 * masks. It is filled on first use; index 3 and those from 6 up start unnamed.
 */
#include "engine/object/Layers.h"

#include <array>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Without this, an empty name would match the first unnamed layer, index 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? Names()[layer] : std::string(); }

void Layers::SetName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount) {
    Log::Error("Layer index " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[layer] = name;
}

// "Default" and "UI" give 1 | 32 = 33 under the default names. Unknown names add nothing, and
// layer 31 sets the sign bit.
int Layers::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (auto& n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void Layers::ResetNames() {
  auto& n = Names();
  n.fill("");
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
