#include "engine/render/SpriteBatcher.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Mathf.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
void DescribeSpriteVertex() {
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<const void*>(offset));
  };
  attrib(kAttribPosition, 3, offsetof(SpriteVertex, position));
  attrib(kAttribTexCoord, 2, offsetof(SpriteVertex, uv));
  attrib(kAttribColor, 4, offsetof(SpriteVertex, color));
}

bool SameKey(const DrawKey& a, const DrawKey& b) {
  return a.material == b.material && a.texture == b.texture && a.block == b.block;
}

// Bounds that touch count as overlapping: shapes inside rectangles that do not touch share
// no pixel, whatever rounding their edges meet.
bool Touch(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// Groups this far back are looked at for an item to join.
constexpr size_t kLookBack = 8;
}  // namespace

void SpriteBatcher::MeasureItems(const RenderQueue& queue) {
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  bounds_.clear();
  for (const DrawItem& item : queue.items()) {
    Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
      const Vec3& p = vertices[indices[i]].position;
      lo = Vec2::Min(lo, {p.x, p.y});
      hi = Vec2::Max(hi, {p.x, p.y});
    }
    bounds_.push_back(Rect::MinMax(lo.x, lo.y, hi.x, hi.y));
  }
}

bool SpriteBatcher::Overlaps(const Group& group, const Rect& bounds) const {
  if (!Touch(group.bounds, bounds)) return false;
  for (uint32_t i = group.firstItem;; i = next_[i]) {
    if (Touch(bounds_[i], bounds)) return true;
    if (i == group.lastItem) return false;
  }
}

// Each item joins the nearest group of its key, looking back past groups it shares no
// pixel with.
void SpriteBatcher::BuildGroups(const RenderQueue& queue) {
  const auto& items = queue.items();
  MeasureItems(queue);
  next_.assign(items.size(), 0);
  groups_.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const Rect& b = bounds_[i];
    Group* into = nullptr;
    for (size_t g = groups_.size(); g > 0 && groups_.size() - g < kLookBack; --g) {
      Group& group = groups_[g - 1];
      if (SameKey(items[group.firstItem].key, items[i].key)) {
        into = &group;
        break;
      }
      if (Overlaps(group, b)) break;
    }
    if (!into) {
      groups_.push_back({i, i, b, 0});
      into = &groups_.back();
    } else {
      next_[into->lastItem] = i;
      into->lastItem = i;
      into->bounds = Rect::MinMax(std::min(into->bounds.x, b.x), std::min(into->bounds.y, b.y),
                                  std::max(into->bounds.xMax(), b.xMax()), std::max(into->bounds.yMax(), b.yMax()));
    }
    into->indexCount += items[i].indexCount;
  }
}

int SpriteBatcher::Draw(const RenderQueue& queue, const PropertySheet& drawValues) {
  if (queue.empty() || !buffers_.Bind(DescribeSpriteVertex)) return 0;
  const auto& items = queue.items();
  const auto& indices = queue.indices();
  BuildGroups(queue);
  // Indices are rewritten group by group so that each group is one contiguous range.
  sorted_.clear();
  sorted_.reserve(indices.size());
  for (const Group& group : groups_)
    for (uint32_t i = group.firstItem;; i = next_[i]) {
      const DrawItem& item = items[i];
      sorted_.insert(sorted_.end(), indices.begin() + item.firstIndex, indices.begin() + item.firstIndex + item.indexCount);
      if (i == group.lastItem) break;
    }
  const auto& vertices = queue.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(uint32_t)), sorted_.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  size_t offset = 0;
  for (const Group& group : groups_) {
    const DrawKey& key = items[group.firstItem].key;
    if (key.material && key.material->Prepare(key.block, &drawValues, key.texture)) {
      glBindVertexArray(buffers_.vao());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(group.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
      GraphicsDevice::Get()->CountDraw(static_cast<int>(group.indexCount));
      ++calls;
    }
    offset += group.indexCount;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
