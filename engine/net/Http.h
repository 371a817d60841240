#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/net/HttpHandle.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class CancellationToken;
struct HttpAwaiter;

// HTTP over libcurl. Requests run together on one worker thread; each result comes back
// on the main thread in a later frame's update phase, through the callback and the
// handle (poll isDone, or co_await Http::Await(handle) inside a Task).
class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  static HttpHandle Send(HttpRequest request, Callback done = nullptr);
  static HttpHandle Get(std::string url, HttpHeaders headers = {}, Callback done = nullptr);
  static HttpHandle Post(std::string url, std::string body, HttpHeaders headers = {}, Callback done = nullptr);
  // POST with "Content-Type: application/json" unless the headers name one.
  static HttpHandle PostJson(std::string url, std::string json, HttpHeaders headers = {}, Callback done = nullptr);

  // Inside a Task: `HttpResponse r = co_await Http::Await(handle);` (include
  // engine/net/HttpAwaiter.h). A cancelled token cancels the request.
  static HttpAwaiter Await(HttpHandle handle);
  static HttpAwaiter Await(HttpHandle handle, CancellationToken token);

  // Percent-encodes everything but letters, digits and "-._~" (UTF-8 byte by byte).
  static std::string EscapeQuery(std::string_view text);
  // url + "?k=v&k2=v2" (or "&..." when the URL has a query already), keys and values escaped.
  static std::string WithQuery(std::string url, const HttpHeaders& parameters);

  // Transfers still running on the worker.
  static size_t activeCount();
  // Cancels every transfer and stops the worker (at quit); their results are still posted.
  static void Shutdown();
};

}  // namespace engine
