/*
 * Passes an address that IsAllowed accepts to the desktop's browser launcher.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/base/Log.h"
#include "engine/platform/Subprocess.h"

namespace engine {

Status DesktopUrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("[OpenURL] refused an address that is not http or https");
    return Status::Fail("only http and https addresses can be opened");
  }
  auto opener = Subprocess::Find("xdg-open");
  if (!opener) {
    Log::Info("[OpenURL] no browser launcher installed; the address was " + url);
    // Counts as success: a missing launcher is only logged, so Ok does not prove that a browser
    // opened.
    return Status::Ok();
  }
  return Subprocess::Start({*opener, url});
}

}  // namespace engine
