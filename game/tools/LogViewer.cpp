/*
 * Collects log messages in a shared buffer under a lock and moves them to the text field on each
 * Update, with a last Flush when disabled.
 */
#include "game/tools/LogViewer.h"

#include "engine/base/Log.h"
#include "engine/object/MainThread.h"

namespace game {

void LogViewer::OnEnable() {
  if (subscription_) return;
  // The callback holds only a weak pointer, so a message arriving after the viewer is gone is
  // dropped.
  std::weak_ptr<Pending> pending = pending_;
  subscription_ = engine::Log::Subscribe([pending](const engine::LogEntry& entry) {
    auto target = pending.lock();
    if (!target) return;
    std::lock_guard lock(target->mutex);
    target->text += entry.message + "\n" + entry.stackTrace + "\n\n";
  });
}

void LogViewer::OnDisable() {
  if (subscription_) engine::Log::Unsubscribe(subscription_);
  subscription_ = 0;
  Flush();
}

void LogViewer::Update() { Flush(); }

void LogViewer::Flush() {
  std::string text;
  {
    std::lock_guard lock(pending_->mutex);
    // Swapping empties the buffer and keeps the lock short; the text field is changed after it is
    // released.
    text.swap(pending_->text);
  }
  if (!text.empty() && logText) logText->text += text;
}

}  // namespace game
