#pragma once
#include "engine/platform/IConsent.h"

namespace engine {

// Desktop stand-in and test double: the flow completes in the next frame with
// NotRequired, or with Failed when `fail` is set.
class LocalConsent : public IConsent {
 public:
  bool fail = false;
  void Request(std::function<void(ConsentStatus status, const std::string& error)> done) override;
  ConsentStatus status() const override { return status_; }

 private:
  ConsentStatus status_ = ConsentStatus::Unknown;
};

}  // namespace engine
