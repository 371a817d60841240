/*
 * Collects quads and meshes into shared vertex and index arrays, with one item for each index
 * range and its draw key. Add calls append geometry, Push records or extends an item, and Sort
 * reorders the items without moving vertices or indices.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::Clear() {
  vertices_.clear();
  indices_.clear();
  items_.clear();
}

void RenderQueue::Push(const DrawKey& key, uint32_t firstIndex, uint32_t count) {
  // Neighbours in submission order with the same key merge at once; sorting keeps them together.
  if (!items_.empty()) {
    DrawItem& last = items_.back();
    const DrawKey& k = last.key;
    // The ranges must also be adjacent, since an item describes one unbroken run: two quads with
    // equal keys become one item of 12 indices.
    if (k.sortingLayerValue == key.sortingLayerValue && k.sortingOrder == key.sortingOrder && k.depth == key.depth &&
        k.material == key.material && k.texture == key.texture && k.block == key.block &&
        last.firstIndex + last.indexCount == firstIndex) {
      last.indexCount += count;
      return;
    }
  }
  items_.push_back({key, static_cast<uint32_t>(items_.size()), firstIndex, count});
}

void RenderQueue::AddQuad(const DrawKey& key, const SpriteVertex (&corners)[4]) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  // Top-left, top-right, bottom-left, bottom-right: two triangles sharing the diagonal.
  for (uint32_t i : {0u, 2u, 1u, 1u, 2u, 3u}) indices_.push_back(base + i);
  Push(key, first, 6);
}

void RenderQueue::AddMesh(const DrawKey& key, std::span<const SpriteVertex> vertices,
                          std::span<const uint32_t> indices) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (uint32_t i : indices)
    if (i < vertices.size()) indices_.push_back(base + i);
  uint32_t count = static_cast<uint32_t>(indices_.size()) - first;
  // Keeps whole triangles: 7 indices leave 6.
  count -= count % 3;
  indices_.resize(first + count);
  if (count > 0) Push(key, first, count);
}

void RenderQueue::SetSlot(const DrawItem& item, float slot) {
  // Each add call copies its own vertices, so writing through one item's indices does not touch
  // another's.
  for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) vertices_[indices_[i]].slot = slot;
}

void RenderQueue::Sort() {
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.key.sortingLayerValue != b.key.sortingLayerValue) return a.key.sortingLayerValue < b.key.sortingLayerValue;
    if (a.key.sortingOrder != b.key.sortingOrder) return a.key.sortingOrder < b.key.sortingOrder;
    // Greater depth is drawn first, so nearer things cover it.
    if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
    // std::sort is not stable; the sequence number keeps equal keys in submission order.
    return a.sequence < b.sequence;
  });
}

}  // namespace engine
