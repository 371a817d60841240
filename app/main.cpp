#include "engine/base/Log.h"
int main() { engine::Log::Info("Brellow"); return 0; }
