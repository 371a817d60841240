#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cstddef>
#include <string>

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
  for (const UiVertex& v : mesh.vertices) {
    Vec2 w = localToWorld.Apply(v.position);
    vertices_.push_back({{w.x, w.y, z}, v.uv, v.color, 0.0f});
  }
  auto firstIndex = static_cast<uint32_t>(indices_.size());
  for (uint32_t i : mesh.indices) indices_.push_back(firstVertex + i);
  items_.push_back({piece.texture, material, clip, order, firstVertex, static_cast<uint32_t>(mesh.vertices.size()),
                    firstIndex, static_cast<uint32_t>(mesh.indices.size())});
}

void UiBatcher::SortFrom(size_t first) {
  std::stable_sort(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });
}

int UiBatcher::SlotIn(Run& run, const Item& item) const {
  if (run.material != item.material || run.clip != item.clip) return -1;
  if (item.material) return *run.textures[0] == item.texture ? 0 : -1;
  for (int s = 0; s < run.textureCount; ++s)
    if (*run.textures[static_cast<size_t>(s)] == item.texture) return s;
  if (run.textureCount == kSlots) return -1;
  run.textures[static_cast<size_t>(run.textureCount)] = &item.texture;
  return run.textureCount++;
}

// Indices are rewritten in drawing order so that each run is one contiguous range.
void UiBatcher::BuildRuns() {
  runs_.clear();
  sorted_.clear();
  for (const Item& item : items_) {
    int slot = runs_.empty() ? -1 : SlotIn(runs_.back(), item);
    if (slot < 0) {
      Run run{item.material, item.clip, {}, 1, static_cast<uint32_t>(sorted_.size()), 0};
      run.textures[0] = &item.texture;
      runs_.push_back(run);
      slot = 0;
    }
    for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v)
      vertices_[v].slot = static_cast<float>(slot);
    sorted_.insert(sorted_.end(), indices_.begin() + item.firstIndex, indices_.begin() + item.firstIndex + item.indexCount);
    runs_.back().indexCount += item.indexCount;
  }
}

void UiBatcher::DrawRun(const Run& run, const PropertySheet& values, Rect viewport) {
  Material* material = run.material;
  const PropertySheet* block = nullptr;
  if (!material) {
    if (!batchMaterial_) batchMaterial_ = Material::Create("Engine/UiBatch");
    material = batchMaterial_.get();
    for (int s = 1; s < kSlots; ++s)
      slots_.SetTexture(SlotTextureId(s), s < run.textureCount ? *run.textures[static_cast<size_t>(s)] : nullptr);
    block = &slots_;
  }
  if (run.clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport.x + run.clip->x), static_cast<GLint>(viewport.y + run.clip->y),
              static_cast<GLsizei>(run.clip->width + 0.5f), static_cast<GLsizei>(run.clip->height + 0.5f));
  }
  if (material->Prepare(block, &values, run.textures[0]->get())) {
    glBindVertexArray(buffers_.vao());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
    GraphicsDevice::Get()->CountDraw(static_cast<int>(run.indexCount));
  }
  glDisable(GL_SCISSOR_TEST);
}

int UiBatcher::Draw(const PropertySheet& values, Rect viewport) {
  if (items_.empty() || !buffers_.Bind(DescribeUiVertex)) return 0;
  BuildRuns();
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
