// brellow-workshop-server: a local workshop for development, on 127.0.0.1.
//
//   build/brellow-workshop-server [--works DIR] [--port N] [--key KEY]
//
// Serves the works of DIR (made with sample works when it holds no catalogue yet) until
// stopped with Ctrl+C. Point the game at it with the line it prints.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/Files.h"
#include "tools/workshop-server/SampleWorks.h"
#include "tools/workshop-server/WorkshopServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

int Usage() {
  std::fputs("usage: brellow-workshop-server [--works DIR] [--port N] [--key KEY]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string works = "workshop-works";
  std::string key;
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--works") {
      works = argv[++i];
    } else if (arg == "--port") {
      port = std::atoi(argv[++i]);
    } else if (arg == "--key") {
      key = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!engine::Files::Exists(std::filesystem::path(works) / workshopserver::kCatalogueFile)) {
    if (auto made = workshopserver::MakeSampleWorks(works); !made) {
      std::fprintf(stderr, "brellow-workshop-server: %s\n", made.error().c_str());
      return 1;
    }
    std::printf("Made sample works in %s\n", works.c_str());
  }
  workshopserver::WorkshopServer server(works, key);
  if (auto started = server.Start(port); !started) {
    std::fprintf(stderr, "brellow-workshop-server: %s\n", started.error().c_str());
    return 1;
  }
  std::printf("Serving %s at %s\nStart the game with: BRELLOW_SERVER_URL=%s%s%s build/brellow\n", works.c_str(),
              server.url().c_str(), server.url().c_str(), key.empty() ? "" : " BRELLOW_API_KEY=", key.c_str());
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
