#include "engine/ui/UiRenderer.h"

namespace engine {

void UiRenderer::Install() {}

}  // namespace engine
