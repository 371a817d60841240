/*
 * Starts child programs with this process's environment. Start leaves the waiting to a detached
 * thread, while Capture reads the child's standard output through a pipe to its end and then
 * collects the exit status. In both, the first argument is also the program to run.
 */
#include "engine/platform/Subprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// The pointers lead into the strings of args, which must stay alive and unchanged while the result
// is used. The closing null marks the end of the list for the spawn call.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> out;
  for (const auto& a : args) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

Result<pid_t> Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
  if (argv.empty()) return Result<pid_t>::Fail("no program given");
  auto args = Argv(argv);
  pid_t pid = 0;
  // The error number is the return value here, so errno is not consulted.
  int rc = posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ);
  if (rc != 0) return Result<pid_t>::Fail("could not start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

}  // namespace

std::optional<std::string> Subprocess::Find(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    auto candidate = std::filesystem::path(dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

Status Subprocess::Start(const std::vector<std::string>& argv) {
  auto pid = Spawn(argv, nullptr);
  if (!pid) return Status::Fail(pid.error());
  // A child that nobody waits for would remain as a zombie after its end.
  std::thread([p = *pid] { waitpid(p, nullptr, 0); }).detach();
  return Status::Ok();
}

Result<std::string> Subprocess::Capture(const std::vector<std::string>& argv) {
  using R = Result<std::string>;
  int fds[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile. The copy that dup2
  // makes as standard output does not carry the flag, so the child keeps that one.
  if (pipe2(fds, O_CLOEXEC) != 0) return R::Fail(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  auto pid = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (!pid) {
    ::close(fds[0]);
    return R::Fail(pid.error());
  }
  std::string out;
  char buffer[4096];
  // Read gives 0 only once no process holds the write end, which is why the parent closes its own
  // first. Reading before waiting also keeps a child with much output from blocking on a full
  // pipe.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code and is reported as -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return R::Fail(argv[0] + " ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  return out;
}

}  // namespace engine
