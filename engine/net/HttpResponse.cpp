/*
 * Looks up headers, decodes the body as an image on request and builds the responses that stand
 * for transport errors.
 */
#include "engine/net/HttpResponse.h"

#include <strings.h>

#include "engine/io/ImageCodec.h"

namespace engine {

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return {};
}

Result<PixelImage> HttpResponse::DecodeImage(ImageLimits limits) const { return ImageCodec::Decode(body, limits); }

const char* HttpResponse::ErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::Timeout: return "timeout";
    case HttpError::CouldNotResolveHost: return "could not resolve host";
    case HttpError::ConnectionRefused: return "connection refused";
    case HttpError::CouldNotConnect: return "could not connect";
    case HttpError::Ssl: return "SSL";
    case HttpError::BadUrl: return "bad URL";
    case HttpError::TooLarge: return "response too large";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::Offline: return "offline";
    // Shares the text below with values outside the enum.
    case HttpError::Other: break;
  }
  return "network error";
}

// The status stays 0 and the body empty. Offline with detail "no link" reads "offline: no link";
// an empty detail leaves just the name, without the colon.
HttpResponse HttpResponse::Failure(HttpError error, const std::string& detail) {
  HttpResponse r;
  r.error = error;
  r.errorText = ErrorName(error);
  if (!detail.empty()) r.errorText += ": " + detail;
  return r;
}

}  // namespace engine
