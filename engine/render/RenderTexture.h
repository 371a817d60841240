#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Result.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, ARGBHalf, RGB111110Float };

// A texture that cameras draw into. GL storage is made on Create (or first use) and
// freed on Release; the size and format are fixed once created.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture() override;

  static bool SupportsFormat(RenderTextureFormat format);

  RenderTextureFormat format() const { return format_; }
  int depthBits() const { return depthBits_; }
  bool isFloat() const { return format_ != RenderTextureFormat::ARGB32; }
  // Resizing a created target releases it first.
  void SetSize(int width, int height);

  bool Create();
  void Release();
  bool IsCreated() const { return framebuffer() != 0; }
  uint32_t framebuffer() const;
  // Makes this the draw target with a viewport covering it. False when it cannot be created.
  bool BindAsTarget();

  // Fills the colour (not the depth) with one value. False when it cannot be created.
  bool Clear(Color color);

  // Synchronous read of a rectangle, rows bottom first.
  Result<std::vector<Color>> ReadBack(RectInt rect);

  // Pooled targets: a released one is handed out again for the same description and
  // freed after a few frames unused.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  static void EndFramePool();
  static void ClearPool();
  static size_t pooledCount();

  // The target that stands for the screen (what a null source or camera target means).
  static RenderTexture* screenTarget() { return screen_; }
  static void SetScreenTarget(RenderTexture* target) { screen_ = target; }

 protected:
  bool EnsureGpu() override { return Create(); }

 private:
  void OnAssetDestroyed() override { Release(); }
  RenderTextureFormat format_;
  int depthBits_;
  uint32_t fbo_ = 0;
  uint32_t depth_ = 0;
  static RenderTexture* screen_;
};

}  // namespace engine
