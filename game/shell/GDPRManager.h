#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/platform/IConsent.h"

namespace game {

// Settles the player's privacy consent when the menu starts, before advertisements may
// be asked for. Every way out of the flow, failures included, marks it finished, so a
// failing consent service never blocks the advertisements.
class GDPRManager : public engine::Behaviour {
 public:
  static inline bool ConsentFlowFinished = false;

  // The outcome the consent service last reported.
  engine::ConsentStatus consentForm = engine::ConsentStatus::Unknown;

  void Start() override { InitializePrivacyFlow(); }

  void InitializePrivacyFlow();
  void LoadConsentForm();
  void OnLoadConsentForm(engine::ConsentStatus status, const std::string& error);
  void OnShowForm(const std::string& error);

 private:
  static void Finish() { ConsentFlowFinished = true; }
};

}  // namespace game
