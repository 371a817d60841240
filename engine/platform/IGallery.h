#pragma once
#include <functional>
#include <string>

#include "engine/platform/IFilePicker.h"

namespace engine {

enum class GalleryPermission { Granted, NotYetAsked, Denied };

struct GallerySaveResult {
  GalleryPermission permission = GalleryPermission::Granted;
  std::string savedPath;  // where the picture now is; empty when not saved
  std::string error;
};

// The device's picture gallery. Callbacks run on the main thread.
class IGallery {
 public:
  virtual ~IGallery() = default;
  // Copies an image file into the named album under fileName.
  virtual void SaveToAlbum(const std::string& sourceFile, const std::string& album, const std::string& fileName,
                           std::function<void(GallerySaveResult)> done) = 0;
  // Lets the player choose a picture; the path is empty when cancelled.
  virtual bool isPickerBusy() const = 0;
  virtual void PickImage(const std::string& title, std::function<void(std::string path)> done) = 0;
};

}  // namespace engine
