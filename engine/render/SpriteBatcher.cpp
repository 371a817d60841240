#include "engine/render/SpriteBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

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
  attrib(kAttribSlot, 1, offsetof(SpriteVertex, slot));
}

// The shader names unit 0 _MainTex, which the material binds itself; the others follow.
int SlotTextureId(int slot) {
  static const std::array<int, SpriteBatcher::kSlots> ids = [] {
    std::array<int, SpriteBatcher::kSlots> out{};
    out[0] = Shader::PropertyToID("_MainTex");
    for (int i = 1; i < SpriteBatcher::kSlots; ++i) out[i] = Shader::PropertyToID("_SpriteTex" + std::to_string(i));
    return out;
  }();
  return ids[static_cast<size_t>(slot)];
}

// The variant that samples `textures` units (two or more).
const std::string& SlotsKeyword(int textures) {
  static const std::array<std::string, SpriteBatcher::kSlots + 1> names = [] {
    std::array<std::string, SpriteBatcher::kSlots + 1> out{};
    for (int i = 2; i <= SpriteBatcher::kSlots; ++i) out[static_cast<size_t>(i)] = "SPRITE_SLOTS_" + std::to_string(i);
    return out;
  }();
  return names[static_cast<size_t>(textures)];
}

// Items of this key may share a call with other textures: a missing texture would leave
// the material's own to a unit of its own, and a block may hold only what the shader
// reads per slot.
bool TakesSlots(const DrawKey& key) {
  if (!key.texture || !key.material || !key.material->shader()) return false;
  const Shader& shader = *key.material->shader();
  const auto& keywords = shader.keywords();
  if (std::find(keywords.begin(), keywords.end(), SlotsKeyword(SpriteBatcher::kSlots)) == keywords.end()) return false;
  if (!key.block) return true;
  const auto& perSlot = shader.slotValues();
  for (const auto& [id, value] : key.block->values())
    if (std::none_of(perSlot.begin(), perSlot.end(), [id = id](const Shader::SlotValue& v) { return v.id == id; }))
      return false;
  return true;
}

// What a call of one sprite would read for `id`: its block's value over the material's
// over the global one over the shader's default.
Vec4 ValueFor(int id, const PropertySheet* block, const Material& material) {
  const std::initializer_list<const PropertySheet*> order{block, &material.sheet(), &Shader::globals(),
                                                          &material.shader()->defaults()};
  for (const PropertySheet* sheet : order)
    if (const PropertyValue* v = sheet ? sheet->Find(id) : nullptr) return v->vector;
  return {};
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
  areas_.clear();
  for (const DrawItem& item : queue.items()) {
    Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
      const Vec3& p = vertices[indices[i]].position;
      lo = Vec2::Min(lo, {p.x, p.y});
      hi = Vec2::Max(hi, {p.x, p.y});
    }
    bounds_.push_back(Rect::MinMax(lo.x, lo.y, hi.x, hi.y));
    float area = 0;
    for (uint32_t i = item.firstIndex; i + 2 < item.firstIndex + item.indexCount; i += 3) {
      const Vec3 &a = vertices[indices[i]].position, &b = vertices[indices[i + 1]].position,
                 &c = vertices[indices[i + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    areas_.push_back(area);
  }
}

bool SpriteBatcher::Overlaps(const Group& group, const Rect& bounds) const {
  if (!Touch(group.bounds, bounds)) return false;
  for (uint32_t i = group.firstItem;; i = next_[i]) {
    if (Touch(bounds_[i], bounds)) return true;
    if (i == group.lastItem) return false;
  }
}

// A group of k slots samples k units at each of its pixels where calls of one texture
// each would sample one: a group takes another slot while its pixels, each paying k - 1
// units more to save k - 1 calls, stay under what a call costs.
int SpriteBatcher::SlotFor(Group& group, const DrawKey& first, const DrawKey& key, bool takesSlots, float pixels) {
  if (first.material != key.material) return -1;
  bool within = group.pixels + pixels <= kCallPixels;
  for (int s = 0; s < group.slotCount; ++s)
    if (group.textures[static_cast<size_t>(s)] == key.texture && group.blocks[static_cast<size_t>(s)] == key.block)
      return group.slotCount == 1 || within ? s : -1;
  if (!group.slotted || !takesSlots || !within || group.slotCount == kSlots) return -1;
  group.textures[static_cast<size_t>(group.slotCount)] = key.texture;
  group.blocks[static_cast<size_t>(group.slotCount)] = key.block;
  return group.slotCount++;
}

// Each item joins the nearest group it may share a call with, looking back past groups it
// shares no pixel with.
void SpriteBatcher::BuildGroups(RenderQueue& queue, float pixelsPerUnit) {
  const auto& items = queue.items();
  MeasureItems(queue);
  next_.assign(items.size(), 0);
  groups_.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const Rect& b = bounds_[i];
    float pixels = areas_[i] * pixelsPerUnit * pixelsPerUnit;
    Group* into = nullptr;
    int slot = 0;
    bool takesSlots = TakesSlots(items[i].key);
    for (size_t g = groups_.size(); g > 0 && groups_.size() - g < kLookBack; --g) {
      Group& group = groups_[g - 1];
      if ((slot = SlotFor(group, items[group.firstItem].key, items[i].key, takesSlots, pixels)) >= 0) {
        into = &group;
        break;
      }
      if (Overlaps(group, b)) break;
    }
    if (!into) {
      slot = 0;
      groups_.push_back({i, i, b, 0, 0, takesSlots, 1, {items[i].key.texture}, {items[i].key.block}});
      into = &groups_.back();
    } else {
      next_[into->lastItem] = i;
      into->lastItem = i;
      into->bounds = Rect::MinMax(std::min(into->bounds.x, b.x), std::min(into->bounds.y, b.y),
                                  std::max(into->bounds.xMax(), b.xMax()), std::max(into->bounds.yMax(), b.yMax()));
    }
    if (into->slotted) queue.SetSlot(items[i], static_cast<float>(slot));
    into->pixels += pixels;
    into->indexCount += items[i].indexCount;
  }
}

bool SpriteBatcher::Prepare(const Group& group, const DrawKey& key, const PropertySheet& drawValues) {
  if (!key.material) return false;
  if (group.slotCount == 1) return key.material->Prepare(key.block, &drawValues, key.texture) != nullptr;
  // The queue's textures outlive the call; the sheet only names them.
  for (int s = 1; s < kSlots; ++s) {
    Texture* t = s < group.slotCount ? group.textures[static_cast<size_t>(s)] : nullptr;
    slots_.SetTexture(SlotTextureId(s), std::shared_ptr<Texture>(std::shared_ptr<Texture>(), t));
  }
  for (const Shader::SlotValue& value : key.material->shader()->slotValues()) {
    perSlot_.clear();
    for (int s = 0; s < group.slotCount; ++s)
      perSlot_.push_back(ValueFor(value.id, group.blocks[static_cast<size_t>(s)], *key.material));
    slots_.SetVectorArray(value.arrayId, perSlot_);
  }
  return key.material->PrepareVariant(SlotsKeyword(group.slotCount), &slots_, &drawValues, group.textures[0]) !=
         nullptr;
}

int SpriteBatcher::Draw(RenderQueue& queue, const PropertySheet& drawValues, float pixelsPerUnit) {
  if (queue.empty() || !buffers_.Bind(DescribeSpriteVertex)) return 0;
  const auto& items = queue.items();
  const auto& indices = queue.indices();
  BuildGroups(queue, pixelsPerUnit);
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
    if (Prepare(group, key, drawValues)) {
      glBindVertexArray(buffers_.vao());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(group.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
      GraphicsDevice::Get()->CountDraw(static_cast<int>(group.indexCount));
      ++calls;
    }
    offset += group.indexCount;
  }
  glBindVertexArray(0);
  for (int s = 1; s < kSlots; ++s) slots_.SetTexture(SlotTextureId(s), nullptr);
  return calls;
}

}  // namespace engine
