#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bytes = engine::Base64::Decode(text);
  // Whatever decodes must encode back to the same data.
  if (bytes && *engine::Base64::Decode(engine::Base64::Encode(*bytes)) != *bytes) __builtin_trap();
  return 0;
}
