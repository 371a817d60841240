#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Image.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http:// or https:// only
  HttpHeaders headers;
  std::string body;  // sent when not empty or when the method is POST
  double timeoutSeconds = 30.0;  // the whole transfer; 0 waits for ever
  size_t maxResponseBytes = size_t{64} << 20;
  // Decode the body as PNG or JPG on the worker thread, so the main thread does not.
  bool decodeImage = false;
  ImageLimits imageLimits;
};

}  // namespace engine
