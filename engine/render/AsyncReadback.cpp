/*
 * Brings pixels of a render texture to the CPU without holding up the frame. Request starts a copy
 * into a pixel buffer, places a fence behind it and lists the request as pending; Update then
 * tests each listed request and drops the finished ones. WaitForCompletion does the same for a
 * single request but blocks. Success and failure both end in Finish, which releases the GL objects
 * and runs the callback, so these calls belong on the thread that owns the GL context.
 */
#include "engine/render/AsyncReadback.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<AsyncReadbackRequest>>& Pending() {
  static std::vector<std::shared_ptr<AsyncReadbackRequest>> pending;
  return pending;
}
bool gForceSync = false;
}  // namespace

// The callback comes last, when the result is complete and the GL objects are released. Without a
// device there is no context to delete them in, so they are merely forgotten.
void AsyncReadbackRequest::Finish(std::string error) {
  error_ = std::move(error);
  done_ = true;
  if (GraphicsDevice::Get()) {
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    GLuint b = buffer_;
    if (b) glDeleteBuffers(1, &b);
  }
  fence_ = nullptr;
  buffer_ = 0;
  if (callback_) callback_(*this);
}

// True means finished, with pixels or with an error, and tells the caller to take the request off
// the pending list.
bool AsyncReadbackRequest::Poll(bool wait) {
  if (done_) return true;
  if (!GraphicsDevice::Get()) {
    Finish("the graphics device went away");
    return true;
  }
  GLsync fence = static_cast<GLsync>(fence_);
  // A timeout of 0 only tests the fence. The blocking loop waits 1000000 ns, one millisecond, at a
  // time.
  GLenum state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
  // ES has no endless client wait, so a blocking wait is a loop of bounded ones.
  while (wait && state == GL_TIMEOUT_EXPIRED) state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000);
  if (state == GL_TIMEOUT_EXPIRED) return false;
  if (state == GL_WAIT_FAILED) {
    Finish("waiting for the read-back failed");
    return true;
  }
  // Widened before multiplying, so a large rectangle does not overflow int. A rectangle of 100 by
  // 50 gives 5000 pixels, which take 20000 bytes as Color32.
  size_t n = static_cast<size_t>(rect_.width) * rect_.height;
  size_t bytes = n * (isFloat_ ? sizeof(Color) : sizeof(Color32));
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  if (!mapped) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    Finish("mapping the read-back buffer failed");
    return true;
  }
  pixels_.resize(n);
  if (isFloat_) {
    // A plain copy works because float pixels arrive in the layout of Color; byte pixels must be
    // converted one by one.
    std::memcpy(pixels_.data(), mapped, bytes);
  } else {
    const auto* src = static_cast<const Color32*>(mapped);
    std::transform(src, src + n, pixels_.begin(), [](Color32 c) { return Color(c); });
  }
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  Finish({});
  return true;
}

void AsyncReadbackRequest::WaitForCompletion() {
  if (Poll(true)) std::erase_if(Pending(), [this](const auto& r) { return r.get() == this; });
}

std::shared_ptr<AsyncReadbackRequest> AsyncReadback::Request(RenderTexture& source, Callback callback) {
  return Request(source, {0, 0, source.width(), source.height()}, std::move(callback));
}

std::shared_ptr<AsyncReadbackRequest> AsyncReadback::Request(RenderTexture& source, RectInt rect, Callback callback) {
  auto req = std::make_shared<AsyncReadbackRequest>();
  req->rect_ = rect;
  req->isFloat_ = source.isFloat();
  req->callback_ = std::move(callback);
  // Requests that fail early or are read synchronously finish inside this call, so their callback
  // runs before the caller has the returned pointer.
  if (!GraphicsDevice::Get() || !source.Create()) {
    req->Finish("render texture '" + source.name + "' cannot be read");
    return req;
  }
  // The far edges count too: on a target 256 wide, x 200 with width 100 ends at 300 and is
  // refused.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > source.width() ||
      rect.y + rect.height > source.height()) {
    req->Finish("read-back rectangle outside render texture '" + source.name + "'");
    return req;
  }
  if (gForceSync) {
    Result<std::vector<Color>> pixels = source.ReadBack(rect);
    if (pixels) req->pixels_ = std::move(*pixels);
    req->Finish(pixels ? std::string() : pixels.error());
    return req;
  }
  size_t n = static_cast<size_t>(rect.width) * rect.height;
  size_t bytes = n * (req->isFloat_ ? sizeof(Color) : sizeof(Color32));
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  req->buffer_ = buffer;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
  glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // While a pack buffer is bound the last argument is an offset into it, so null means its start
  // and the call need not wait for the pixels.
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, req->isFloat_ ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // The fence follows the copy in the command stream, so once it is passed the buffer is filled.
  // The flush sends both on their way.
  req->fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  Pending().push_back(req);
  return req;
}

void AsyncReadback::Update() {
  std::erase_if(Pending(), [](const auto& r) { return r->Poll(false); });
}

size_t AsyncReadback::pendingCount() { return Pending().size(); }
void AsyncReadback::SetForceSynchronous(bool force) { gForceSync = force; }
bool AsyncReadback::forceSynchronous() { return gForceSync; }

}  // namespace engine
