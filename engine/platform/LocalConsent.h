#pragma once
#include <memory>
#include <string>

#include "engine/platform/IConsent.h"

namespace engine {

// The desktop's stand-in for the consent service, and the tests' double. Its answers are
// set in its fields; by default consent is not required and no form is offered. A shown
// form is a logged placeholder dismissed in the next frame, with `showError`.
class LocalConsent : public IConsent {
 public:
  std::string updateError;
  bool formAvailable = false;
  std::string loadError;
  // The status an update that succeeds leaves.
  ConsentStatus answer = ConsentStatus::NotRequired;
  std::string showError;

  void RequestInfoUpdate(const ConsentRequestParameters& parameters,
                         std::function<void(const std::string& error)> done) override;
  bool IsConsentFormAvailable() const override { return progress_->updated && formAvailable; }
  void LoadConsentForm(std::function<void(std::shared_ptr<IConsentForm> form, const std::string& error)> done) override;
  ConsentStatus status() const override { return progress_->status; }
  int formsShown() const { return progress_->formsShown; }

 private:
  // Shared with the answers posted to the next frame and with loaded forms, which may
  // outlive the service.
  struct Progress {
    ConsentStatus status = ConsentStatus::Unknown;
    bool updated = false;
    int formsShown = 0;
  };
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
};

}  // namespace engine
