#pragma once
#include "engine/platform/IUrlOpener.h"

namespace engine {

// Hands the address to xdg-open as one argument (never through a shell); logs it when
// xdg-open is not installed.
class DesktopUrlOpener : public IUrlOpener {
 public:
  Status Open(const std::string& url) override;
};

}  // namespace engine
