#include <cstdio>

#include "content/Content.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"

int main(int argc, char** argv) {
  auto options = engine::CommandLine::Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "brellow: %s\n%s", options.error().c_str(), engine::CommandLine::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::CommandLine::Usage(), stdout);
    return 0;
  }
  // Input pumps the window's events from the first frame, so a window without any
  // interface still answers and closes.
  engine::Input::Install();
  return engine::Application::Run(*options, content::RegisterContent, content::kFirstScene);
}
