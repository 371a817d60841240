/*
 * Holds pixels in CPU memory and copies them to GL on request. The format decides which of two
 * vectors holds them, 8-bit or float, and the accessors convert when the caller's colour type
 * differs. Edits touch only the CPU copy; Apply marks it pending and uploads at once if a device
 * exists, otherwise the first Bind does so through EnsureGpu. Once an upload drops the CPU copy,
 * reads, writes and further Apply calls are refused.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Jpg.h"
#include "engine/io/Png.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// The pixel limit is tighter than the side limit: 16384 x 4096 just fits, 16384 x 4097 is refused.
// The device limit is checked only when a device exists, so a texture made earlier has not been
// held to it.
Status CheckSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide ||
      int64_t{width} * height > Texture2D::kMaxPixels)
    return Status::Fail("texture size " + SizeText(width, height) + " refused");
  if (GraphicsDevice* d = GraphicsDevice::Get(); d && std::max(width, height) > d->maxTextureSize())
    return Status::Fail("texture size " + SizeText(width, height) + " exceeds the device limit of " +
                        std::to_string(d->maxTextureSize()));
  return Status::Ok();
}

int WrapCoord(int v, int size, TextureWrapMode mode) {
  switch (mode) {
    // In C++ the remainder of a negative number is negative, hence the added size: -1 in a size of
    // 4 gives -1, then 3.
    case TextureWrapMode::Repeat: return ((v % size) + size) % size;
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its mirror. For size 4 the period is 8: 5 lands in the
      // mirrored half and gives 8 - 1 - 5 = 2, and -1 becomes 7, which gives 0.
      int period = size * 2, m = ((v % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Clamp: break;
  }
  return std::clamp(v, 0, size - 1);
}

}  // namespace

Result<std::shared_ptr<Texture2D>> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
  if (Status s = CheckSize(width, height); !s) return Result<std::shared_ptr<Texture2D>>::Fail(s.error());
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  // Float textures never get mipmaps, whatever the caller asks for.
  t->mipmaps_ = mipChain && format != TextureFormat::RGBAFloat;
  size_t n = static_cast<size_t>(width) * height;
  // Only the vector that matches the format is filled; the other stays empty, so each access must
  // test isFloat() first.
  if (format == TextureFormat::RGBAFloat) t->floats_.assign(n, Color::clear());
  else t->bytes_.assign(n, Color32(0, 0, 0, 0));
  return t;
}

Result<std::shared_ptr<Texture2D>> Texture2D::FromRgbaTopDown(int width, int height, std::span<const uint8_t> rgba) {
  auto made = Create(width, height);
  if (!made) return made;
  // Create has already bounded both sides, so this product cannot overflow or come from negative
  // numbers.
  if (rgba.size() != static_cast<size_t>(width) * height * 4)
    return Result<std::shared_ptr<Texture2D>>::Fail("image data does not match its size " + SizeText(width, height));
  Texture2D& t = **made;
  for (int y = 0; y < height; ++y) {
    // Flips the rows: with height 3, our bottom row y = 0 reads source row 2, the last one given.
    const uint8_t* row = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x, row += 4) t.bytes_[t.Index(x, y)] = Color32(row[0], row[1], row[2], row[3]);
  }
  return made;
}

Result<std::shared_ptr<Texture2D>> Texture2D::Decode(std::span<const uint8_t> bytes, ImageLimits limits) {
  Result<PixelImage> image = ImageCodec::Decode(bytes, limits);
  if (!image) return Result<std::shared_ptr<Texture2D>>::Fail(image.error());
  return FromRgbaTopDown(image->width, image->height, image->rgba);
}

Result<std::shared_ptr<Texture2D>> Texture2D::DecodeWithin(std::span<const uint8_t> bytes, ImageLimits limits,
                                                            int maxSide) {
  Result<PixelImage> image = ImageCodec::DecodeWithin(bytes, limits, maxSide);
  if (!image) return Result<std::shared_ptr<Texture2D>>::Fail(image.error());
  return FromRgbaTopDown(image->width, image->height, image->rgba);
}

// Decodes into a separate texture first, so bad data returns before anything here changes. Filter,
// wrap and mipmap settings stay as they were, while the format becomes RGBA32 even if it was
// float.
Status Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  if (!readable_) return Status::Fail("texture '" + name + "' is not readable");
  auto decoded = Decode(bytes);
  if (!decoded) return Status::Fail(decoded.error());
  Texture2D& d = **decoded;
  // A new size no longer fits the GL storage, so Upload must allocate again instead of updating in
  // place.
  if (d.width_ != width_ || d.height_ != height_) storageSized_ = false;
  width_ = d.width_;
  height_ = d.height_;
  format_ = TextureFormat::RGBA32;
  bytes_ = std::move(d.bytes_);
  floats_.clear();
  return Apply();
}

// The check comes first because ToRgbaTopDown returns no bytes for an unreadable texture, which
// would not match the size passed to the encoder.
Result<std::vector<uint8_t>> Texture2D::EncodeToPNG() const {
  if (!readable_) return Result<std::vector<uint8_t>>::Fail("texture '" + name + "' is not readable");
  return Png::Encode(PixelImage{width_, height_, ToRgbaTopDown()});
}

Result<std::vector<uint8_t>> Texture2D::EncodeToJPG(int quality) const {
  if (!readable_) return Result<std::vector<uint8_t>>::Fail("texture '" + name + "' is not readable");
  return Jpg::Encode(PixelImage{width_, height_, ToRgbaTopDown()}, std::clamp(quality, 1, 100));
}

// An empty or oversized rectangle fails in Create, and one that leaves the source fails in
// CopyPixels. The copy takes the source's format, filter and wrap mode but has no mipmaps. It
// needs no Apply: a new texture starts with its upload pending, so the first Bind sends it.
Result<std::shared_ptr<Texture2D>> Texture2D::CopyRegion(const Texture2D& source, RectInt rect) {
  auto made = Create(rect.width, rect.height, source.format_);
  if (!made) return made;
  (*made)->SetFilterMode(source.filter_);
  (*made)->SetWrapMode(source.wrap_);
  if (Status s = (*made)->CopyPixels(source, rect, 0, 0); !s) return Result<std::shared_ptr<Texture2D>>::Fail(s.error());
  return made;
}

// The result of Create is used unchecked because 1 x 1 is within the limits. Without a device,
// Apply only leaves the upload pending, so these textures can be made before there is one.
static std::shared_ptr<Texture2D> Solid(const char* name, Color32 c) {
  std::shared_ptr<Texture2D> t = *Texture2D::Create(1, 1);
  t->name = name;
  t->SetPixel(0, 0, c);
  t->SetFilterMode(FilterMode::Point);
  t->Apply(false);
  return t;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const std::shared_ptr<Texture2D> t = Solid("white", {255, 255, 255, 255});
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
  static const std::shared_ptr<Texture2D> t = Solid("black", {0, 0, 0, 255});
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::clearTexture() {
  static const std::shared_ptr<Texture2D> t = Solid("clear", {0, 0, 0, 0});
  return t;
}

bool Texture2D::CheckReadable(const char* operation) const {
  if (readable_) return true;
  Log::Error(std::string("Texture2D.") + operation + ": texture '" + name + "' is not readable");
  return false;
}

// Only tests: the rectangle is neither trimmed nor changed. It must have a positive size and lie
// wholly inside, so a partly overlapping one is refused.
bool Texture2D::Clip(RectInt& rect) const {
  return rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= width_ &&
         rect.y + rect.height <= height_;
}

int Texture2D::WrapX(int x) const { return WrapCoord(x, width_, wrap_); }
int Texture2D::WrapY(int y) const { return WrapCoord(y, height_, wrap_); }

// Wrapping brings any coordinate into range before indexing. An unreadable texture logs an error
// and gives the clear colour.
Color Texture2D::GetPixel(int x, int y) const {
  if (!CheckReadable("GetPixel")) return Color::clear();
  int i = Index(WrapX(x), WrapY(y));
  return isFloat() ? floats_[i] : Color(bytes_[i]);
}

// Writes do not wrap as reads do. In an RGBA32 texture the colour is reduced to 8 bits per
// channel, so reading it back may give a slightly different value.
void Texture2D::SetPixel(int x, int y, Color c) {
  if (!CheckReadable("SetPixel") || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (isFloat()) floats_[Index(x, y)] = c;
  else bytes_[Index(x, y)] = Color32(c);
}

// Returns rows bottom first, each from left to right. Failure logs an error and returns an empty
// vector, which a valid rectangle never does.
std::vector<Color> Texture2D::GetPixels(RectInt rect) const {
  std::vector<Color> out;
  if (!CheckReadable("GetPixels")) return out;
  if (!Clip(rect)) {
    Log::Error("Texture2D.GetPixels: rectangle outside texture '" + name + "'");
    return out;
  }
  out.reserve(static_cast<size_t>(rect.width) * rect.height);
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      out.push_back(isFloat() ? floats_[Index(x, y)] : Color(bytes_[Index(x, y)]));
  return out;
}

// Gives an empty span without logging. The span points into bytes_, so it must not be used after
// LoadImage or after an upload that drops the pixels, both of which replace that memory.
std::span<Color32> Texture2D::rawPixels32() {
  if (!readable_ || isFloat()) return {};
  return bytes_;
}

std::vector<Color32> Texture2D::GetPixels32(RectInt rect) const {
  std::vector<Color32> out;
  if (!CheckReadable("GetPixels32")) return out;
  if (!Clip(rect)) {
    Log::Error("Texture2D.GetPixels32: rectangle outside texture '" + name + "'");
    return out;
  }
  out.reserve(static_cast<size_t>(rect.width) * rect.height);
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      out.push_back(isFloat() ? Color32(floats_[Index(x, y)]) : bytes_[Index(x, y)]);
  return out;
}

// Runs every check before the caller writes a pixel, so a refused write leaves the texture as it
// was. The rectangle is tested before the count, so the product is taken only of positive sides.
template <typename C>
static Status CheckWrite(const Texture2D& t, bool readable, bool inside, RectInt rect, std::span<const C> colors) {
  if (!readable) return Status::Fail("texture '" + t.name + "' is not readable");
  if (!inside) return Status::Fail("rectangle outside texture '" + t.name + "'");
  if (colors.size() != static_cast<size_t>(rect.width) * rect.height)
    return Status::Fail("pixel count " + std::to_string(colors.size()) + " does not match the rectangle " +
                        SizeText(rect.width, rect.height));
  return Status::Ok();
}

Status Texture2D::SetPixels(RectInt rect, std::span<const Color> colors) {
  if (Status s = CheckWrite(*this, readable_, Clip(rect), rect, colors); !s) return s;
  // k walks the input in step with the pixels, bottom row first: for a rectangle 3 wide, colors[3]
  // is the leftmost pixel of the second row.
  size_t k = 0;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x, ++k) {
      if (isFloat()) floats_[Index(x, y)] = colors[k];
      else bytes_[Index(x, y)] = Color32(colors[k]);
    }
  return Status::Ok();
}

Status Texture2D::SetPixels32(RectInt rect, std::span<const Color32> colors) {
  if (Status s = CheckWrite(*this, readable_, Clip(rect), rect, colors); !s) return s;
  size_t k = 0;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x, ++k) {
      if (isFloat()) floats_[Index(x, y)] = Color(colors[k]);
      else bytes_[Index(x, y)] = colors[k];
    }
  return Status::Ok();
}

// The formats may differ: each pixel is converted to this texture's format, so float to RGBA32
// loses precision. Both rectangles are checked before the first write.
Status Texture2D::CopyPixels(const Texture2D& source, RectInt rect, int dstX, int dstY) {
  if (!source.readable_ || !readable_) return Status::Fail("copy needs readable textures");
  RectInt dst{dstX, dstY, rect.width, rect.height};
  if (!source.Clip(rect) || !Clip(dst)) return Status::Fail("copy rectangle outside a texture");
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      int from = source.Index(rect.x + x, rect.y + y), to = Index(dstX + x, dstY + y);
      if (isFloat()) floats_[to] = source.isFloat() ? source.floats_[from] : Color(source.bytes_[from]);
      else bytes_[to] = source.isFloat() ? Color32(source.floats_[from]) : source.bytes_[from];
    }
  return Status::Ok();
}

Status Texture2D::ReadPixels(const RenderTexture* source, RectInt rect, int dstX, int dstY) {
  if (!readable_) return Status::Fail("texture '" + name + "' is not readable");
  if (!GraphicsDevice::Get()) return Status::Fail("no graphics device to read from");
  const RenderTexture* from = source ? source : RenderTexture::screenTarget();
  if (!from) return Status::Fail("no screen target to read from");
  RectInt dst{dstX, dstY, rect.width, rect.height};
  // The source rectangle is checked by hand because Clip measures against this texture, not the
  // render target.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > from->width() ||
      rect.y + rect.height > from->height() || !Clip(dst))
    return Status::Fail("read-back rectangle outside a texture");
  Result<std::vector<Color>> pixels = const_cast<RenderTexture*>(from)->ReadBack(rect);
  if (!pixels) return Status::Fail(pixels.error());
  // SetPixels converts to this texture's format and checks that the read-back returned one colour
  // per pixel.
  return SetPixels(dst, *pixels);
}

// Each call overwrites the pending flags. If there is no device yet, a second Apply with default
// arguments therefore cancels an earlier request to drop the pixels.
Status Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  if (!readable_) return Status::Fail("texture '" + name + "' is not readable; Apply has nothing to upload");
  uploadPending_ = true;
  mipmapsPending_ = mipmaps_ && updateMipmaps;
  dropAfterUpload_ = makeNoLongerReadable;
  if (GraphicsDevice::Get()) Upload();
  return Status::Ok();
}

// Having no GL name means a first use or a new context. Either way the storage must be allocated
// again and the CPU pixels sent, even if no Apply is waiting.
bool Texture2D::EnsureGpu() {
  if (glName() == 0) {
    storageSized_ = false;
    if (!readable_) return false;  // the only copy was on a context that is gone
    uploadPending_ = true;
  }
  if (uploadPending_) Upload();
  return glName() != 0;
}

// Needs a device and the CPU pixels; Apply and EnsureGpu check for both before calling.
void Texture2D::Upload() {
  // Read before CreateGlName, after which the name is never 0 and a new texture would look like an
  // old one.
  bool fresh = glName() == 0;
  CreateGlName();
  if (fresh) storageSized_ = false;
  BindForEdit();
  // Rows are packed without padding, so GL must not assume any wider alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = isFloat() ? static_cast<const void*>(floats_.data()) : static_cast<const void*>(bytes_.data());
  GLenum type = isFloat() ? GL_FLOAT : GL_UNSIGNED_BYTE;
  // Allocates only when the storage is new or its size changed; otherwise the pixels are replaced
  // in the existing storage.
  if (!storageSized_) {
    glTexImage2D(GL_TEXTURE_2D, 0, isFloat() ? GL_RGBA32F : GL_RGBA8, width_, height_, 0, GL_RGBA, type, data);
    storageSized_ = true;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, type, data);
  }
  // Float textures cannot be filtered or mipmapped on every device; point sampling keeps them valid.
  if (isFloat() && filter_ != FilterMode::Point) SetFilterMode(FilterMode::Point);
  // Mipmaps are built from level 0, so this has to follow the pixel upload.
  if (mipmapsPending_ && !isFloat()) glGenerateMipmap(GL_TEXTURE_2D);
  ApplySampler();
  ++GraphicsDevice::Get()->stats.textureUploads;
  uploadPending_ = mipmapsPending_ = false;
  // Done last, since the GL calls above read from these vectors. Swapping with an empty vector
  // releases the memory, which clear() need not do. From here on a lost context cannot be
  // refilled, and EnsureGpu returns false.
  if (dropAfterUpload_) {
    readable_ = false;
    std::vector<Color32>().swap(bytes_);
    std::vector<Color>().swap(floats_);
  }
}

// Walks from the last stored row down to row 0, undoing the flip in FromRgbaTopDown. Float pixels
// are reduced to 8 bits per channel.
std::vector<uint8_t> Texture2D::ToRgbaTopDown() const {
  std::vector<uint8_t> out;
  if (!CheckReadable("ToRgbaTopDown")) return out;
  out.reserve(static_cast<size_t>(width_) * height_ * 4);
  for (int y = height_ - 1; y >= 0; --y)
    for (int x = 0; x < width_; ++x) {
      Color32 c = isFloat() ? Color32(floats_[Index(x, y)]) : bytes_[Index(x, y)];
      out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
  return out;
}

}  // namespace engine
