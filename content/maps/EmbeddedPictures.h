#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

// Pictures committed under content/assets, built into the game (see content/CMakeLists.txt)
// so that it runs from any folder.
struct EmbeddedPicture {
  const char* path;  // relative to the project's folder
  const uint8_t* bytes;
  size_t size;
};
const std::vector<EmbeddedPicture>& EmbeddedPictures();

}  // namespace content
