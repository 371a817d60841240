/*
 * Runs HTTP transfers on one background thread that drives a curl multi handle. Add queues a
 * transfer under a lock and wakes the thread; Run moves queued transfers into its own list, lets
 * curl progress them, and turns each result into an HttpResponse. Every outcome, cancellation
 * included, goes through Finish, which posts the callback to the main thread and then wakes
 * waiters. The curl callbacks reach their transfer through an Active pointer, so an Active must
 * keep its address until its handle is released.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <cerrno>
#include <list>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/object/MainThread.h"

namespace engine::http_detail {

namespace {

// A transfer while curl owns it.
struct Active {
  // Keeps the request alive while curl runs, since curl reads the body straight from it.
  std::shared_ptr<Transfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  bool tooLarge = false;
};

// Refuses a chunk that would pass the limit, before storing any of it. With a limit of 100 and 90
// bytes held, a chunk of 10 fits but one of 20 stops the transfer. tooLarge lets Classify tell
// this from other write errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<Active*>(user);
  size_t n = size * count;
  auto& body = a->response.body;
  if (body.size() + n > a->transfer->request.maxResponseBytes) {
    a->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  body.insert(body.end(), data, data + n);
  return n;
}

// Gets one header line per call, with no terminating null. "Content-Type: text/html\r\n" is stored
// as the pair "Content-Type" and "text/html"; the blank line ending the headers has no colon and
// is dropped. Repeated names stay as separate entries.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<Active*>(user);
  size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.starts_with("HTTP/")) {
    a->response.headers.clear();  // a new reply after a redirect or a 100 Continue
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    size_t start = line.find_first_not_of(" \t", colon + 1);
    a->response.headers.emplace_back(line.substr(0, colon), start == std::string::npos ? "" : line.substr(start));
  }
  return n;
}

// Publishes progress through the transfer's atomics, one by one, so a reader may see a new total
// beside an older count. A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which
// stops a cancelled transfer in the middle of a perform call.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto* t = static_cast<Active*>(user)->transfer.get();
  t->downloadTotal = dlTotal;
  t->downloadNow = dlNow;
  t->uploadTotal = ulTotal;
  t->uploadNow = ulNow;
  return t->cancelled ? 1 : 0;
}

// Two codes need more than curl's result: a failed connection counts as refused only when the
// system error is ECONNREFUSED, and a write error means TooLarge only if OnBody set the flag.
HttpError Classify(CURLcode code, long osErrno, bool tooLarge) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::CouldNotResolveHost;
    case CURLE_COULDNT_CONNECT: return osErrno == ECONNREFUSED ? HttpError::ConnectionRefused : HttpError::CouldNotConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED: return HttpError::Ssl;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::BadUrl;
    case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
    case CURLE_WRITE_ERROR: return tooLarge ? HttpError::TooLarge : HttpError::Other;
    default: return HttpError::Other;
  }
}

// curl reads a timeout of 0 as none, so a tiny positive value is raised to 1: 0.0004 s gives 1 ms,
// 2.5 s gives 2500, and zero or less turns the limit off.
long Milliseconds(double seconds) { return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000.0)) : 0L; }

void Configure(Active& a) {
  const HttpRequest& r = a.transfer->request;
  CURL* e = a.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for timeouts, which don't work well with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Brellow");
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(r.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &a);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &a);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &a);
  if (r.method == "POST" || !r.body.empty()) {
    // The explicit size lets the body hold null bytes. curl doesn't copy POSTFIELDS data, so the
    // request must stay unchanged until Release.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }
  // Replaces only the verb; a PUT with a body still sends it through the POST fields set above.
  if (r.method != "GET" && r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  for (const auto& [name, value] : r.headers) a.headers = curl_slist_append(a.headers, (name + ": " + value).c_str());
  // curl keeps using this list during the transfer, so it is freed only in Release.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, a.headers);
}

// Must run before Release, because it still queries the easy handle. Success is tested before the
// cancel flag, so a transfer that completed just before being cancelled keeps its result. Images
// are decoded here on the worker thread; a decoding failure fills imageError but leaves the
// response otherwise successful.
HttpResponse Complete(Active& a, CURLcode code) {
  HttpResponse response = std::move(a.response);
  curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &response.status);
  if (code == CURLE_OK) {
    const HttpRequest& r = a.transfer->request;
    if (r.decodeImage) {
      auto image = ImageCodec::Decode(response.body, r.imageLimits);
      if (image) response.image = std::move(*image);
      else response.imageError = image.error();
    }
    return response;
  }
  if (a.transfer->cancelled) return HttpResponse::Failure(HttpError::Cancelled, "");
  long osErrno = 0;
  curl_easy_getinfo(a.easy, CURLINFO_OS_ERRNO, &osErrno);
  HttpError kind = Classify(code, osErrno, a.tooLarge);
  std::string detail = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(code);
  HttpResponse failed = HttpResponse::Failure(kind, detail);
  // Whatever arrived before the failure is kept: a reply cut off after a 200 still reports that
  // status and its headers, but not the partial body.
  failed.status = response.status;
  failed.headers = std::move(response.headers);
  return failed;
}

}  // namespace

void Finish(const std::shared_ptr<Transfer>& transfer, HttpResponse response) {
  // The result is in place before the main thread can run the posted call, and posted
  // before WaitFinished wakes, so a frame stepped after WaitFinished delivers it.
  transfer->response = std::move(response);
  // The captured shared pointer keeps the transfer alive until the main thread runs this.
  // delivered is set first, so the callback already sees it as true.
  MainThread::Post([transfer] {
    transfer->delivered = true;
    if (transfer->callback) transfer->callback(transfer->response);
  });
  {
    // Setting the flag under the mutex stops a waiter from checking it, missing the notification
    // and then sleeping on.
    std::lock_guard lock(transfer->mutex);
    transfer->finished = true;
  }
  transfer->finishedSignal.notify_all();
}

struct HttpWorker::Impl {
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;  // guards incoming and stopping
  std::vector<std::shared_ptr<Transfer>> incoming;
  bool stopping = false;
  std::atomic<size_t> active{0};

  Impl() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    // Started last, since Run uses the multi handle at once.
    thread = std::thread([this] { Run(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    // Run cancels whatever is left before it returns, and the multi handle may go only once the
    // thread no longer uses it.
    thread.join();
    curl_multi_cleanup(multi);
  }

  void Start(std::list<Active>& running, std::shared_ptr<Transfer> t) {
    // A transfer cancelled while still queued never gets a curl handle.
    if (t->cancelled) return Finish(t, HttpResponse::Failure(HttpError::Cancelled, ""));
    Active& a = running.emplace_back();
    a.transfer = std::move(t);
    a.easy = curl_easy_init();
    Configure(a);
    curl_multi_add_handle(multi, a.easy);
  }

  // The handle leaves the multi before it is cleaned up, and the header list goes last because the
  // handle refers to it.
  void Release(Active& a) {
    curl_multi_remove_handle(multi, a.easy);
    curl_easy_cleanup(a.easy);
    curl_slist_free_all(a.headers);
  }

  void Run() {
    std::list<Active> running;  // a list: curl keeps pointers to the elements
    for (;;) {
      std::vector<std::shared_ptr<Transfer>> added;
      bool stop;
      {
        std::lock_guard lock(mutex);
        // Taking the queue and the stop flag under one lock means that transfers queued before the
        // stop are still started below and then finished as cancelled.
        added.swap(incoming);
        stop = stopping;
      }
      for (auto& t : added) Start(running, std::move(t));
      for (auto it = running.begin(); it != running.end();) {
        if (stop || it->transfer->cancelled) {
          Release(*it);
          // Finish uses the transfer held by the list element, so the element is erased only
          // afterwards.
          Finish(it->transfer, HttpResponse::Failure(HttpError::Cancelled, ""));
          it = running.erase(it);
        } else {
          ++it;
        }
      }
      active = running.size();
      if (stop) return;
      int still = 0;
      curl_multi_perform(multi, &still);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running.begin(), running.end(), [&](const Active& a) { return a.easy == msg->easy_handle; });
        if (it == running.end()) continue;
        // Removing the handle invalidates msg, so its result is read before Release.
        HttpResponse response = Complete(*it, msg->data.result);
        Release(*it);
        Finish(it->transfer, std::move(response));
        running.erase(it);
      }
      active = running.size();
      // Sleeps until there is socket activity, a curl timer, a wakeup or one second. A wakeup sent
      // before the poll begins still ends it, so an Add made during the work above isn't left
      // waiting.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
};

HttpWorker& HttpWorker::Get() {
  static HttpWorker worker;
  return worker;
}

// Creates the worker on first use or after a Stop. mutex_ stays held until the wakeup, so Stop
// can't destroy impl_ in between.
void HttpWorker::Add(std::shared_ptr<Transfer> transfer) {
  std::lock_guard lock(mutex_);
  if (!impl_) impl_ = std::make_unique<Impl>();
  {
    std::lock_guard inner(impl_->mutex);
    impl_->incoming.push_back(std::move(transfer));
  }
  curl_multi_wakeup(impl_->multi);
}

void HttpWorker::Wake() {
  std::lock_guard lock(mutex_);
  if (impl_) curl_multi_wakeup(impl_->multi);
}

// Joins the thread with mutex_ held. Run takes Impl's mutex but not this one, so the join doesn't
// deadlock, and an Add made meanwhile waits and then starts a new worker.
void HttpWorker::Stop() {
  std::lock_guard lock(mutex_);
  impl_.reset();
}

// Counts transfers the worker has picked up, not those still queued.
size_t HttpWorker::activeCount() const {
  std::lock_guard lock(mutex_);
  return impl_ ? impl_->active.load() : 0;
}

HttpWorker::~HttpWorker() { Stop(); }

}  // namespace engine::http_detail
