#pragma once
#include <functional>
#include <string>

namespace engine {

enum class AdKind { Interstitial, Rewarded };

// What a shown advertisement reports, on the main thread: onReward (rewarded only, before
// onClosed), onClosed when it is gone, onFailed instead when it could not show.
struct AdCallbacks {
  std::function<void()> onShown;
  std::function<void()> onReward;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailed;
};

class IAdvertising {
 public:
  virtual ~IAdvertising() = default;
  virtual void Initialize(std::function<void(bool ok)> done) = 0;
  // Fetches an advertisement of this kind so that it is ready to show.
  virtual void Load(AdKind kind, std::function<void(bool loaded, const std::string& error)> done) = 0;
  virtual bool IsReady(AdKind kind) const = 0;
  virtual void Show(AdKind kind, AdCallbacks callbacks) = 0;
};

}  // namespace engine
