/*
 * Reads and cancels a transfer shared with the worker. A transfer has two separate end marks:
 * finished, which WaitFinished waits for, and delivered, which opens the response to callers. An
 * empty handle is allowed throughout and gives neutral answers.
 */
#include "engine/net/HttpHandle.h"

#include <chrono>

#include "engine/net/HttpWorker.h"

namespace engine {

namespace {
float Fraction(int64_t now, int64_t total) {
  // 50 of 200 gives 0.25. An unknown total of 0 gives 0, and a count beyond the total is held at
  // 1.
  return total > 0 ? static_cast<float>(std::min<double>(1.0, static_cast<double>(now) / static_cast<double>(total)))
                   : 0.0f;
}
const HttpResponse& NoResponse() {
  static const HttpResponse none = HttpResponse::Failure(HttpError::Other, "no request");
  return none;
}
}  // namespace

bool HttpHandle::isDone() const { return transfer_ && transfer_->delivered; }

const HttpResponse& HttpHandle::response() const {
  return transfer_ && transfer_->delivered ? transfer_->response : NoResponse();
}

float HttpHandle::downloadProgress() const {
  if (!transfer_) return 0.0f;
  if (transfer_->delivered) return 1.0f;
  return Fraction(transfer_->downloadNow, transfer_->downloadTotal);
}

float HttpHandle::uploadProgress() const {
  if (!transfer_) return 0.0f;
  if (transfer_->delivered) return 1.0f;
  return Fraction(transfer_->uploadNow, transfer_->uploadTotal);
}

uint64_t HttpHandle::bytesReceived() const { return transfer_ ? static_cast<uint64_t>(transfer_->downloadNow.load()) : 0; }

void HttpHandle::Cancel() {
  // exchange returns the previous value, so only the first Cancel among all copies of the handle
  // wakes the worker.
  if (!transfer_ || transfer_->cancelled.exchange(true)) return;
  http_detail::HttpWorker::Get().Wake();
}

bool HttpHandle::WaitFinished(double seconds) const {
  if (!transfer_) return false;
  std::unique_lock lock(transfer_->mutex);
  // The predicate is tested before sleeping and after each wake-up, so a transfer that finished
  // earlier returns at once and a spurious wake-up does not count.
  return transfer_->finishedSignal.wait_for(lock, std::chrono::duration<double>(seconds),
                                            [&] { return transfer_->finished; });
}

}  // namespace engine
