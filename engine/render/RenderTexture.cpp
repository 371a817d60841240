/*
 * Owns an off-screen draw target made of a colour texture, a framebuffer and, if asked for, a
 * depth renderbuffer, and keeps a pool that reuses such targets. The constructor here records a
 * normalised size, depth and format. BindAsTarget, Clear and ReadBack go through Create, which
 * makes the GL objects on first need and returns at once when they exist. Release undoes Create;
 * the destructor, SetSize and a failed framebuffer check all run it. Pool users pair GetTemporary
 * with ReleaseTemporary, and EndFramePool ages whatever is idle.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::screen_ = nullptr;

namespace {

struct FormatInfo {
  GLint internal;
  GLenum type;
};

FormatInfo Info(RenderTextureFormat f) {
  switch (f) {
    case RenderTextureFormat::ARGBHalf: return {GL_RGBA16F, GL_HALF_FLOAT};
    case RenderTextureFormat::RGB111110Float: return {GL_R11F_G11F_B10F, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case RenderTextureFormat::ARGB32: break;
  }
  return {GL_RGBA8, GL_UNSIGNED_BYTE};
}

// R11F_G11F_B10F has no alpha channel, and glTexImage2D rejects it when paired with GL_RGBA.
GLenum ColorFormat(RenderTextureFormat f) { return f == RenderTextureFormat::RGB111110Float ? GL_RGB : GL_RGBA; }

int ClampSide(int v) { return std::clamp(v, 1, Texture2D::kMaxSide); }

struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  bool inUse = false;
  int idleFrames = 0;
};
// A temporary target unused for this many frames is freed.
constexpr int kPoolIdleFrames = 3;
std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}

}  // namespace

// Depth requests settle on 0, 16 or 24 bits: -1 gives 0, 10 gives 16, 32 gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : format_(format), depthBits_(depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24)) {
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  if (width_ != width || height_ != height)
    Log::Error("RenderTexture size " + std::to_string(width) + " x " + std::to_string(height) + " refused; clamped");
}

RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::SupportsFormat(RenderTextureFormat format) {
  GraphicsDevice* d = GraphicsDevice::Get();
  if (!d) return format == RenderTextureFormat::ARGB32;
  switch (format) {
    case RenderTextureFormat::ARGBHalf: return d->supportsHalfFloatTargets();
    case RenderTextureFormat::RGB111110Float: return d->supportsFloatTargets();
    case RenderTextureFormat::ARGB32: break;
  }
  return true;
}

// Compares clamped sizes, so SetSize(0, 0) on a 1 x 1 target keeps its storage. A real change
// drops the contents, and the new storage waits for the next Create.
void RenderTexture::SetSize(int width, int height) {
  if (ClampSide(width) == width_ && ClampSide(height) == height_) return;
  Release();
  width_ = ClampSide(width);
  height_ = ClampSide(height);
}

uint32_t RenderTexture::framebuffer() const { return glName() != 0 ? fbo_ : 0; }

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  GraphicsDevice* d = GraphicsDevice::Get();
  if (!d) return false;
  // This and the format check come before any GL object is made, so failing here leaves nothing to
  // undo.
  if (std::max(width_, height_) > d->maxTextureSize()) {
    Log::Error("RenderTexture '" + name + "' is larger than the device allows");
    return false;
  }
  if (!SupportsFormat(format_)) {
    Log::Error("RenderTexture '" + name + "': the device cannot draw into this format");
    return false;
  }
  CreateGlName();
  FormatInfo info = Info(format_);
  BindForEdit();
  glTexImage2D(GL_TEXTURE_2D, 0, info.internal, width_, height_, 0, ColorFormat(format_), info.type, nullptr);
  ApplySampler();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  fbo_ = fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
  // Only targets of more than 16 bits get a stencil, packed with the depth; storage and attachment
  // point must agree on that.
  if (depthBits_ > 0) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    depth_ = rb;
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, width_,
                          height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits_ > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture '" + name + "' is incomplete (status " + std::to_string(status) + ")");
    // Frees the partly built objects; otherwise fbo_ would stay set and IsCreated would report a
    // usable target.
    Release();
    return false;
  }
  return true;
}

void RenderTexture::Release() {
  if (glName() != 0) {
    GLuint fbo = fbo_, rb = depth_;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (rb) glDeleteRenderbuffers(1, &rb);
  }
  fbo_ = depth_ = 0;
  ReleaseGpu();
}

bool RenderTexture::BindAsTarget() {
  if (!Create()) return false;
  // Create leaves framebuffer 0 bound after building, so this bind has to follow it.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

bool RenderTexture::Clear(Color color) {
  if (!BindAsTarget()) return false;
  // glClear obeys the scissor box, so a test left on would clear only part. It stays off
  // afterwards.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

Result<std::vector<Color>> RenderTexture::ReadBack(RectInt rect) {
  using R = Result<std::vector<Color>>;
  if (!Create()) return R::Fail("render texture '" + name + "' cannot be created");
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > width_ ||
      rect.y + rect.height > height_)
    return R::Fail("read-back rectangle outside render texture '" + name + "'");
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows must follow each other without gaps in the vector: under an alignment of 8, a row of
  // three 4-byte pixels would take 16 bytes, not 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  size_t n = static_cast<size_t>(rect.width) * rect.height;
  std::vector<Color> out(n);
  if (isFloat()) {
    // Writes straight into Color, which must therefore be four packed floats in r, g, b, a order.
    // A format without alpha reads back as 1 there.
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_FLOAT, out.data());
  } else {
    std::vector<Color32> bytes(n);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](Color32 c) { return Color(c); });
  }
  GLenum err = glGetError();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (err != GL_NO_ERROR) return R::Fail("read-back of '" + name + "' failed (GL error " + std::to_string(err) + ")");
  return out;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                          RenderTextureFormat format) {
  // Goes through the same clamping as the pooled targets, so a request for 10 depth bits matches a
  // 16-bit entry.
  RenderTexture wanted(width, height, depthBits, format);
  for (PoolEntry& e : Pool()) {
    RenderTexture& t = *e.texture;
    if (!e.inUse && t.width_ == wanted.width_ && t.height_ == wanted.height_ && t.depthBits_ == wanted.depthBits_ &&
        t.format_ == format) {
      // A reused target still holds its old contents; nothing here clears it.
      e.inUse = true;
      e.idleFrames = 0;
      return e.texture;
    }
  }
  auto made = std::make_shared<RenderTexture>(width, height, depthBits, format);
  made->name = "TempBuffer";
  Pool().push_back({made, true, 0});
  return made;
}

// The pool keeps the texture and only the flag changes, so the caller must stop using it: the next
// matching request may get it. A texture not in the pool is ignored.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  for (PoolEntry& e : Pool())
    if (e.texture == texture) e.inUse = false;
}

void RenderTexture::EndFramePool() {
  // An entry released now survives three calls and goes in the fourth, when its count reaches 4.
  // Lent entries do not age.
  std::erase_if(Pool(), [](PoolEntry& e) { return !e.inUse && ++e.idleFrames > kPoolIdleFrames; });
}

void RenderTexture::ClearPool() { Pool().clear(); }
size_t RenderTexture::pooledCount() { return Pool().size(); }

}  // namespace engine
