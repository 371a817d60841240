#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

LoopbackServer::~LoopbackServer() {
  Release();
  if (thread_.joinable()) {
    server_.stop();
    thread_.join();
  }
}

void LoopbackServer::Start() {
  // One request per connection: a kept-alive client connection would hold the server's
  // stop for the keep-alive time-out.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("loopback server: could not bind a port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() only takes effect once the server runs, so a quick test must not reach the
  // destructor before that.
  while (!server_.is_running()) std::this_thread::yield();
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool LoopbackServer::HoldUntilReleased(std::chrono::milliseconds limit) {
  std::unique_lock lock(gateMutex_);
  return gate_.wait_for(lock, limit, [this] { return released_; });
}

void LoopbackServer::Release() {
  {
    std::lock_guard lock(gateMutex_);
    released_ = true;
  }
  gate_.notify_all();
}

int LoopbackServer::UnusedPort() {
  // Bound but never listening: connections to it are refused for as long as it is held,
  // and nothing else can take the port meanwhile. The socket is kept for the process.
  static int port = [] {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
      throw std::runtime_error("loopback server: no free port");
    return static_cast<int>(ntohs(addr.sin_port));
  }();
  return port;
}

}  // namespace testsupport
