/*
 * Turns the program's arguments into a CommandLine, or into an error message at the first argument
 * it cannot use. The argc/argv form drops the program name and hands the rest to the vector form,
 * which reads from left to right. A repeated option replaces its earlier value, and arguments that
 * are not options collect in files.
 */
#include "engine/app/CommandLine.h"

#include <charconv>

namespace engine {

namespace {
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12x".
  // Values too large for T come back as an error.
  return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

const char* CommandLine::Usage() {
  return "usage: brellow [--headless] [--frames N] [--fixed-time] [--seed N] [--scene NAME]\n"
         "               [--data-dir DIR] [--screenshot PATH] [FILE...]\n";
}

Result<CommandLine> CommandLine::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i past it: "--scene --headless"
    // asks for a scene named "--headless".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--fixed-time") {
      cl.fixedTime = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, cl.frames) || cl.frames < 0)
        return Result<CommandLine>::Fail("--frames needs a whole number of frames");
    } else if (a == "--seed") {
      // Being unsigned, it makes a minus sign a parse error.
      uint32_t seed = 0;
      if (!value(v) || !ParseNumber(v, seed)) return Result<CommandLine>::Fail("--seed needs a whole number");
      cl.seed = seed;
    } else if (a == "--scene") {
      if (!value(cl.scene)) return Result<CommandLine>::Fail("--scene needs a scene name");
    } else if (a == "--data-dir") {
      if (!value(cl.dataDir)) return Result<CommandLine>::Fail("--data-dir needs a folder");
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return Result<CommandLine>::Fail("--screenshot needs a file path");
    } else if (a.rfind("--", 0) == 0) {
      return Result<CommandLine>::Fail("unknown option " + a);
    } else {
      cl.files.push_back(a);
    }
  }
  return cl;
}

}  // namespace engine
