/*
 * Saves images by copying them into an album folder under the pictures folder, and picks them
 * through the platform's file picker. Save does the file work on the calling thread and puts any
 * failure in the result's error; SaveToAlbum defers only the callback, through MainThread::Post.
 */
#include "engine/platform/DesktopGallery.h"

#include <cstdlib>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/MainThread.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
std::string DefaultPictures() {
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
  const char* home = std::getenv("HOME");
  // An empty variable counts as unset; with neither variable the folder is /tmp/Pictures.
  return std::string(home && *home ? home : "/tmp") + "/Pictures";
}
}  // namespace

DesktopGallery::DesktopGallery(std::string picturesFolder)
    : pictures_(picturesFolder.empty() ? DefaultPictures() : std::move(picturesFolder)) {}

GallerySaveResult DesktopGallery::Save(const std::string& sourceFile, const std::string& album,
                                       const std::string& fileName) {
  GallerySaveResult result;
  std::string folder = pictures_ + "/" + Paths::SanitizeFileName(album);
  if (auto made = Files::CreateDirectory(folder); !made) {
    result.error = made.error();
    return result;
  }
  // The file name is sanitized first and then resolved against the album folder; a refusal ends
  // the save before anything is copied.
  auto target = Paths::ResolveInside(folder, Paths::SanitizeFileName(fileName));
  if (!target) {
    result.error = target.error();
    return result;
  }
  if (auto copied = Files::Copy(sourceFile, *target); !copied) {
    result.error = copied.error();
    return result;
  }
  // Set only after the copy has succeeded, so the failing returns above carry an error and no path
  // from here.
  result.savedPath = *target;
  return result;
}

void DesktopGallery::SaveToAlbum(const std::string& sourceFile, const std::string& album, const std::string& fileName,
                                 std::function<void(GallerySaveResult)> done) {
  GallerySaveResult result = Save(sourceFile, album, fileName);
  if (done) MainThread::Post([done, result] { done(result); });
}

bool DesktopGallery::isPickerBusy() const { return Platform::FilePicker().isBusy(); }

void DesktopGallery::PickImage(const std::string& title, std::function<void(std::string path)> done) {
  bool started = Platform::FilePicker().Pick({.title = title, .types = {"image/*"}}, [done](std::vector<std::string> paths) {
    // At most the first path is used; an empty string tells the caller that nothing was picked.
    if (done) done(paths.empty() ? std::string() : paths.front());
  });
  // A refused pick does not call back, so the empty answer is posted here; otherwise the caller
  // would go on waiting.
  if (!started && done) MainThread::Post([done] { done({}); });
}

}  // namespace engine
