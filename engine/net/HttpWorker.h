#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/net/HttpResponse.h"

namespace engine::http_detail {

// One request's shared state between the main thread and the worker.
struct Transfer {
  HttpRequest request;
  std::function<void(const HttpResponse&)> callback;
  std::atomic<bool> cancelled{false};
  std::atomic<int64_t> downloadNow{0}, downloadTotal{0}, uploadNow{0}, uploadTotal{0};

  // Written by the worker once, before the result is posted to the main thread.
  HttpResponse response;
  // Set under the mutex after the result has been posted.
  std::mutex mutex;
  std::condition_variable finishedSignal;
  bool finished = false;

  // Main thread only: the result has been handed over.
  bool delivered = false;
};

// The thread that runs every transfer through one curl multi handle, so requests go on
// at the same time without a thread each. Results are posted to the main thread.
class HttpWorker {
 public:
  static HttpWorker& Get();
  void Add(std::shared_ptr<Transfer> transfer);
  // Makes the worker look at cancellation flags now rather than at its next wake-up.
  void Wake();
  // Cancels everything and stops the thread; a later Add starts it again.
  void Stop();
  size_t activeCount() const;
  ~HttpWorker();

 private:
  HttpWorker() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;
};

// Hands a finished transfer's result to the main thread.
void Finish(const std::shared_ptr<Transfer>& transfer, HttpResponse response);

}  // namespace engine::http_detail
