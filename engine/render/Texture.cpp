/*
 * Manages a GL texture name and its sampling state across context changes. A name counts only
 * while its generation matches the device's, and setters merely mark the sampler dirty, so they
 * work without a context; Bind has the subclass make the texture ready, then applies what is
 * pending.
 */
#include "engine/render/Texture.h"

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {
GLint GlWrap(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Repeat: return GL_REPEAT;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Clamp: break;
  }
  return GL_CLAMP_TO_EDGE;
}
}  // namespace

// Name and generation are left out: the copy makes its own GL texture, as sharing one would let
// either destructor delete it for both.
Texture::Texture(const Texture& other)
    : Object(other),
      width_(other.width_),
      height_(other.height_),
      mipmaps_(other.mipmaps_),
      filter_(other.filter_),
      wrap_(other.wrap_) {}

Texture::~Texture() { ReleaseGpu(); }

void Texture::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  samplerDirty_ = true;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  wrap_ = mode;
  samplerDirty_ = true;
}

uint32_t Texture::glName() const {
  return GraphicsDevice::Get() && generation_ == GraphicsDevice::generation() ? name_ : 0;
}

uint32_t Texture::CreateGlName() {
  if (glName() != 0) return name_;
  GLuint n = 0;
  glGenTextures(1, &n);
  name_ = n;
  generation_ = GraphicsDevice::generation();
  // A new GL texture starts with GL's default parameters, so ours must be sent again.
  samplerDirty_ = true;
  return name_;
}

void Texture::ReleaseGpu() {
  if (glName() != 0) {
    GLuint n = name_;
    glDeleteTextures(1, &n);
  }
  name_ = 0;
}

bool Texture::Bind(int unit) {
  if (!GraphicsDevice::Get() || !EnsureGpu()) return false;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, name_);
  if (samplerDirty_) ApplySampler();
  return true;
}

void Texture::BindForEdit() {
  glActiveTexture(GL_TEXTURE0 + kEditUnit);
  glBindTexture(GL_TEXTURE_2D, name_);
}

// Acts on whatever is bound to the active unit, so bind first. Without mipmaps the minifying
// filter must not be a mipmap one, or GL treats the texture as incomplete.
void Texture::ApplySampler() {
  bool point = filter_ == FilterMode::Point;
  GLint mag = point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (mipmaps_) min = point ? GL_NEAREST_MIPMAP_NEAREST : (filter_ == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(wrap_));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(wrap_));
  samplerDirty_ = false;
}

}  // namespace engine
