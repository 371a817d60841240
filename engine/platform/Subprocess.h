#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// Starts programs by argument list through posix_spawn: no shell ever parses them.
class Subprocess {
 public:
  // The full path of a program found on PATH.
  static std::optional<std::string> Find(const std::string& program);
  // Starts the program and returns; the child is reaped in the background.
  static Status Start(const std::vector<std::string>& argv);
  // Runs the program to its end and returns what it wrote to standard output, or an
  // error when it could not start or exited with another status than 0.
  static Result<std::string> Capture(const std::vector<std::string>& argv);
};

}  // namespace engine
