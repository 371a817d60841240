#pragma once
#include "engine/platform/IAdvertising.h"

namespace engine {

// The desktop's stand-in for an advertising service, and the tests' double: loads
// succeed (unless set to fail), a shown advertisement is a logged placeholder that
// closes in the next frame (rewarding first when rewarded), and after a show the kind
// stays not ready for `cooldownSeconds` of real time and must be loaded again.
class LocalAdvertising : public IAdvertising {
 public:
  bool failInitialize = false;
  bool failLoads = false;
  bool failShows = false;
  double cooldownSeconds = 0.0;
  int shownCount = 0;

  void Initialize(std::function<void(bool ok)> done) override;
  void Load(AdKind kind, std::function<void(bool loaded, const std::string& error)> done) override;
  bool IsReady(AdKind kind) const override;
  void Show(AdKind kind, AdCallbacks callbacks) override;

 private:
  struct Slot {
    bool loaded = false;
    double readyAt = 0.0;
  };
  Slot& SlotOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
  const Slot& SlotOf(AdKind kind) const { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
  Slot interstitial_, rewarded_;
};

}  // namespace engine
