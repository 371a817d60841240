#pragma once
#include <memory>

#include "engine/platform/IAdvertising.h"
#include "engine/platform/IConsent.h"
#include "engine/platform/IDeviceInfo.h"
#include "engine/platform/IFilePicker.h"
#include "engine/platform/IGallery.h"
#include "engine/platform/IShareSheet.h"
#include "engine/platform/IUrlOpener.h"

namespace engine {

// The device services, each behind its interface. The desktop implementations are made
// on first use; tests (or another platform) put their own in with the setters. Main
// thread only.
class Platform {
 public:
  static IDeviceInfo& DeviceInfo();
  static IGallery& Gallery();
  static IFilePicker& FilePicker();
  static IShareSheet& ShareSheet();
  static IAdvertising& Advertising();
  static IConsent& Consent();
  static IUrlOpener& UrlOpener();

  static void SetDeviceInfo(std::unique_ptr<IDeviceInfo> service);
  static void SetGallery(std::unique_ptr<IGallery> service);
  static void SetFilePicker(std::unique_ptr<IFilePicker> service);
  static void SetShareSheet(std::unique_ptr<IShareSheet> service);
  static void SetAdvertising(std::unique_ptr<IAdvertising> service);
  static void SetConsent(std::unique_ptr<IConsent> service);
  static void SetUrlOpener(std::unique_ptr<IUrlOpener> service);

  // Back to the desktop implementations (made again on next use).
  static void Reset();
};

}  // namespace engine
