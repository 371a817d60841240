#pragma once

namespace content {

// The interface services of a sandbox over their own canvas, above the tool bar and the
// options and below the dialogue: world notifications, the stats overlay, the colour picker, the body-part
// inspector, the statistics page and the tutorials; and the recorder of the diagnostic log.
void AddSandboxInterface();

}  // namespace content
