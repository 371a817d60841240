/*
 * Shares by writing the request's files and text into a folder. CopyInto stops at the first
 * failure, and Share turns its status into a log line and a posted callback.
 */
#include "engine/platform/DesktopShareSheet.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/MainThread.h"

namespace engine {

namespace {
Status CopyInto(const std::string& folder, const ShareRequest& request) {
  if (auto made = Files::CreateDirectory(folder); !made) return made;
  for (const auto& file : request.files) {
    // Only the last part of the path is kept, so /a/pic.png is stored as pic.png directly in the
    // folder.
    auto target = Paths::ResolveInside(folder, Paths::SanitizeFileName(std::filesystem::path(file).filename().string()));
    if (!target) return Status::Fail(target.error());
    // Files copied before a failure stay in the folder.
    if (auto copied = Files::Copy(file, *target); !copied) return copied;
  }
  if (!request.text.empty()) {
    std::string name = Paths::SanitizeFileName(request.subject.empty() ? "Shared" : request.subject) + ".txt";
    if (auto written = Files::WriteAtomic(std::filesystem::path(folder) / name, request.text); !written) return written;
  }
  return Status::Ok();
}
}  // namespace

void DesktopShareSheet::Share(ShareRequest request, Done done) {
  std::string folder = folder_.empty() ? Paths::persistentDataPath() + "/Shared" : folder_;
  Status status = CopyInto(folder, request);
  if (status) Log::Info("[Share] shared into " + folder);
  else Log::Error("[Share] " + status.error());
  // The second argument is the folder on success and the error text on failure.
  if (done) MainThread::Post([done, status, folder] { done(status.ok(), status ? folder : status.error()); });
}

}  // namespace engine
