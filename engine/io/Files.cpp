/*
 * Wraps POSIX calls and std::filesystem so that failures come back as a Result or Status with a
 * readable text. Reads go through ReadAll, plain writes through WritePlain, and both WriteAtomic
 * and Copy through ReplaceAtomically, which shares its write loop with WritePlain. The listing
 * functions share ListWhere, and the time and size queries share StatX. Descriptors are held in
 * Fd, so an early return closes them. The only state kept between calls is the counter that makes
 * temporary names unique.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return std::string(1, '\'').append(path.string()).append(1, '\''); }
std::string Describe(const fs::path& path, const std::string& what) { return what + " " + Quoted(path); }
// Reads errno as it stands now, so call it before another system call can overwrite it.
std::string Errno() { return std::strerror(errno); }

// Closes a descriptor when it leaves scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Gives up ownership, so that a caller can close the descriptor itself and see the result
  // without the destructor closing it again.
  int Release() { return std::exchange(fd, -1); }
};

std::string TooLarge(const fs::path& path, uint64_t maxBytes) {
  return Quoted(path) + " is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Reads to the end of the file rather than trusting the reported size, which only serves to refuse
// early and to reserve memory. A file that reports size 0 but yields data is therefore still read
// in full.
template <typename Container>
Result<Container> ReadAll(const fs::path& path, uint64_t maxBytes = UINT64_MAX) {
  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return Result<Container>::Fail(Describe(path, "cannot open") + ": " + Errno());
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be caught here to get a clear message.
  if (::fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode)) return Result<Container>::Fail(Quoted(path) + " is a folder, not a file");
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) return Result<Container>::Fail(TooLarge(path, maxBytes));
  Container out;
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(f.fd, buffer, sizeof buffer);
    // A signal interrupted the call before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result<Container>::Fail(Describe(path, "cannot read") + ": " + Errno());
    if (n == 0) break;
    // out.size() never exceeds maxBytes here, so the subtraction cannot wrap. With a limit of 100
    // and 90 bytes held, a read of 11 is refused and one of 10 is kept.
    if (static_cast<uint64_t>(n) > maxBytes - out.size()) return Result<Container>::Fail(TooLarge(path, maxBytes));
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. The error text
// has no path; callers add it.
Status WriteFd(int fd, const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Fail(Errno());
    p += n;
    size -= static_cast<size_t>(n);
  }
  return Status::Ok();
}

Status WritePlain(const fs::path& path, const void* data, size_t size) {
  Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (f.fd < 0) return Status::Fail(Describe(path, "cannot create") + ": " + Errno());
  if (auto s = WriteFd(f.fd, data, size); !s) return Status::Fail(Describe(path, "cannot write") + ": " + s.error());
  // Closed by hand because some file systems report a failed write only at close, and the
  // destructor would drop that error.
  if (::close(f.Release()) != 0) return Status::Fail(Describe(path, "cannot write") + ": " + Errno());
  return Status::Ok();
}

// The name stays in the target's own folder, since rename cannot cross file systems. The process
// id separates processes and the counter separates calls within one: "a.sav" may become
// "a.sav.tmp-812-0", then "a.sav.tmp-812-1".
fs::path TempBeside(const fs::path& target) {
  static std::atomic<uint64_t> counter{0};
  fs::path tmp = target;
  tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  return tmp;
}

// Flushes the folder entry, without which a power loss could undo a finished rename. An empty path
// means the target was given as a bare file name, so the current folder is used.
void SyncFolder(const fs::path& folder) {
  Fd d(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) ::fsync(d.fd);  // best effort: the rename itself already happened
}

// Fills a fresh temporary file beside `target` through `fill`, flushes it and renames
// it over `target`. The temporary file is removed on any failure.
template <typename Fill>
Status ReplaceAtomically(const fs::path& target, Fill fill) {
  fs::path tmp = TempBeside(target);
  // O_EXCL makes the open fail if the name is already taken, so no existing file is overwritten.
  Fd f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (f.fd < 0) return Status::Fail(Describe(target, "cannot write") + ": " + Errno());
  Status s = fill(f.fd);
  // The data must reach the disk before the rename; otherwise a crash could leave the new name
  // pointing at an incomplete file.
  if (s && ::fsync(f.fd) != 0) s = Status::Fail(Errno());
  // The close happens even after a failure, but its own error is kept only if there was none
  // before.
  if (::close(f.Release()) != 0 && s) s = Status::Fail(Errno());
  if (s && ::rename(tmp.c_str(), target.c_str()) != 0) s = Status::Fail(Errno());
  if (!s) {
    ::unlink(tmp.c_str());
    return Status::Fail(Describe(target, "cannot write") + ": " + s.error());
  }
  SyncFolder(target.parent_path());
  return Status::Ok();
}

// Adds the parts before casting to the clock's own tick, which may be coarser than a nanosecond.
// Nanoseconds count forward even before 1970: -1 s and 500000000 ns is half a second before the
// epoch.
FileTime FromTimestamp(int64_t sec, uint32_t nsec) {
  return FileTime(std::chrono::duration_cast<FileTime::duration>(std::chrono::seconds(sec) +
                                                                  std::chrono::nanoseconds(nsec)));
}

// Follows symbolic links. The word struct is needed because statx also names the function. The
// returned stx_mask tells which fields were filled in.
Result<struct statx> StatX(const fs::path& path) {
  struct statx stx {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_SIZE | STATX_TYPE, &stx) != 0)
    return Result<struct statx>::Fail(Describe(path, "cannot read the details of") + ": " + Errno());
  return stx;
}

// The order is by bytes, not by number or language, so "a10" comes before "a2".
template <typename Keep>
Result<std::vector<std::string>> ListWhere(const fs::path& folder, Keep keep) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return Result<std::vector<std::string>>::Fail(Describe(folder, "cannot list") + ": " + ec.message());
  std::vector<std::string> out;
  for (const auto& entry : it)
    if (keep(entry)) out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

Result<std::string> Files::ReadText(const fs::path& path) { return ReadAll<std::string>(path); }
Result<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path) { return ReadAll<std::vector<uint8_t>>(path); }
Result<std::string> Files::ReadText(const fs::path& path, uint64_t maxBytes) {
  return ReadAll<std::string>(path, maxBytes);
}
Result<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path, uint64_t maxBytes) {
  return ReadAll<std::vector<uint8_t>>(path, maxBytes);
}

Status Files::WriteText(const fs::path& path, std::string_view text) { return WritePlain(path, text.data(), text.size()); }
Status Files::WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  return WritePlain(path, bytes.data(), bytes.size());
}

Status Files::WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
  return ReplaceAtomically(path, [&](int fd) { return WriteFd(fd, bytes.data(), bytes.size()); });
}
Status Files::WriteAtomic(const fs::path& path, std::string_view text) {
  return ReplaceAtomically(path, [&](int fd) { return WriteFd(fd, text.data(), text.size()); });
}

// Only the temporary file is written while the source is read, so a failed copy leaves an existing
// target as it was. A read error names both paths, since ReplaceAtomically puts the target in
// front.
Status Files::Copy(const fs::path& from, const fs::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return Status::Fail(Describe(from, "cannot open") + ": " + Errno());
  return ReplaceAtomically(to, [&](int out) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t n = ::read(in.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::Fail("reading " + from.string() + ": " + Errno());
      if (n == 0) return Status::Ok();
      if (auto s = WriteFd(out, buffer, static_cast<size_t>(n)); !s) return s;
    }
  });
}

Status Files::Move(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return Status::Ok();
  // EXDEV means the two paths lie on different file systems; only then is copying tried.
  if (errno != EXDEV) return Status::Fail("cannot move '" + from.string() + "' to '" + to.string() + "': " + Errno());
  if (IsDirectory(from)) return Status::Fail("cannot move the folder '" + from.string() + "' across file systems");
  if (auto s = Copy(from, to); !s) return s;
  // The source goes only after the copy is in place. If deleting fails, both files exist and the
  // error is returned.
  return Delete(from);
}

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}
bool Files::IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}
bool Files::IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// IsDirectory follows symbolic links, so a link to a folder is refused too.
Status Files::Delete(const fs::path& path) {
  if (IsDirectory(path)) return Status::Fail(Quoted(path) + " is a folder, not a file");
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::Fail(Describe(path, "cannot delete") + ": " + Errno());
  return Status::Ok();
}

Status Files::DeleteDirectory(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return Status::Fail(Describe(path, "cannot delete") + ": " + ec.message());
  return Status::Ok();
}

Status Files::CreateDirectory(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The second test catches a path that exists as something other than a folder without an error
  // being set.
  if (ec || !IsDirectory(path))
    return Status::Fail(Describe(path, "cannot create the folder") + ": " + (ec ? ec.message() : "a file is in the way"));
  return Status::Ok();
}

Result<std::vector<std::string>> Files::List(const fs::path& folder, std::string_view pattern) {
  // fnmatch needs a terminated string, which a string_view does not promise.
  std::string pat(pattern);
  return ListWhere(folder, [&](const fs::directory_entry& e) {
    std::error_code ec;
    // With flags 0, "*" also matches names that start with a dot. An entry whose type cannot be
    // read counts as no match.
    return e.is_regular_file(ec) && ::fnmatch(pat.c_str(), e.path().filename().c_str(), 0) == 0;
  });
}

Result<std::vector<std::string>> Files::ListDirectories(const fs::path& folder) {
  return ListWhere(folder, [](const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_directory(ec);
  });
}

Result<FileTime> Files::CreationTime(const fs::path& path) {
  auto stx = StatX(path);
  if (!stx) return Result<FileTime>::Fail(stx.error());
  // The mask bit is set only where the file system supplied a birth time.
  if (stx->stx_mask & STATX_BTIME) return FromTimestamp(stx->stx_btime.tv_sec, stx->stx_btime.tv_nsec);
  return FromTimestamp(stx->stx_mtime.tv_sec, stx->stx_mtime.tv_nsec);
}

Result<FileTime> Files::ModificationTime(const fs::path& path) {
  auto stx = StatX(path);
  if (!stx) return Result<FileTime>::Fail(stx.error());
  return FromTimestamp(stx->stx_mtime.tv_sec, stx->stx_mtime.tv_nsec);
}

Result<uint64_t> Files::Size(const fs::path& path) {
  auto stx = StatX(path);
  if (!stx) return Result<uint64_t>::Fail(stx.error());
  return static_cast<uint64_t>(stx->stx_size);
}

}  // namespace engine
