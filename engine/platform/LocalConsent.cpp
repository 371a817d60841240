/*
 * Answers consent requests from the service's own fields. Their values are copied when the request
 * is made, so a later change does not alter an answer already posted. Results go into the shared
 * Progress, and a form is on offer only after an update without error.
 */
#include "engine/platform/LocalConsent.h"

#include "engine/base/Log.h"
#include "engine/object/MainThread.h"

namespace engine {

namespace {

class PlaceholderForm : public IConsentForm {
 public:
  PlaceholderForm(std::string error, std::function<void()> onShown)
      : error_(std::move(error)), onShown_(std::move(onShown)) {}
  void Show(std::function<void(const std::string& error)> dismissed) override {
    onShown_();
    Log::Info("[Consent] placeholder consent form");
    // The text is copied into the task, since the form may be gone before it runs.
    MainThread::Post([dismissed, error = error_] {
      if (dismissed) dismissed(error);
    });
  }

 private:
  std::string error_;
  std::function<void()> onShown_;
};

}  // namespace

void LocalConsent::RequestInfoUpdate(const ConsentRequestParameters&, std::function<void(const std::string& error)> done) {
  MainThread::Post([progress = progress_, error = updateError, outcome = answer, done] {
    // A failed update withdraws the form again but leaves the earlier status as it was.
    progress->updated = error.empty();
    if (progress->updated) progress->status = outcome;
    if (done) done(error);
  });
}

void LocalConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<IConsentForm> form, const std::string& error)> done) {
  MainThread::Post([progress = progress_, error = loadError, showError = showError, done] {
    std::shared_ptr<IConsentForm> form;
    if (error.empty()) form = std::make_shared<PlaceholderForm>(showError, [progress] { ++progress->formsShown; });
    if (done) done(form, error);
  });
}

}  // namespace engine
