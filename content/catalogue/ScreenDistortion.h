#pragma once

namespace content {

// Describes the pipeline's two renderers, the plain one and "Screen Copy", and gives the
// second its pass: while a screen-copy user (the nuclear blast's ring) is live, the main
// camera draws with it and the picture under the ring is pushed outward, as through a
// lens. Calling it again adds nothing twice.
void InstallScreenDistortion();

}  // namespace content
