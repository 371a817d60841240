/*
 * Keeps the data and cache folder paths in one shared state, and cleans or checks names before
 * they become part of a path. Folder picks a default when no path is set and creates the directory
 * on the first request; setting a path clears its ready flag, so the next request creates the new
 * one. SanitizeFileName rewrites a name using the UTF-8 and device-name helpers, while
 * ResolveInside leaves the name alone and judges where it leads.
 */
#include "engine/io/Paths.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The mutex guards the paths and flags. The generation is atomic so that it can be read without
// the lock.
struct PathState {
  std::mutex mutex;
  fs::path data;
  fs::path cache;
  bool dataReady = false;
  bool cacheReady = false;
  std::atomic<uint64_t> generation{0};
};

PathState& State() {
  static PathState s;
  return s;
}

fs::path DefaultDataPath() {
  // A variable set to an empty string counts as unset, here and below.
  if (const char* dir = std::getenv("BRELLOW_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "Brellow";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "Brellow";
  return fs::temp_directory_path() / "Brellow-data";
}

fs::path DefaultCachePath() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // The user id keeps users who share one temporary folder apart.
  return tmp / ("Brellow-cache-" + std::to_string(getuid()));
}

// Failure is only logged; the caller still gets the path.
void Ensure(const fs::path& dir, const char* what) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error(std::string("[Paths] could not create the ") + what + " folder " + dir.string() + ": " + ec.message());
}

// The folder, falling back to its default and created on first use.
std::string Folder(PathState& s, fs::path& folder, bool& ready, fs::path (*fallback)(), const char* what) {
  // Held while creating too, so a second thread waits until the folder has been tried.
  std::lock_guard lock(s.mutex);
  if (folder.empty()) folder = fallback();
  if (!ready) {
    Ensure(folder, what);
    ready = true;
  }
  return folder.string();
}

// Length in bytes of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2, and the
  // loop goes through 0x82 to 0x20AC.
  uint32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  // The smallest code point allowed for each length. C0 AF would decode to 0x2F, a slash, and is
  // refused because two bytes must reach 0x80.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  return n;
}

bool Dropped(unsigned char c) {
  static constexpr std::string_view kReserved = "/\\<>:\"|?*";
  return c < 0x20 || c == 0x7F || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// Names that some file systems treat as devices whatever their extension.
bool IsDeviceName(std::string_view name) {
  // Cut at the first dot, so "com1.tar.gz" is judged as "COM1".
  std::string stem(name.substr(0, name.find('.')));
  for (auto& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

// Leaves room for an extension and a suffix within the usual 255-byte name limit.
constexpr size_t kMaxNameBytes = 200;

}  // namespace

std::string Paths::persistentDataPath() {
  auto& s = State();
  return Folder(s, s.data, s.dataReady, DefaultDataPath, "data");
}

void Paths::SetPersistentDataPath(const fs::path& dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Made absolute so that a later change of working directory does not move the folder.
  s.data = dir.empty() ? DefaultDataPath() : fs::absolute(dir);
  s.dataReady = false;
  ++s.generation;
}

uint64_t Paths::persistentDataGeneration() { return State().generation.load(); }

std::string Paths::temporaryCachePath() {
  auto& s = State();
  return Folder(s, s.cache, s.cacheReady, DefaultCachePath, "cache");
}

void Paths::SetTemporaryCachePath(const fs::path& dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.cache = dir.empty() ? DefaultCachePath() : fs::absolute(dir);
  s.cacheReady = false;
}

std::string Paths::SanitizeFileName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    size_t n = Utf8Length(name, i);
    if (n == 0) {
      ++i;
      continue;
    }
    // Only single bytes need the reserved check, because overlong spellings of them were rejected
    // above.
    if (n > 1 || !Dropped(static_cast<unsigned char>(name[i]))) out.append(name.substr(i, n));
    i += n;
  }
  // Runs after characters were dropped, since that can bring dots together: ".:." has become ".."
  // by now.
  for (size_t at; (at = out.find("..")) != std::string::npos;) out.erase(at, 2);
  size_t first = out.find_first_not_of(". ");
  out = first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(". ") - first + 1);
  if (out.size() > kMaxNameBytes) {
    // Steps back while the first byte cut off continues a character. In a run of three-byte
    // characters the cut moves from 200 to 198.
    size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    // The cut may have exposed a dot or space at the end.
    out.erase(out.find_last_not_of(". ") + 1);
  }
  if (out.empty()) return "Untitled";
  // Checked last, on the trimmed name, so " con" is caught as well.
  if (IsDeviceName(out)) out = std::string(1, '_').append(out);
  return out;
}

bool Paths::IsPlainName(std::string_view name) {
  return name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

std::string Paths::Stem(const fs::path& path) { return path.stem().string(); }

Result<std::string> Paths::ResolveInside(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist yet, so files about to be
  // created can be resolved.
  fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return Result<std::string>::Fail("cannot resolve folder " + folder.string() + ": " + ec.message());
  // Otherwise the empty last component would have to match one in the full path.
  if (!base.has_filename()) base = base.parent_path();  // a trailing separator
  // An absolute name replaces the base here and then has to pass the check below like any other.
  fs::path full = fs::weakly_canonical(base / fs::path(name), ec);
  if (ec) return Result<std::string>::Fail("cannot resolve " + std::string(name) + ": " + ec.message());
  // Compares whole components, so "/data/maps-old" does not count as inside "/data/maps".
  // Something must also remain after the base, which refuses the folder itself.
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  bool inside = b == base.end() && f != full.end() && !f->empty();
  if (!inside) return Result<std::string>::Fail("path '" + std::string(name) + "' leaves the folder " + base.string());
  return full.string();
}

}  // namespace engine
