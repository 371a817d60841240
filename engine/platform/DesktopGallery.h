#pragma once
#include "engine/platform/IGallery.h"

namespace engine {

// Albums are folders under the user's pictures folder ($XDG_PICTURES_DIR, else
// ~/Pictures, unless given); picking goes through the platform's file picker.
class DesktopGallery : public IGallery {
 public:
  explicit DesktopGallery(std::string picturesFolder = {});
  void SaveToAlbum(const std::string& sourceFile, const std::string& album, const std::string& fileName,
                   std::function<void(GallerySaveResult)> done) override;
  bool isPickerBusy() const override;
  void PickImage(const std::string& title, std::function<void(std::string path)> done) override;
  const std::string& picturesFolder() const { return pictures_; }

 private:
  GallerySaveResult Save(const std::string& sourceFile, const std::string& album, const std::string& fileName);
  std::string pictures_;
};

}  // namespace engine
