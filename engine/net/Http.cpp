/*
 * Turns each kind of request into one shared Transfer and returns a handle to it. Get, Post and
 * PostJson only fill in an HttpRequest and end in Send, which queues the transfer on the worker
 * or, when offline is forced, finishes it at once with a failure. The query helpers build URLs and
 * touch no transfer.
 */
#include "engine/net/Http.h"

#include <strings.h>

#include "engine/net/HttpAwaiter.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/Network.h"

namespace engine {

using http_detail::HttpWorker;
using http_detail::Transfer;

HttpHandle Http::Send(HttpRequest request, Callback done) {
  auto transfer = std::make_shared<Transfer>();
  transfer->request = std::move(request);
  transfer->callback = std::move(done);
  if (Network::forceOffline())
    http_detail::Finish(transfer, HttpResponse::Failure(HttpError::Offline, "the game is set to work offline"));
  else
    HttpWorker::Get().Add(transfer);
  return HttpHandle(transfer);
}

HttpHandle Http::Get(std::string url, HttpHeaders headers, Callback done) {
  return Send({.url = std::move(url), .headers = std::move(headers)}, std::move(done));
}

HttpHandle Http::Post(std::string url, std::string body, HttpHeaders headers, Callback done) {
  return Send({.method = "POST", .url = std::move(url), .headers = std::move(headers), .body = std::move(body)},
              std::move(done));
}

HttpHandle Http::PostJson(std::string url, std::string json, HttpHeaders headers, Callback done) {
  bool typed = false;
  // Compared without case, so a caller's "content-type" also keeps the default from being added.
  for (const auto& [name, value] : headers) typed |= strcasecmp(name.c_str(), "Content-Type") == 0;
  if (!typed) headers.emplace_back("Content-Type", "application/json");
  return Post(std::move(url), std::move(json), std::move(headers), std::move(done));
}

HttpAwaiter Http::Await(HttpHandle handle) { return Await(std::move(handle), CancellationToken()); }

HttpAwaiter Http::Await(HttpHandle handle, CancellationToken token) {
  // The lambda holds its own copy of the handle, which keeps the transfer alive while the wait
  // polls it.
  auto done = [handle] { return handle.isDone(); };
  return HttpAwaiter{handle, Tasks::WaitUntil(done, std::move(token))};
}

std::string Http::EscapeQuery(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Through unsigned char because std::isalnum is undefined for negative values, and so that the
    // shift below gives 0 to 15. A space becomes "%20", and the two UTF-8 bytes C3 A9 become
    // "%C3%A9".
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Http::WithQuery(std::string url, const HttpHeaders& parameters) {
  // Only the first parameter may need '?': "a?x=1" with k = "a b" gives "a?x=1&k=a%20b". With no
  // parameters the URL comes back unchanged.
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [key, value] : parameters) {
    url += separator;
    url += EscapeQuery(key);
    url += '=';
    url += EscapeQuery(value);
    separator = '&';
  }
  return url;
}

size_t Http::activeCount() { return HttpWorker::Get().activeCount(); }
void Http::Shutdown() { HttpWorker::Get().Stop(); }

}  // namespace engine
