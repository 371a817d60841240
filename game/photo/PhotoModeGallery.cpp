/*
 * Turns a finished render texture into an image file and hands it to the platform's gallery or
 * share sheet. Save draws the source through the output material, optionally enlarges it, reads
 * the pixels back, adds the watermark and encodes. Store then writes the file to the share cache
 * and passes that file to the gallery. Both are routines that suspend between steps and report
 * through a callback. Share works on a file that already exists, such as the cached copy, and
 * SaveToUserDocuments writes encoded bytes straight to a folder.
 */
#include "game/photo/PhotoModeGallery.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Jpg.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/platform/IGallery.h"
#include "engine/platform/IShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/AsyncReadback.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace fs = std::filesystem;
using SaveResult = PhotoModeGallery::SaveResult;

namespace {
std::string Trimmed(const std::string& s) {
  // isspace is undefined for negative values, so bytes above 127 must arrive as unsigned char.
  auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
  auto begin = std::ranges::find_if(s, notSpace);
  auto end = std::find_if(s.rbegin(), s.rend(), notSpace).base();
  // For a string of spaces the forward search stops at the end and the backward one at the start,
  // so begin is not below end and the result is empty.
  return begin < end ? std::string(begin, end) : std::string();
}

// Clamping comes first because bright pixels can exceed 1: 1.2 becomes 255 instead of wrapping
// around. Rounding makes 0.5 into 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Read-back rows come bottom first; image files want them top first.
engine::PixelImage ToImage(const std::vector<engine::Color>& pixels, int w, int h, bool keepAlpha) {
  engine::PixelImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color& c = pixels[static_cast<size_t>((h - 1 - y) * w + x)];
      uint8_t* p = &image.rgba[static_cast<size_t>(y * w + x) * 4];
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = keepAlpha ? ToByte(c.a) : 255;
    }
  return image;
}

SaveResult Failure(const std::string& error) { return {false, "", "", error}; }
}  // namespace

std::string PhotoModeGallery::ShareCacheDirectory() {
  return (fs::path(engine::Paths::temporaryCachePath()) / ShareFolderName).string();
}

// Applies to JPG alone; a requested 30 becomes 60.
int PhotoModeGallery::ClampJpgQuality(int quality) { return std::clamp(quality, 60, 100); }

void PhotoModeGallery::BlitForEncoding(engine::RenderTexture& source, engine::RenderTexture& target, engine::Material* material) {
  // Without a material the texture is copied as it is, with no grading.
  if (!material) {
    engine::RenderPipeline::Blit(source, &target);
    return;
  }
  // The interface tints and clips the viewfinder; the file gets neither.
  engine::Color color = material->GetColor("_Color");
  engine::Vec4 clip = material->GetVector("_ClipRect");
  material->SetColor("_Color", engine::Color::white());
  material->SetVector("_ClipRect", {-1e10f, -1e10f, 1e10f, 1e10f});
  // Restores the interface's values when the function is left, even by an exception. Without this
  // the viewfinder would go on drawing untinted and unclipped, because the material is shared with
  // it.
  struct Restore {
    engine::Material* m;
    engine::Color color;
    engine::Vec4 clip;
    ~Restore() {
      m->SetColor("_Color", color);
      m->SetVector("_ClipRect", clip);
    }
  } restore{material, color, clip};
  engine::RenderPipeline::Blit(source, &target, material);
}

void PhotoModeGallery::CompositeWatermark(engine::PixelImage& image, const SaveRequest& request) {
  auto* mark = dynamic_cast<engine::Texture2D*>(request.Watermark.get());
  // The cast also rejects a null watermark and textures of another kind. All these cases leave the
  // photo unmarked without reporting an error.
  if (!mark || !mark->isReadable() || request.WatermarkOpacity <= 0.01f) return;
  // Sizes follow the photo's height, so the mark keeps its proportion at any resolution. For a
  // 1500 x 1000 photo, height 0.1, margin 0.02 and a 200 x 50 mark: h = 100, m = 20, w = 400,
  // which puts left at 1080 and top at 880.
  float h = std::clamp(request.WatermarkRelativeHeight, 0.01f, 0.3f) * static_cast<float>(image.height);
  float m = std::clamp(request.WatermarkMarginFraction, 0.0f, 0.2f) * static_cast<float>(image.height);
  float aspect = mark->height() > 0 ? static_cast<float>(mark->width()) / static_cast<float>(mark->height()) : 1.0f;
  float w = h * aspect;
  float left = static_cast<float>(image.width) - w - m, top = static_cast<float>(image.height) - h - m;
  float opacity = std::clamp(request.WatermarkOpacity, 0.0f, 1.0f);
  // The loops are cut to the image, because a very wide mark can make left negative. Sampling
  // still measures from the uncut left and top, so such a mark is cropped and not squeezed.
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(image.height, static_cast<int>(top + h)); ++y)
    for (int x = std::max(0, static_cast<int>(left)); x < std::min(image.width, static_cast<int>(left + w)); ++x) {
      // Texture rows run bottom first, the image's top first.
      int u = std::clamp(static_cast<int>((static_cast<float>(x) - left) / w * static_cast<float>(mark->width())), 0, mark->width() - 1);
      // At y = top the fraction is 1, which gives the texture's height and is clamped to its last
      // row, the visual top.
      int v = std::clamp(static_cast<int>((1.0f - (static_cast<float>(y) - top) / h) * static_cast<float>(mark->height())), 0,
                         mark->height() - 1);
      engine::Color c = mark->GetPixel(u, v);
      float a = c.a * opacity;
      uint8_t* p = &image.rgba[static_cast<size_t>(y * image.width + x) * 4];
      // Ordinary alpha blending: 100 under a mark value of 200 at a = 0.5 gives 150. The photo's
      // own alpha stays unchanged.
      p[0] = static_cast<uint8_t>(std::lround(p[0] * (1 - a) + ToByte(c.r) * a));
      p[1] = static_cast<uint8_t>(std::lround(p[1] * (1 - a) + ToByte(c.g) * a));
      p[2] = static_cast<uint8_t>(std::lround(p[2] * (1 - a) + ToByte(c.b) * a));
    }
}

// Names use local time to the second, so two photos with the same prefix, type and second get the
// same name.
std::string PhotoModeGallery::BuildFileName(const std::string& prefix, bool jpg) {
  std::string name = Trimmed(prefix);
  if (name.empty()) name = "photo";
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return name + "-" + stamp + (jpg ? ".jpg" : ".png");
}

// Returns nothing and fills error both when the encoder fails and when it succeeds with no bytes,
// so an empty file is not written.
std::optional<std::vector<uint8_t>> PhotoModeGallery::Encode(const engine::PixelImage& image, bool jpg, int quality,
                                                             std::string& error) {
  auto bytes = jpg ? engine::Jpg::Encode(image, ClampJpgQuality(quality)) : engine::Png::Encode(image);
  if (!bytes) {
    error = "Encode failed: " + bytes.error();
    return std::nullopt;
  }
  if (bytes.value().empty()) {
    error = "Encoder produced no data.";
    return std::nullopt;
  }
  return std::move(bytes.value());
}

// Removes regular files except keep and leaves subfolders alone. A failure stops the clearing and
// is logged, but does not stop the save.
void PhotoModeGallery::PurgeShareCache(const std::string& directory, const std::string& keep) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(directory, ec)) {
    if (!e.is_regular_file() || e.path().filename().string() == keep) continue;
    fs::remove(e.path(), ec);
    if (ec) break;
  }
  if (ec) engine::Log::Warning("[PhotoMode] Could not clear the share cache: " + ec.message());
}

// Parameters are taken by value so that the routine's frame owns them across the wait. The cached
// file comes first because the gallery is given a path, not bytes; it also remains available for
// sharing when permission is refused.
engine::Routine PhotoModeGallery::Store(std::vector<uint8_t> bytes, std::string fileName, std::string album,
                                        std::function<void(SaveResult)> done) {
  std::string folder = ShareCacheDirectory();
  if (engine::Status s = engine::Files::CreateDirectory(folder); !s) {
    done(Failure(s.error()));
    co_return;
  }
  // Older photos are cleared before the new one is written, so a cached path from an earlier save
  // should not be kept for sharing later.
  PurgeShareCache(folder, fileName);
  std::string file = (fs::path(folder) / fileName).string();
  if (engine::Status s = engine::Files::WriteBytes(file, bytes); !s) {
    done(Failure(s.error()));
    co_return;
  }
  std::string albumName = Trimmed(album);
  if (albumName.empty()) albumName = "Photos";
  // Shared with the callback, so an answer that arrives after this routine has been destroyed
  // still writes to live memory.
  auto answer = std::make_shared<std::optional<engine::GallerySaveResult>>();
  engine::Platform::Gallery().SaveToAlbum(file, albumName, fileName, [answer](engine::GallerySaveResult r) { *answer = r; });
  auto answered = [answer] { return answer->has_value(); };
  co_await engine::wait::Until(answered);
  const engine::GallerySaveResult& r = **answer;
  switch (r.permission) {
    // A returned path means success, and an error without a path means failure. With neither, the
    // save counts as done and the cached file's path is reported.
    case engine::GalleryPermission::Granted:
      // Allowed but not written (a full disk, a folder that refuses files): the copy in
      // the share cache is no photo in the gallery.
      if (r.savedPath.empty() && !r.error.empty()) {
        done({false, "", file, r.error});
        break;
      }
      // Where the gallery keeps its copy, which outlives the share cache.
      done({true, r.savedPath.empty() ? file : r.savedPath, file, ""});
      break;
    // The routine does not retry by itself; the message asks the player to save again.
    case engine::GalleryPermission::NotYetAsked:
      done({false, "", file, "Storage permission was not granted yet - tap save again."});
      break;
    case engine::GalleryPermission::Denied:
      done({false, "", file, "Storage permission denied."});
      break;
  }
}

engine::Routine PhotoModeGallery::Save(SaveRequest request, std::function<void(SaveResult)> onComplete) {
  // Holds a reference to onComplete, which lives in this routine's frame. Store receives a copy of
  // this lambda, so the frame must last until Store has finished, which the final await ensures.
  auto complete = [&onComplete](SaveResult r) {
    if (onComplete) onComplete(std::move(r));
  };
  if (!request.Source) {
    complete(Failure("No source texture."));
    co_return;
  }
  int w = request.Source->width(), h = request.Source->height();
  auto graded = engine::RenderTexture::GetTemporary(w, h);
  graded->SetFilterMode(engine::FilterMode::Point);
  BlitForEncoding(*request.Source, *graded, request.OutputMaterial.get());
  std::shared_ptr<engine::RenderTexture> upscaled;
  // Enlarges by whole factors: 320 x 180 at 4 becomes 1280 x 720, and point filtering keeps the
  // pixel edges hard. Values below 2 need no second texture.
  int f = std::clamp(request.UpscaleFactor, 1, 16);
  if (f >= 2) {
    upscaled = engine::RenderTexture::GetTemporary(w * f, h * f);
    upscaled->SetFilterMode(engine::FilterMode::Point);
    engine::RenderPipeline::Blit(*graded, upscaled.get());
  }
  engine::RenderTexture& output = upscaled ? *upscaled : *graded;
  int ow = output.width(), oh = output.height();
  std::vector<engine::Color> pixels;
  bool keepAlpha = true;
  // A null request counts as done in the wait below and then takes the direct read, so the routine
  // cannot hang on it.
  auto request_ = engine::AsyncReadback::Request(output);
  // Polled here too: a frame loop without drawing does not finish read-backs.
  auto readBackDone = [request_] {
    engine::AsyncReadback::Update();
    return !request_ || request_->done();
  };
  co_await engine::wait::Until(readBackDone);
  if (request_ && !request_->hasError()) {
    pixels = request_->pixels();
  } else {
    // Without a finished read-back the pixels are read at once, colour only.
    keepAlpha = false;
    auto read = output.ReadBack({0, 0, ow, oh});
    if (read) pixels = std::move(read.value());
  }
  // The temporary textures go back once the pixels have been copied, before the slower work on the
  // processor begins.
  if (upscaled) engine::RenderTexture::ReleaseTemporary(upscaled);
  engine::RenderTexture::ReleaseTemporary(graded);
  // Yielding here and again after encoding spreads read-back, encoding and file writing over
  // separate frames, which shortens the hitch.
  co_await engine::wait::NextFrame();
  // Catches a direct read that failed and left pixels empty; ToImage indexes without checks and
  // would read past the end.
  if (pixels.size() != static_cast<size_t>(ow) * oh) {
    complete(Failure("Encoder produced no data."));
    co_return;
  }
  engine::PixelImage image = ToImage(pixels, ow, oh, keepAlpha);
  CompositeWatermark(image, request);
  std::string error;
  auto bytes = Encode(image, request.Jpg, request.JpgQuality, error);
  if (!bytes) {
    complete(Failure(error));
    co_return;
  }
  co_await engine::wait::NextFrame();
  // Named, not a temporary of the await: the nested routine must outlive its suspensions.
  engine::Routine store = Store(std::move(*bytes), BuildFileName(request.FileNamePrefix, request.Jpg), request.Album, complete);
  co_await store;
}

// True means the sheet was opened with the file, not that the player sent it, since the sheet's
// answer is ignored. An exception from the platform becomes false and a warning.
bool PhotoModeGallery::Share(const std::string& path, const std::string& subject, const std::string& text) {
  if (path.empty() || !engine::Files::IsFile(path)) return false;
  try {
    engine::Platform::ShareSheet().Share({{path}, subject, text}, [](bool, const std::string&) {});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[PhotoMode] Share failed: ") + e.what());
    return false;
  }
  return true;
}

// Replaces control characters and characters that common file systems reserve: "Trip: 1/2" becomes
// "Trip_ 1_2". Replacing the slash also keeps the album a single folder level.
std::string PhotoModeGallery::SanitizeFolderName(const std::string& album) {
  std::string name = Trimmed(album);
  if (name.empty()) return "Photos";
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
  return name;
}

SaveResult PhotoModeGallery::SaveToUserDocuments(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                                 const std::string& album) {
  fs::path base = engine::Paths::persistentDataPath();
  // A Documents folder in the user's home is preferred when it exists. The error_code form makes
  // an unreadable path count as absent instead of throwing, which leaves the application's own
  // data folder.
  if (const char* home = std::getenv("HOME")) {
    std::error_code ec;
    if (fs::is_directory(fs::path(home) / "Documents", ec)) base = fs::path(home) / "Documents";
  }
  fs::path folder = base / SanitizeFolderName(album);
  if (engine::Status s = engine::Files::CreateDirectory(folder.string()); !s) return Failure(s.error());
  std::string file = (folder / fileName).string();
  if (engine::Status s = engine::Files::WriteBytes(file, bytes); !s) return Failure(s.error());
  // Both paths name the same file, because this way of saving makes no separate cached copy.
  return {true, file, file, ""};
}

}  // namespace game
