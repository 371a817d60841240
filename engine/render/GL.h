#pragma once
// The one place that pulls in the GL ES 3.0 API; libGLESv2 is linked directly.
#include <GLES3/gl3.h>
