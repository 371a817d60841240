/*
 * Describes the machine from Linux system files and system calls. Sources are read afresh on each
 * call and nothing is cached, and an answer that cannot be found falls back to a fixed value or a
 * simpler source.
 */
#include "engine/platform/DesktopDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace engine {

namespace {
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  // A file that cannot be opened leaves the line empty, which deviceModel takes as no value.
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
  return line;
}
}  // namespace

int DesktopDeviceInfo::systemMemorySize() const {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  // Multiplied as long long so that the byte count fits, then cut down to MiB: 4194304 pages of
  // 4096 bytes give 16384. A failed sysconf call gives 0.
  return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
}

int DesktopDeviceInfo::processorCount() const {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown; callers get at least 1.
  return n > 0 ? static_cast<int>(n) : 1;
}

// The "model name" line of /proc/cpuinfo; the machine's architecture where there is none.
std::string DesktopDeviceInfo::processorType() const {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t start = line.find_first_not_of(' ', colon + 1);
    // A line with nothing after the colon is passed over and the search goes on.
    if (start != std::string::npos) return line.substr(start);
  }
  utsname name{};
  return uname(&name) == 0 ? std::string(name.machine) : std::string("unknown");
}

std::string DesktopDeviceInfo::deviceModel() const {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Two names are joined by a space, one stands alone, and with neither the result below is "PC".
  std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
  return model.empty() ? "PC" : model;
}

std::string DesktopDeviceInfo::operatingSystem() const {
  std::string name;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);)
    if (line.starts_with("PRETTY_NAME=")) {
      // 12 is the length of PRETTY_NAME=; a value that opens with a quote then loses its first and
      // last characters.
      name = line.substr(12);
      if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    }
  utsname u{};
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
  return name.empty() ? kernel : name + " (" + kernel + ")";
}

}  // namespace engine
