#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport {

// An HTTP server on 127.0.0.1 and a free port, serving from its own thread. Register
// handlers on server() first, then Start(). It stops when destroyed.
//
//   LoopbackServer s;
//   s.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("hi", "text/plain");
//   });
//   s.Start();
//   Http::Get(s.url("/hello"), ...);
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }
  void Start();
  int port() const { return port_; }
  std::string url(std::string_view path) const;

  // A gate for handlers that must hold their reply (to test time-outs and cancelling):
  // HoldUntilReleased blocks the handler until Release() or the destructor opens the
  // gate, or until `limit` passes.
  bool HoldUntilReleased(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void Release();

  // A loopback port with nothing listening on it, for refused connections.
  static int UnusedPort();

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex gateMutex_;
  std::condition_variable gate_;
  bool released_ = false;
};

}  // namespace testsupport
