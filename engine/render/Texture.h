#pragma once
#include <cstdint>

#include "engine/object/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// What every sampled image shares: a size, sampling state and its GL texture name.
class Texture : public Object {
 public:
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode mode);
  bool hasMipmaps() const { return mipmaps_; }

  // Binds to a texture unit, uploading pending pixels first. False when there is
  // nothing to bind (no device, or the texture was released).
  bool Bind(int unit);
  // The GL name, 0 when none exists under the current context.
  uint32_t glName() const;

 protected:
  Texture() = default;
  Texture(const Texture& other);
  void OnAssetDestroyed() override { ReleaseGpu(); }
  // Makes the GL texture exist; subclasses upload or allocate storage in EnsureGpu.
  uint32_t CreateGlName();
  virtual bool EnsureGpu() = 0;
  void ReleaseGpu();
  void ApplySampler();
  // Binds on a unit no shader uses, so uploads never disturb the units a draw is binding.
  void BindForEdit();
  static constexpr int kEditUnit = 15;

  int width_ = 0;
  int height_ = 0;
  bool mipmaps_ = false;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  bool samplerDirty_ = true;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
