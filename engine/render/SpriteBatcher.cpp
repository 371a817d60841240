#include "engine/render/SpriteBatcher.h"

#include <cstddef>

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
void DescribeSpriteVertex(const StreamBuffers& buffers) {
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<const void*>(offset));
  };
  attrib(kAttribPosition, 3, offsetof(SpriteVertex, position));
  attrib(kAttribTexCoord, 2, offsetof(SpriteVertex, uv));
  attrib(kAttribColor, 4, offsetof(SpriteVertex, color));
  glBindBuffer(GL_ARRAY_BUFFER, buffers.apartVbo());
  glEnableVertexAttribArray(kAttribSlot);
  glVertexAttribPointer(kAttribSlot, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
}

bool TakesSlots(const DrawKey& key) { return !key.block && key.material && key.material->shader()->takesTextureSlots(); }
}  // namespace

void SpriteBatcher::AddRun(const RenderQueue& queue, size_t first) {
  const auto& items = queue.items();
  const auto& indices = queue.indices();
  const DrawKey& key = items[first].key;
  // A missing texture draws the material's own, which no slot holds.
  bool slotted = slotted_ && key.texture && TakesSlots(key);
  Run& run = runs_.emplace_back();
  run.indexCount = 0;
  run.textures.Take(key.texture);
  size_t j = first;
  for (; j < items.size(); ++j) {
    const DrawKey& k = items[j].key;
    if (k.material != key.material || k.block != key.block) break;
    int slot = slotted && k.texture ? run.textures.Take(k.texture) : (k.texture == key.texture ? 0 : -1);
    if (slot < 0) break;
    run.indexCount += items[j].indexCount;
    if (slot == 0) continue;  // the slots start at zero
    for (uint32_t i = items[j].firstIndex; i < items[j].firstIndex + items[j].indexCount; ++i)
      vertexSlots_[indices[i]] = static_cast<float>(slot);
  }
  run.end = j;
}

void SpriteBatcher::Upload(const RenderQueue& queue) {
  const auto& vertices = queue.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.apartVbo());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexSlots_.size() * sizeof(float)), vertexSlots_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(uint32_t)), sorted_.data(),
               GL_STREAM_DRAW);
}

int SpriteBatcher::Draw(const RenderQueue& queue, const PropertySheet& drawValues) {
  if (queue.empty() || !buffers_.Bind(DescribeSpriteVertex)) return 0;
  const auto& items = queue.items();
  const auto& indices = queue.indices();
  slotted_ = TextureSlots::Available();
  // Indices are rewritten in drawing order so that each run is one contiguous range.
  sorted_.clear();
  sorted_.reserve(indices.size());
  for (const DrawItem& item : items)
    sorted_.insert(sorted_.end(), indices.begin() + item.firstIndex, indices.begin() + item.firstIndex + item.indexCount);
  vertexSlots_.assign(queue.vertices().size(), 0.0f);
  runs_.clear();
  for (size_t i = 0; i < items.size(); i = runs_.back().end) AddRun(queue, i);
  Upload(queue);
  int calls = 0;
  size_t offset = 0, first = 0;
  for (const Run& run : runs_) {
    const DrawKey& key = items[first].key;
    if (key.material && key.material->Prepare(key.block, &drawValues, key.texture, &run.textures)) {
      glBindVertexArray(buffers_.vao());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
      GraphicsDevice::Get()->CountDraw(static_cast<int>(run.indexCount));
      ++calls;
    }
    offset += run.indexCount;
    first = run.end;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
