#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/object/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace game {

// Turns the reviewed photo into an image file and hands it to the device: drawn through
// the viewfinder's output material so it looks like the preview, enlarged by whole
// pixels, watermarked, read back without stalling when possible, encoded, written into a
// share cache and copied into a gallery album. The same file can go to the share sheet.
class PhotoModeGallery {
 public:
  struct SaveRequest {
    std::shared_ptr<engine::RenderTexture> Source;
    bool Jpg = false;
    int JpgQuality = 95;
    std::string Album;
    std::string FileNamePrefix;
    int UpscaleFactor = 1;
    std::shared_ptr<engine::Texture> Watermark;
    float WatermarkOpacity = 0.0f;
    float WatermarkRelativeHeight = 0.06f;
    float WatermarkMarginFraction = 0.03f;
    std::shared_ptr<engine::Material> OutputMaterial;
  };

  struct SaveResult {
    bool Success = false;
    // The file in the gallery; empty unless successful.
    std::string Path;
    // The file in the share cache; set whenever it was written.
    std::string SharePath;
    std::string Error;
  };

  static constexpr const char* ShareFolderName = "PhotoModeShare";
  static std::string ShareCacheDirectory();

  // Resumes over frames and calls onComplete exactly once (when given).
  static engine::Routine Save(SaveRequest request, std::function<void(SaveResult)> onComplete);
  static bool Share(const std::string& path, const std::string& subject, const std::string& text);

  static void BlitForEncoding(engine::RenderTexture& source, engine::RenderTexture& target, engine::Material* outputMaterial);
  // Over pixels read back (rows top first): the watermark in the bottom-right corner.
  static void CompositeWatermark(engine::PixelImage& image, const SaveRequest& request);
  static std::string BuildFileName(const std::string& prefix, bool jpg);
  static engine::Routine Store(std::vector<uint8_t> bytes, std::string fileName, std::string album,
                               std::function<void(SaveResult)> done);
  static void PurgeShareCache(const std::string& directory, const std::string& keepFileName);
  // Writes the photo into the user's documents folder (the persistent data folder when
  // there is none), in a sub-folder named after the album.
  static SaveResult SaveToUserDocuments(const std::vector<uint8_t>& bytes, const std::string& fileName, const std::string& album);
  // The album name with every character a file name cannot hold replaced by "_".
  static std::string SanitizeFolderName(const std::string& album);
  static std::optional<std::vector<uint8_t>> Encode(const engine::PixelImage& image, bool jpg, int quality, std::string& error);
  static int ClampJpgQuality(int quality);
};

}  // namespace game
