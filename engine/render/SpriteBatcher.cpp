#include "engine/render/SpriteBatcher.h"

#include <cstddef>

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
}  // namespace

int SpriteBatcher::Draw(const RenderQueue& queue, const PropertySheet& drawValues) {
  if (queue.empty() || !buffers_.Bind(DescribeSpriteVertex)) return 0;
  const auto& items = queue.items();
  const auto& indices = queue.indices();
  // Indices are rewritten in drawing order so that each run is one contiguous range.
  sorted_.clear();
  sorted_.reserve(indices.size());
  for (const DrawItem& item : items)
    sorted_.insert(sorted_.end(), indices.begin() + item.firstIndex, indices.begin() + item.firstIndex + item.indexCount);
  const auto& vertices = queue.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(uint32_t)), sorted_.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  size_t offset = 0;
  for (size_t i = 0; i < items.size();) {
    const DrawKey& key = items[i].key;
    size_t count = 0, j = i;
    for (; j < items.size(); ++j) {
      const DrawKey& k = items[j].key;
      if (k.material != key.material || k.texture != key.texture || k.block != key.block) break;
      count += items[j].indexCount;
    }
    if (key.material && key.material->Prepare(key.block, &drawValues, key.texture)) {
      glBindVertexArray(buffers_.vao());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
      GraphicsDevice::Get()->CountDraw(static_cast<int>(count));
      ++calls;
    }
    offset += count;
    i = j;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
