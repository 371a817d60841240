/*
 * Runs the HTTP client against a real server on the loopback address. A worker performs each
 * transfer, but results and callbacks arrive only when the engine steps a frame, so the tests wait
 * for the worker first and then call StepFrame. The fixture's Fetch wraps that sequence for tests
 * that need only the response. Routes are registered before the server starts, and their handlers
 * run on server threads, so anything they capture by reference must outlive the request. The last
 * test drives the same path through a coroutine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/io/Png.h"
#include "engine/net/Http.h"
#include "engine/net/HttpAwaiter.h"
#include "engine/net/Network.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/CancellationTokenSource.h"
#include "tests/support/LoopbackServer.h"

using namespace engine;
using testsupport::LoopbackServer;

namespace {

// One engine, one loopback server; results are collected as the callbacks deliver them.
class HttpTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the server goes first, while the engine still
  // exists.
  TestEngine runtime;
  LoopbackServer server;

  // Waits for the worker to finish the transfer, then steps the frame that delivers it.
  void Deliver(const HttpHandle& handle) {
    // gtest's ASSERT macros return from the current function without a value, so they only compile
    // in functions returning void. Fetch, which returns a response, leaves these checks to this
    // helper.
    ASSERT_TRUE(handle.WaitFinished(10.0));
    runtime.StepFrame();
    ASSERT_TRUE(handle.isDone());
  }
  HttpResponse Fetch(HttpRequest request) {
    HttpHandle h = Http::Send(std::move(request));
    Deliver(h);
    return h.response();
  }
};

}  // namespace

TEST_F(HttpTest, HeadersAndJsonBodyArriveAsSentAndTheResultComesOnTheMainThreadLater) {
  // Written on a server thread and read here only after WaitFinished, when the handler has done
  // its part.
  std::string seenBody, seenVersion, seenType;
  server.server().Post("/api", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenVersion = req.get_header_value("X-Client-Version");
    seenType = req.get_header_value("Content-Type");
    res.set_header("X-Reply", "yes");
    res.set_content(R"({"ok":true})", "application/json");
  });
  server.Start();

  std::string json = R"({"query":"Grüße","page":2})";
  int calls = 0;
  std::thread::id callbackThread;
  HttpHandle h = Http::PostJson(server.url("/api"), json, {{"X-Client-Version", "2"}}, [&](const HttpResponse& r) {
    ++calls;
    callbackThread = std::this_thread::get_id();
    EXPECT_EQ(r.status, 200);
  });
  ASSERT_TRUE(h.WaitFinished(10.0));
  // The transfer is over by now, so a callback made straight from the worker would already have
  // been counted.
  EXPECT_EQ(calls, 0) << "nothing is delivered outside the frame loop";
  EXPECT_FALSE(h.isDone());
  runtime.StepFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(seenBody, json);
  EXPECT_EQ(seenVersion, "2");
  EXPECT_EQ(seenType, "application/json");
  EXPECT_TRUE(h.response().ok());
  EXPECT_EQ(h.response().text(), R"({"ok":true})");
  // Sent as "X-Reply": header lookup ignores letter case.
  EXPECT_EQ(h.response().header("x-reply"), "yes");
  EXPECT_EQ(h.downloadProgress(), 1.0f);
  // Further frames must not deliver the same result again.
  runtime.StepFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, QueryValuesSurviveEscaping) {
  server.server().Get("/cover", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("coverPath") + "|" + req.get_param_value("api_key"), "text/plain");
  });
  server.Start();
  // Unescaped, & would end the value, # would cut off the rest of the URL, + would be read as a
  // space and % would start an escape.
  std::string path = "covers/a b+c&d=é?#%.png";
  auto r = Fetch({.url = Http::WithQuery(server.url("/cover"), {{"coverPath", path}, {"api_key", "k/1"}})});
  EXPECT_EQ(r.text(), path + "|k/1");
  // Letters outside ASCII are escaped per UTF-8 byte, so é becomes %C3%A9. The characters ~-._ are
  // unreserved and stay as they are.
  EXPECT_EQ(Http::EscapeQuery("a b&é~-._"), "a%20b%26%C3%A9~-._");
  // A URL that already has a query is extended with & instead of a second question mark.
  EXPECT_EQ(Http::WithQuery("http://h/p?x=1", {{"y", "2"}}), "http://h/p?x=1&y=2");
}

TEST_F(HttpTest, TransportErrorsNameTheirKind) {
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.HoldUntilReleased();
    res.set_content("late", "text/plain");
  });
  server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  server.Start();
  struct Case {
    HttpRequest request;
    HttpError error;
    const char* text;
  };
  // Each row causes one kind of failure: a reply held past 0.2 seconds, a port with no listener, a
  // name under .invalid, which is reserved never to resolve, a scheme other than HTTP, and a
  // 5000-byte body against a limit of 1000.
  for (auto& c : std::vector<Case>{
           {{.url = server.url("/slow"), .timeoutSeconds = 0.2}, HttpError::Timeout, "timeout"},
           {{.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/"},
            HttpError::ConnectionRefused, "connection refused"},
           {{.url = "http://no-such-host.invalid/"}, HttpError::CouldNotResolveHost, "could not resolve host"},
           {{.url = "ftp://127.0.0.1/file"}, HttpError::BadUrl, "bad URL"},
           {{.url = server.url("/big"), .maxResponseBytes = 1000}, HttpError::TooLarge, "response too large"},
       }) {
    // The request is passed by value, so c.request.url is still there for the failure message.
    auto r = Fetch(c.request);
    EXPECT_EQ(r.error, c.error) << c.request.url << ": " << r.errorText;
    EXPECT_TRUE(r.errorText.starts_with(c.text)) << r.errorText;
    EXPECT_FALSE(r.ok());
  }
}

TEST_F(HttpTest, ErrorStatusIsAReplyNotATransportError) {
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("gone", "text/plain");
  });
  server.Start();
  auto r = Fetch({.url = server.url("/missing")});
  // A 404 means the exchange itself worked. transportOk() reports only that, while ok() also looks
  // at the status.
  EXPECT_TRUE(r.transportOk());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.text(), "gone");
}

TEST_F(HttpTest, SeveralRequestsRunAtOnce) {
  constexpr int kCount = 4;
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  server.server().Get("/together", [&](const httplib::Request&, httplib::Response& res) {
    // Handlers run on several threads, so the lock guards `arrived`. Waiting releases it, which
    // lets the next handler in, and notify_all wakes those already waiting to count again.
    std::unique_lock lock(m);
    ++arrived;
    cv.notify_all();
    // Each reply waits until every request is in the server: only concurrent requests get there.
    bool all = cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == kCount; });
    res.set_content(all ? "all" : "alone", "text/plain");
  });
  server.Start();
  std::vector<HttpHandle> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(Http::Get(server.url("/together")));
  for (auto& h : handles) ASSERT_TRUE(h.WaitFinished(20.0));
  // One frame delivers all four results.
  runtime.StepFrame();
  for (auto& h : handles) EXPECT_EQ(h.response().text(), "all") << h.response().errorText;
}

TEST_F(HttpTest, CancelDeliversCancelled) {
  std::atomic<bool> reached{false};
  server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    server.HoldUntilReleased();
    res.set_content("late", "text/plain");
  });
  server.Start();
  HttpError seen = HttpError::None;
  HttpHandle h = Http::Get(server.url("/hold"), {}, [&](const HttpResponse& r) { seen = r.error; });
  // Comes straight after Get, so the transfer may be at any stage. Cancelling does not skip
  // delivery: the callback still runs, in the next frame, with Cancelled as its error.
  h.Cancel();
  Deliver(h);
  EXPECT_EQ(seen, HttpError::Cancelled);
  EXPECT_EQ(h.response().errorText, "cancelled");
}

TEST_F(HttpTest, DecodesImagesOnTheWorker) {
  // 3 * 2 pixels of 4 bytes make 24. PNG is lossless, so the pixels can be compared exactly below.
  PixelImage img{3, 2, std::vector<uint8_t>(24, 200)};
  auto png = *Png::Encode(img);
  server.server().Get("/img.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  server.server().Get("/not-an-image", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>", "text/html");
  });
  server.Start();
  auto r = Fetch({.url = server.url("/img.png"), .decodeImage = true});
  ASSERT_TRUE(r.image.has_value()) << r.imageError;
  EXPECT_EQ(r.image->width, 3);
  EXPECT_EQ(r.image->rgba, img.rgba);
  auto bad = Fetch({.url = server.url("/not-an-image"), .decodeImage = true});
  // A body that is not an image leaves the request itself successful; only imageError reports the
  // problem.
  EXPECT_TRUE(bad.ok());
  EXPECT_FALSE(bad.image.has_value());
  EXPECT_FALSE(bad.imageError.empty());
}

TEST_F(HttpTest, ForcedOfflineFailsWithoutTheNetwork) {
  Network::SetForceOffline(true);
  EXPECT_EQ(Network::internetReachability(), NetworkReachability::NotReachable);
  auto r = Fetch({.url = "http://127.0.0.1:1/"});
  // The switch is static and affects the whole process, so it is turned back before any check.
  Network::SetForceOffline(false);
  EXPECT_EQ(r.error, HttpError::Offline);
  EXPECT_TRUE(r.errorText.starts_with("offline"));
}

namespace {
// The handle and token are taken by value, so the coroutine keeps its own copies while suspended.
// `out` and `finished` are plain pointers, and the caller must keep their targets alive until the
// task ends.
Task FetchInTask(HttpHandle handle, CancellationToken token, HttpResponse* out, bool* finished) {
  *out = co_await Http::Await(handle, token);
  *finished = true;
}
}  // namespace

TEST_F(HttpTest, AwaitableResumesOnTheMainThread) {
  server.server().Get("/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("task", "text/plain"); });
  server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
    server.HoldUntilReleased();
    res.set_content("late", "text/plain");
  });
  server.Start();
  HttpResponse result;
  bool finished = false;
  HttpHandle h = Http::Get(server.url("/t"));
  FetchInTask(h, {}, &result, &finished);
  ASSERT_TRUE(h.WaitFinished(10.0));
  // The worker is done, but the coroutine waits for a frame to resume it, just as callbacks do.
  EXPECT_FALSE(finished);
  runtime.StepFrames(2);
  ASSERT_TRUE(finished);
  EXPECT_EQ(result.text(), "task");

  CancellationTokenSource source;
  HttpResponse cancelled;
  bool cancelledFinished = false;
  HttpHandle held = Http::Get(server.url("/hold"));
  FetchInTask(held, source.Token(), &cancelled, &cancelledFinished);
  // Cancels through the token instead of the handle. The await still produces a response, with
  // Cancelled as its error, so the task runs to its end.
  source.Cancel();
  runtime.StepFrames(2);
  ASSERT_TRUE(cancelledFinished);
  EXPECT_EQ(cancelled.error, HttpError::Cancelled);
  // Waits until the worker has let go of the transfer as well, before the fixture is torn down.
  ASSERT_TRUE(held.WaitFinished(10.0));
}
