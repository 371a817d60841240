#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/platform/IConsent.h"

namespace game {

// Settles the player's privacy consent when the menu starts, before advertisements may
// be asked for: the consent information is updated, a form is loaded when one is offered,
// and shown when consent is required. Every way out of the flow, failures included, marks
// it finished, so a failing consent service never blocks the advertisements.
class GDPRManager : public engine::Behaviour {
 public:
  static inline bool ConsentFlowFinished = false;

  // The form, kept once loaded.
  std::shared_ptr<engine::IConsentForm> consentForm;

  void Start() override { InitializePrivacyFlow(); }

  void InitializePrivacyFlow();
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<engine::IConsentForm> form, const std::string& error);
  void OnShowForm(const std::string& error);

 private:
  void OnInfoUpdated(const std::string& error);
  static void Finish() { ConsentFlowFinished = true; }
};

}  // namespace game
