#pragma once
#include <cstdint>

namespace engine {

// A vertex array with the vertex and index buffers that batched drawing refills every
// frame, and a second vertex buffer for an attribute kept apart from the vertices. Made
// on first use and made again when the GL context was.
class StreamBuffers {
 public:
  StreamBuffers() = default;
  StreamBuffers(const StreamBuffers&) = delete;
  StreamBuffers& operator=(const StreamBuffers&) = delete;
  ~StreamBuffers();
  // Binds the vertex array; a new one gets its attributes from `describe`, called with
  // the vertex and index buffers bound. False without a device.
  bool Bind(void (*describe)(const StreamBuffers&));
  uint32_t vao() const { return vao_; }
  uint32_t vbo() const { return vbo_; }
  uint32_t apartVbo() const { return apartVbo_; }

 private:
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, apartVbo_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
