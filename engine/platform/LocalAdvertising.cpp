/*
 * Plays the part of an advertising service with one slot per kind: Load fills it and Show empties
 * it, so each show needs a load of its own and the end of the cooldown. Results are posted to the
 * main thread; only onShown runs inside Show itself.
 */
#include "engine/platform/LocalAdvertising.h"

#include "engine/base/Log.h"
#include "engine/object/MainThread.h"
#include "engine/object/Time.h"

namespace engine {

namespace {
const char* Name(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }
}  // namespace

void LocalAdvertising::Initialize(std::function<void(bool ok)> done) {
  bool ok = !failInitialize;
  if (done) MainThread::Post([done, ok] { done(ok); });
}

void LocalAdvertising::Load(AdKind kind, std::function<void(bool loaded, const std::string& error)> done) {
  bool ok = !failLoads;
  // A load that fails also drops an advertisement that was already loaded.
  SlotOf(kind).loaded = ok;
  if (done) MainThread::Post([done, ok] { done(ok, ok ? "" : "no advertisement available"); });
}

bool LocalAdvertising::IsReady(AdKind kind) const {
  const Slot& s = SlotOf(kind);
  return s.loaded && Time::realtimeSinceStartup() >= s.readyAt;
}

void LocalAdvertising::Show(AdKind kind, AdCallbacks callbacks) {
  if (!IsReady(kind) || failShows) {
    std::string error = failShows ? "the advertisement failed to show" : std::string(Name(kind)) + " advertisement is not ready";
    if (callbacks.onFailed) MainThread::Post([callbacks, error] { callbacks.onFailed(error); });
    return;
  }
  Slot& s = SlotOf(kind);
  s.loaded = false;
  // The cooldown counts from the show: shown at 10 s with a cooldown of 30, the kind can be ready
  // again from 40 s on.
  s.readyAt = Time::realtimeSinceStartup() + cooldownSeconds;
  ++shownCount;
  Log::Info(std::string("[Ads] placeholder ") + Name(kind) + " advertisement");
  if (callbacks.onShown) callbacks.onShown();
  bool rewarded = kind == AdKind::Rewarded;
  MainThread::Post([callbacks, rewarded] {
    if (rewarded && callbacks.onReward) callbacks.onReward();
    if (callbacks.onClosed) callbacks.onClosed();
  });
}

}  // namespace engine
