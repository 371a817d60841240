/*
 * Keeps one process-wide list of layers in which the position gives the drawing order and the id
 * gives the identity. Reordering changes a layer's value but not its id, so stored ids stay
 * usable. The list starts with id 0 and SetLayers puts it back when it is left out, which the
 * fallbacks here depend on.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
struct Layer {
  std::string name;
  int id;
};
struct Table {
  std::vector<Layer> order{{"Default", 0}};
  int nextId = 1;
};
Table& Layers() {
  static Table table;
  return table;
}
// The pointer goes stale once the list grows or is replaced.
const Layer* FindByName(const std::string& name) {
  for (const Layer& l : Layers().order)
    if (l.name == name) return &l;
  return nullptr;
}
}  // namespace

int SortingLayer::NameToID(const std::string& name) {
  if (const Layer* l = FindByName(name)) return l->id;
  Log::Warning("unknown sorting layer '" + name + "'; using Default");
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const Layer& l : Layers().order)
    if (l.id == id) return l.name;
  return {};
}

// Relies on IDToName giving an empty string for an unknown id.
bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& order = Layers().order;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].id == id) return static_cast<int>(i);
  // The recursion ends after one step because id 0 is always in the list.
  return GetLayerValueFromID(0);
}

int SortingLayer::Add(const std::string& name) {
  if (const Layer* l = FindByName(name)) return l->id;
  Table& t = Layers();
  t.order.push_back({name, t.nextId++});
  return t.order.back().id;
}

void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
  Table& t = Layers();
  std::vector<Layer> fresh;
  for (const std::string& n : namesInOrder) {
    if (n.empty() || std::any_of(fresh.begin(), fresh.end(), [&](const Layer& l) { return l.name == n; })) continue;
    // The old list stays in place until the final move, so kept names find their ids here. With
    // Default 0, A 1, B 2, the names {B, A, B, C} give Default 0, B 2, A 1, C 3.
    const Layer* old = FindByName(n);
    fresh.push_back({n, n == "Default" ? 0 : (old ? old->id : t.nextId++)});
  }
  if (std::none_of(fresh.begin(), fresh.end(), [](const Layer& l) { return l.id == 0; }))
    fresh.insert(fresh.begin(), {"Default", 0});
  t.order = std::move(fresh);
}

std::vector<std::string> SortingLayer::layerNames() {
  std::vector<std::string> out;
  for (const Layer& l : Layers().order) out.push_back(l.name);
  return out;
}

}  // namespace engine
