#pragma once

namespace content {

// A small scene that exercises the engine: a template dropped on a timer, spinning
// objects and a report of what happened when the program quits.
void RegisterDemoScene();

}  // namespace content
