#pragma once
#include <string>
#include <vector>

#include "engine/platform/IUrlOpener.h"

namespace engine {

// Test double: remembers the addresses it was asked to open.
class FakeUrlOpener : public IUrlOpener {
 public:
  std::vector<std::string> opened;
  Status Open(const std::string& url) override {
    if (!IsAllowed(url)) return Status::Fail("only http and https addresses can be opened");
    opened.push_back(url);
    return Status::Ok();
  }
};

}  // namespace engine
