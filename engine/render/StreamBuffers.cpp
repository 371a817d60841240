/*
 * Keeps a vertex array and its two buffers tied to the context generation they were made under,
 * remaking them in Bind when that generation has passed.
 */
#include "engine/render/StreamBuffers.h"

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

StreamBuffers::~StreamBuffers() {
  // Names from an earlier context are not deleted, since the same numbers may now belong to other
  // objects.
  if (vao_ && GraphicsDevice::Get() && generation_ == GraphicsDevice::generation()) {
    GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
  }
}

bool StreamBuffers::Bind(void (*describe)()) {
  if (!GraphicsDevice::Get()) return false;
  if (vao_ && generation_ == GraphicsDevice::generation()) {
    glBindVertexArray(vao_);
    return true;
  }
  GLuint vao = 0, buffers[2] = {0, 0};
  glGenVertexArrays(1, &vao);
  glGenBuffers(2, buffers);
  vao_ = vao;
  vbo_ = buffers[0];
  ibo_ = buffers[1];
  generation_ = GraphicsDevice::generation();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // The vertex array remembers the attributes and the index buffer, so later calls only rebind it.
  describe();
  return true;
}

}  // namespace engine
