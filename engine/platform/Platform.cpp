/*
 * Holds one owning slot per service and fills an empty slot with the desktop implementation when
 * its accessor is called. A setter destroys the service that was in the slot, so references taken
 * from the accessor before that must not be used afterwards. Setting null empties the slot, and
 * the next access makes the desktop service again.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/DesktopDeviceInfo.h"
#include "engine/platform/DesktopFilePicker.h"
#include "engine/platform/DesktopGallery.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/LocalConsent.h"

namespace engine {

namespace {
struct Services {
  std::unique_ptr<IDeviceInfo> deviceInfo;
  std::unique_ptr<IGallery> gallery;
  std::unique_ptr<IFilePicker> filePicker;
  std::unique_ptr<IShareSheet> shareSheet;
  std::unique_ptr<IAdvertising> advertising;
  std::unique_ptr<IConsent> consent;
  std::unique_ptr<IUrlOpener> urlOpener;
};
// A static inside the function is built at the first call, so the slots exist however early that
// call comes.
Services& TheServices() {
  static Services s;
  return s;
}

// The caller names Desktop, while Interface is deduced from the slot. Desktop must derive from
// Interface and be constructible without arguments.
template <typename Desktop, typename Interface>
Interface& OrDesktop(std::unique_ptr<Interface>& slot) {
  if (!slot) slot = std::make_unique<Desktop>();
  return *slot;
}
}  // namespace

IDeviceInfo& Platform::DeviceInfo() { return OrDesktop<DesktopDeviceInfo>(TheServices().deviceInfo); }
IGallery& Platform::Gallery() { return OrDesktop<DesktopGallery>(TheServices().gallery); }
IFilePicker& Platform::FilePicker() { return OrDesktop<DesktopFilePicker>(TheServices().filePicker); }
IShareSheet& Platform::ShareSheet() { return OrDesktop<DesktopShareSheet>(TheServices().shareSheet); }
IAdvertising& Platform::Advertising() { return OrDesktop<LocalAdvertising>(TheServices().advertising); }
IConsent& Platform::Consent() { return OrDesktop<LocalConsent>(TheServices().consent); }
IUrlOpener& Platform::UrlOpener() { return OrDesktop<DesktopUrlOpener>(TheServices().urlOpener); }

void Platform::SetDeviceInfo(std::unique_ptr<IDeviceInfo> s) { TheServices().deviceInfo = std::move(s); }
void Platform::SetGallery(std::unique_ptr<IGallery> s) { TheServices().gallery = std::move(s); }
void Platform::SetFilePicker(std::unique_ptr<IFilePicker> s) { TheServices().filePicker = std::move(s); }
void Platform::SetShareSheet(std::unique_ptr<IShareSheet> s) { TheServices().shareSheet = std::move(s); }
void Platform::SetAdvertising(std::unique_ptr<IAdvertising> s) { TheServices().advertising = std::move(s); }
void Platform::SetConsent(std::unique_ptr<IConsent> s) { TheServices().consent = std::move(s); }
void Platform::SetUrlOpener(std::unique_ptr<IUrlOpener> s) { TheServices().urlOpener = std::move(s); }

// Assigning empty slots destroys the present services at once, along with any state set on them,
// such as the failure switches of LocalAdvertising.
void Platform::Reset() { TheServices() = Services(); }

}  // namespace engine
