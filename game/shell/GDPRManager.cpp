/*
 * Runs the consent flow as a chain of callbacks, each step starting the next: information update,
 * form load, then the form itself if an answer is still required. A branch that goes no further
 * calls Finish, which sets the shared ConsentFlowFinished flag. A new branch must do the same, or
 * whatever waits on the flag is held up.
 */
#include "game/shell/GDPRManager.h"

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {
// The flag is static and outlives the menu object, so a runtime reset has to put it back to false.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { GDPRManager::ConsentFlowFinished = false; }, true);
}  // namespace

// Each answer comes a frame or more later; when the menu is gone by then, the flow still
// finishes so that the advertisements do not wait for it.
void GDPRManager::InitializePrivacyFlow() {
  engine::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  engine::Ref<GDPRManager> self = this;
  engine::Platform::Consent().RequestInfoUpdate(parameters, [self](const std::string& error) {
    if (self) self->OnInfoUpdated(error);
    else Finish();
  });
}

void GDPRManager::OnInfoUpdated(const std::string& error) {
  if (!error.empty()) {
    engine::Log::Error("Consent Info Update Error: " + error);
    Finish();
    return;
  }
  if (!engine::Platform::Consent().IsConsentFormAvailable()) {
    Finish();
    return;
  }
  LoadConsentForm();
}

void GDPRManager::LoadConsentForm() {
  engine::Ref<GDPRManager> self = this;
  engine::Platform::Consent().LoadConsentForm(
      [self](std::shared_ptr<engine::IConsentForm> form, const std::string& error) {
        if (self) self->OnLoadConsentForm(std::move(form), error);
        else Finish();
      });
}

void GDPRManager::OnLoadConsentForm(std::shared_ptr<engine::IConsentForm> form, const std::string& error) {
  if (!error.empty() || !form) {
    engine::Log::Error("Consent Form Load Error: " + (error.empty() ? std::string("no form") : error));
    Finish();
    return;
  }
  consentForm = std::move(form);
  // Tested after the load, so the form is kept in consentForm even when it need not be shown now.
  if (engine::Platform::Consent().status() != engine::ConsentStatus::Required) {
    Finish();
    return;
  }
  engine::Ref<GDPRManager> self = this;
  consentForm->Show([self](const std::string& showError) {
    if (self) self->OnShowForm(showError);
    else Finish();
  });
}

void GDPRManager::OnShowForm(const std::string& error) {
  if (!error.empty()) engine::Log::Error("Consent Form Show Error: " + error);
  Finish();
}

}  // namespace game
