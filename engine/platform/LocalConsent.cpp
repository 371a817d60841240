#include "engine/platform/LocalConsent.h"

#include "engine/object/MainThread.h"

namespace engine {

void LocalConsent::Request(std::function<void(ConsentStatus status, const std::string& error)> done) {
  ConsentStatus outcome = fail ? ConsentStatus::Failed : ConsentStatus::NotRequired;
  MainThread::Post([this, done, outcome] {
    status_ = outcome;
    if (done) done(outcome, outcome == ConsentStatus::Failed ? "the consent form could not be shown" : "");
  });
}

}  // namespace engine
