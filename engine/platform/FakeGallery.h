/*
 * Imitates a gallery without touching files; both operations call back before they return, so a
 * test need not wait.
 */
#pragma once
#include <vector>

#include "engine/platform/IGallery.h"

namespace engine {

// Test double: saves are recorded and answered at once with `permission`; picks return
// `pickedPath`.
class FakeGallery : public IGallery {
 public:
  struct Saved {
    std::string sourceFile, album, fileName;
  };
  std::vector<Saved> saved;
  GalleryPermission permission = GalleryPermission::Granted;
  std::string pickedPath;
  // Only reported by isPickerBusy; PickImage answers even when it is true.
  bool busy = false;

  void SaveToAlbum(const std::string& sourceFile, const std::string& album, const std::string& fileName,
                   std::function<void(GallerySaveResult)> done) override {
    saved.push_back({sourceFile, album, fileName});
    // Only a granted save reports a path, and it is the source file's own, as nothing is copied.
    GallerySaveResult r{permission, permission == GalleryPermission::Granted ? sourceFile : "", ""};
    if (done) done(r);
  }
  bool isPickerBusy() const override { return busy; }
  void PickImage(const std::string&, std::function<void(std::string path)> done) override {
    if (done) done(pickedPath);
  }
};

}  // namespace engine
