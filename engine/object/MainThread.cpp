/*
 * Queues calls under a mutex and runs them on whichever thread calls Drain, logging a
 * std::exception and going on with the next call.
 */
#include "engine/object/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(fn));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    // The calls run with the lock released, so one may Post again; that work waits for the next
    // Drain.
    batch.swap(gQueue);
  }
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(e, "main-thread call");
    }
  }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThread::SetCurrentAsMain() { gMain = std::this_thread::get_id(); }

}  // namespace engine
