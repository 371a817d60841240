#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// The shader names slot 0 _MainTex, which the material binds itself; the others follow.
int SlotTextureId(int slot) {
  static const std::array<int, UiBatcher::kSlots> ids = [] {
    std::array<int, UiBatcher::kSlots> out{};
    out[0] = Shader::PropertyToID("_MainTex");
    for (int i = 1; i < UiBatcher::kSlots; ++i) out[i] = Shader::PropertyToID("_UiTex" + std::to_string(i));
    return out;
  }();
  return ids[static_cast<size_t>(slot)];
}

// The batch shader's variant for a run of `textures` (eight: no keyword).
const char* SlotsKeyword(int textures) {
  static const std::array<std::string, UiBatcher::kSlots> names = [] {
    std::array<std::string, UiBatcher::kSlots> out{};
    for (int i = 1; i < UiBatcher::kSlots; ++i) out[static_cast<size_t>(i)] = "UI_SLOTS_" + std::to_string(i);
    return out;
  }();
  return textures < UiBatcher::kSlots ? names[static_cast<size_t>(textures)].c_str() : nullptr;
}

// Bounds that touch count as overlapping: shapes inside rectangles that do not touch share
// no pixel, whatever rounding their edges meet.
bool Touch(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// Runs this far back are looked at for a graphic to join.
constexpr size_t kLookBack = 8;

void DescribeUiVertex() {
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiBatchVertex), reinterpret_cast<const void*>(offset));
  };
  attrib(kAttribPosition, 3, offsetof(UiBatchVertex, position));
  attrib(kAttribTexCoord, 2, offsetof(UiBatchVertex, uv));
  attrib(kAttribColor, 4, offsetof(UiBatchVertex, color));
  attrib(kAttribSlot, 1, offsetof(UiBatchVertex, slot));
}
}  // namespace

void UiBatcher::Clear() {
  items_.clear();
  vertices_.clear();
  indices_.clear();
}

void UiBatcher::Add(const UiPiece& piece, const Affine2& localToWorld, float z, Material* material,
                    const std::optional<Rect>& clip, int order) {
  const UiMesh& mesh = piece.mesh;
  if (mesh.empty()) return;
  auto firstVertex = static_cast<uint32_t>(vertices_.size());
  Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (const UiVertex& v : mesh.vertices) {
    Vec2 w = localToWorld.Apply(v.position);
    lo = Vec2::Min(lo, w);
    hi = Vec2::Max(hi, w);
    vertices_.push_back({{w.x, w.y, z}, v.uv, v.color, 0.0f});
  }
  auto firstIndex = static_cast<uint32_t>(indices_.size());
  for (uint32_t i : mesh.indices) indices_.push_back(firstVertex + i);
  items_.push_back({piece.texture, material, clip, order, firstVertex, static_cast<uint32_t>(mesh.vertices.size()),
                    firstIndex, static_cast<uint32_t>(mesh.indices.size()), Rect::MinMax(lo.x, lo.y, hi.x, hi.y), 0});
}

void UiBatcher::SortFrom(size_t first) {
  std::stable_sort(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });
}

bool UiBatcher::Overlaps(const Group& group, const Item& item) const {
  if (!Touch(group.bounds, item.bounds)) return false;
  for (uint32_t i = group.firstItem;; i = items_[i].next) {
    if (Touch(items_[i].bounds, item.bounds)) return true;
    if (i == group.lastItem) return false;
  }
}

// Each item joins the nearest group of its material, clipping and texture, looking back
// past groups it shares no pixel with; a graphic of a material of its own stays in its
// place. Each group samples one texture.
void UiBatcher::BuildGroups(float pixelsPerUnit) {
  groups_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    float pixels = item.bounds.width * item.bounds.height * pixelsPerUnit * pixelsPerUnit;
    Group* into = nullptr;
    for (size_t g = groups_.size(); g > 0 && groups_.size() - g < kLookBack; --g) {
      Group& group = groups_[g - 1];
      if (group.material == item.material && *group.clip == item.clip && *group.texture == item.texture) {
        into = &group;
        break;
      }
      if (item.material || Overlaps(group, item)) break;
    }
    if (!into) {
      groups_.push_back({item.material, &item.clip, &item.texture, item.bounds, 0, 0, i, i});
      into = &groups_.back();
    } else {
      items_[into->lastItem].next = i;
      into->lastItem = i;
      into->bounds = Rect::MinMax(std::min(into->bounds.x, item.bounds.x), std::min(into->bounds.y, item.bounds.y),
                                  std::max(into->bounds.xMax(), item.bounds.xMax()),
                                  std::max(into->bounds.yMax(), item.bounds.yMax()));
    }
    into->pixels += pixels;
    into->indexCount += item.indexCount;
  }
}

// A run of k textures samples k units at each of its pixels where calls of one texture
// each would sample one: neighbouring groups of the default look share a call while their
// pixels, each paying k - 1 units more to save k - 1 calls, stay under what a call costs.
bool UiBatcher::Joins(Run& run, const Group& group) const {
  if (run.material || group.material || *run.clip != *group.clip) return false;
  if (run.pixels + group.pixels > kCallPixels) return false;
  for (int s = 0; s < run.textureCount; ++s)
    if (*run.textures[static_cast<size_t>(s)] == *group.texture) return true;
  if (run.textureCount == kSlots) return false;
  run.textures[static_cast<size_t>(run.textureCount++)] = group.texture;
  return true;
}

int UiBatcher::SlotOf(const Run& run, const Group& group) {
  for (int s = 0; s < run.textureCount; ++s)
    if (*run.textures[static_cast<size_t>(s)] == *group.texture) return s;
  return 0;
}

// Indices are rewritten run by run, group by group, so that each run is one contiguous range.
void UiBatcher::BuildRuns(float pixelsPerUnit) {
  BuildGroups(pixelsPerUnit);
  runs_.clear();
  for (uint32_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    if (!runs_.empty() && Joins(runs_.back(), group)) {
      runs_.back().pixels += group.pixels;
      runs_.back().lastGroup = g;
      continue;
    }
    Run run{group.material, group.clip, {}, 1, 0, 0, group.pixels, g, g};
    run.textures[0] = group.texture;
    runs_.push_back(run);
  }
  sorted_.clear();
  for (Run& run : runs_) {
    run.firstIndex = static_cast<uint32_t>(sorted_.size());
    for (uint32_t g = run.firstGroup; g <= run.lastGroup; ++g) {
      auto slot = static_cast<float>(SlotOf(run, groups_[g]));
      for (uint32_t i = groups_[g].firstItem;; i = items_[i].next) {
        const Item& item = items_[i];
        for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) vertices_[v].slot = slot;
        sorted_.insert(sorted_.end(), indices_.begin() + item.firstIndex,
                       indices_.begin() + item.firstIndex + item.indexCount);
        if (i == groups_[g].lastItem) break;
      }
    }
    run.indexCount = static_cast<uint32_t>(sorted_.size()) - run.firstIndex;
  }
}

void UiBatcher::DrawRun(const Run& run, const PropertySheet& values, Rect viewport) {
  Material* material = run.material;
  const PropertySheet* block = nullptr;
  if (!material) {
    std::shared_ptr<Material>& batch = batchMaterials_[static_cast<size_t>(run.textureCount - 1)];
    if (!batch) {
      batch = Material::Create("Engine/UiBatch");
      if (const char* keyword = SlotsKeyword(run.textureCount)) batch->EnableKeyword(keyword);
    }
    material = batch.get();
    for (int s = 1; s < kSlots; ++s)
      slots_.SetTexture(SlotTextureId(s), s < run.textureCount ? *run.textures[static_cast<size_t>(s)] : nullptr);
    block = &slots_;
  }
  if (*run.clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport.x + (*run.clip)->x), static_cast<GLint>(viewport.y + (*run.clip)->y),
              static_cast<GLsizei>((*run.clip)->width + 0.5f), static_cast<GLsizei>((*run.clip)->height + 0.5f));
  }
  if (material->Prepare(block, &values, run.textures[0]->get())) {
    glBindVertexArray(buffers_.vao());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
    GraphicsDevice::Get()->CountDraw(static_cast<int>(run.indexCount));
  }
  glDisable(GL_SCISSOR_TEST);
}

int UiBatcher::Draw(const PropertySheet& values, Rect viewport, float pixelsPerUnit) {
  if (items_.empty() || !buffers_.Bind(DescribeUiVertex)) return 0;
  BuildRuns(pixelsPerUnit);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiBatchVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(uint32_t)), sorted_.data(),
               GL_STREAM_DRAW);
  for (const Run& run : runs_) DrawRun(run, values, viewport);
  glBindVertexArray(0);
  for (int s = 1; s < kSlots; ++s) slots_.SetTexture(SlotTextureId(s), nullptr);  // holds no texture past the frame
  return static_cast<int>(runs_.size());
}

}  // namespace engine
