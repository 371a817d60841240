#include "game/shell/GDPRManager.h"

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { GDPRManager::ConsentFlowFinished = false; }, true);
}  // namespace

void GDPRManager::InitializePrivacyFlow() { LoadConsentForm(); }

// The platform's consent service runs the update, the form and its showing as one
// request; its answer says how that went.
void GDPRManager::LoadConsentForm() {
  engine::Ref<GDPRManager> self = this;
  engine::Platform::Consent().Request([self](engine::ConsentStatus status, const std::string& error) {
    if (self) self->OnLoadConsentForm(status, error);
    else Finish();
  });
}

void GDPRManager::OnLoadConsentForm(engine::ConsentStatus status, const std::string& error) {
  consentForm = status;
  if (status == engine::ConsentStatus::Failed) {
    engine::Log::Error("Consent Info Update Error: " + error);
    Finish();
    return;
  }
  OnShowForm(error);
}

void GDPRManager::OnShowForm(const std::string& error) {
  if (!error.empty()) engine::Log::Error("Consent Form Show Error: " + error);
  Finish();
}

}  // namespace game
