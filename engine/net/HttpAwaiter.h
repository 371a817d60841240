#pragma once
#include "engine/net/HttpHandle.h"
#include "engine/tween/CancellationToken.h"
#include "engine/tween/Tasks.h"

namespace engine {

// `HttpResponse r = co_await Http::Await(Http::Get(url));` inside a Task. Resumes on the
// main thread once the result is delivered; a cancelled token cancels the request and
// resumes with HttpError::Cancelled.
struct HttpAwaiter {
  HttpHandle handle;
  Tasks::UntilAwaiter wait;

  bool await_ready() { return wait.await_ready(); }
  void await_suspend(Task::Handle h) { wait.await_suspend(h); }
  HttpResponse await_resume() {
    if (wait.await_resume()) return handle.response();
    handle.Cancel();
    return HttpResponse::Failure(HttpError::Cancelled, "");
  }
};

}  // namespace engine
