#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the consent service knows of the player's consent after an update; only Required
// makes the game show a form.
enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// What the consent information update is asked with.
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

// A loaded consent form; it can be shown once, and says when it was dismissed.
class IConsentForm {
 public:
  virtual ~IConsentForm() = default;
  // dismissed comes on the main thread, with an empty error when all went well.
  virtual void Show(std::function<void(const std::string& error)> dismissed) = 0;
};

// The user-consent service asked before advertisements start. Its steps are separate so
// the caller decides what follows each answer; every callback comes on the main thread.
class IConsent {
 public:
  virtual ~IConsent() = default;
  // Refreshes the consent information; an empty error means it succeeded.
  virtual void RequestInfoUpdate(const ConsentRequestParameters& parameters,
                                 std::function<void(const std::string& error)> done) = 0;
  // Whether a form can be loaded, as the last update found.
  virtual bool IsConsentFormAvailable() const = 0;
  // A form, or none with the reason.
  virtual void LoadConsentForm(
      std::function<void(std::shared_ptr<IConsentForm> form, const std::string& error)> done) = 0;
  virtual ConsentStatus status() const = 0;
};

}  // namespace engine
