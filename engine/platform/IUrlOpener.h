#pragma once
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Opens a web page in the user's browser. Only http and https addresses are accepted.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual Status Open(const std::string& url) = 0;

  // An http(s) address without spaces or control characters.
  static bool IsAllowed(const std::string& url);
};

}  // namespace engine
