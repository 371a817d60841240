#pragma once
#include <functional>
#include <string>

namespace engine {

enum class ConsentStatus { Unknown, Obtained, NotRequired, Failed };

// The user-consent service asked before advertisements start.
class IConsent {
 public:
  virtual ~IConsent() = default;
  // Runs the consent flow; done comes on the main thread with the outcome.
  virtual void Request(std::function<void(ConsentStatus status, const std::string& error)> done) = 0;
  virtual ConsentStatus status() const = 0;
};

}  // namespace engine
