#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/io/Image.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// Why a request got no usable answer. A reply with an error status (404, 500) is not a
// transport error: its status and body arrive as usual.
enum class HttpError { None, Timeout, CouldNotResolveHost, ConnectionRefused, CouldNotConnect, Ssl, BadUrl,
                       TooLarge, Cancelled, Offline, Other };

struct HttpResponse {
  HttpError error = HttpError::None;
  // Empty on success; otherwise starts with the kind's name ("timeout", "could not
  // resolve host", "connection refused", "SSL", ...) and goes on with the details.
  std::string errorText;
  long status = 0;  // 0 when no reply came
  HttpHeaders headers;  // names as the server sent them
  std::vector<uint8_t> body;
  // Filled when the request asked for decodeImage and the body decoded.
  std::optional<PixelImage> image;
  std::string imageError;

  bool transportOk() const { return error == HttpError::None; }
  // The transfer worked and the status is 2xx.
  bool ok() const { return transportOk() && status >= 200 && status < 300; }
  std::string text() const { return {body.begin(), body.end()}; }
  // The first header of that name, compared without case; empty when absent.
  std::string header(std::string_view name) const;
  Result<PixelImage> DecodeImage(ImageLimits limits = {}) const;

  static const char* ErrorName(HttpError error);
  static HttpResponse Failure(HttpError error, const std::string& detail);
};

}  // namespace engine
