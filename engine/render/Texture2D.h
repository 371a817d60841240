#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Result.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

enum class TextureFormat { RGBA32, RGBAFloat };

// A texture whose pixels live on the CPU, rows bottom first (pixel (0, 0) is the
// bottom-left corner, as in sprite rectangles). Edits reach the GPU on Apply.
class Texture2D : public Texture {
 public:
  // Past these a request is a mistake or hostile input, not an image.
  static constexpr int kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t{8192} * 8192;

  static Result<std::shared_ptr<Texture2D>> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                                   bool mipChain = false);
  // From 8-bit RGBA rows given top row first, as image files store them.
  static Result<std::shared_ptr<Texture2D>> FromRgbaTopDown(int width, int height, std::span<const uint8_t> rgba);
  // From PNG or JPG file contents, refused from the header when past `limits`.
  static Result<std::shared_ptr<Texture2D>> Decode(std::span<const uint8_t> bytes, ImageLimits limits = {});
  // The same, shrunk on the way in to at most `maxSide` on either side (ImageCodec::
  // DecodeWithin), for pictures shown small whatever size they come in.
  static Result<std::shared_ptr<Texture2D>> DecodeWithin(std::span<const uint8_t> bytes, ImageLimits limits,
                                                         int maxSide);
  // Replaces size and pixels with a decoded PNG or JPG; on failure the texture is unchanged.
  Status LoadImage(std::span<const uint8_t> bytes);
  Result<std::vector<uint8_t>> EncodeToPNG() const;
  Result<std::vector<uint8_t>> EncodeToJPG(int quality = 80) const;
  // A new texture holding a copy of one rectangle of `source`.
  static Result<std::shared_ptr<Texture2D>> CopyRegion(const Texture2D& source, RectInt rect);

  // Shared 1 x 1 textures, what unset texture properties sample.
  static const std::shared_ptr<Texture2D>& whiteTexture();
  static const std::shared_ptr<Texture2D>& blackTexture();
  static const std::shared_ptr<Texture2D>& clearTexture();

  TextureFormat format() const { return format_; }
  bool isReadable() const { return readable_; }
  bool isFloat() const { return format_ == TextureFormat::RGBAFloat; }

  // Reads outside the texture follow the wrap mode.
  Color GetPixel(int x, int y) const;
  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, Color c);
  std::vector<Color> GetPixels() const { return GetPixels({0, 0, width_, height_}); }
  std::vector<Color> GetPixels(RectInt rect) const;
  Status SetPixels(std::span<const Color> colors) { return SetPixels({0, 0, width_, height_}, colors); }
  Status SetPixels(RectInt rect, std::span<const Color> colors);
  std::vector<Color32> GetPixels32() const { return GetPixels32({0, 0, width_, height_}); }
  std::vector<Color32> GetPixels32(RectInt rect) const;
  Status SetPixels32(std::span<const Color32> colors) { return SetPixels32({0, 0, width_, height_}, colors); }
  Status SetPixels32(RectInt rect, std::span<const Color32> colors);
  // The 8-bit pixels in place (rows bottom first) for code that edits many at once; empty
  // when the texture is float or no longer readable. Edits reach the GPU on the next Apply.
  std::span<Color32> rawPixels32();
  // Copies a rectangle of `source` to (dstX, dstY) of this texture (CPU pixels only).
  Status CopyPixels(const Texture2D& source, RectInt sourceRect, int dstX, int dstY);
  // Reads a rectangle of a render target (null: the screen) into this texture at
  // (dstX, dstY). The pixels reach the GPU on the next Apply.
  Status ReadPixels(const RenderTexture* source, RectInt rect, int dstX, int dstY);

  // One upload of the whole texture per call. Dropping the readable copy frees the CPU
  // pixels once they are on the GPU; reads and writes then fail with an error.
  Status Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

  // Top row first, 8-bit RGBA: the layout image encoders take.
  std::vector<uint8_t> ToRgbaTopDown() const;

 protected:
  bool EnsureGpu() override;

 private:
  Texture2D() = default;
  bool CheckReadable(const char* operation) const;
  bool Clip(RectInt& rect) const;
  int Index(int x, int y) const { return y * width_ + x; }
  int WrapX(int x) const;
  int WrapY(int y) const;
  void Upload();

  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<Color32> bytes_;
  std::vector<Color> floats_;
  bool readable_ = true;
  bool uploadPending_ = true;
  bool mipmapsPending_ = false;
  bool dropAfterUpload_ = false;
  bool storageSized_ = false;
};

}  // namespace engine
