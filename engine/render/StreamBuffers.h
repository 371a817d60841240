#pragma once
#include <cstdint>

namespace engine {

// A vertex array with the vertex and index buffers that batched drawing refills every
// frame. Made on first use and made again when the GL context was.
class StreamBuffers {
 public:
  StreamBuffers() = default;
  StreamBuffers(const StreamBuffers&) = delete;
  StreamBuffers& operator=(const StreamBuffers&) = delete;
  ~StreamBuffers();
  // Binds the vertex array; a new one gets its attributes from `describe`, called with
  // both buffers bound. False without a device.
  bool Bind(void (*describe)());
  uint32_t vao() const { return vao_; }
  uint32_t vbo() const { return vbo_; }

 private:
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
