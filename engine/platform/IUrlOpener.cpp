/*
 * Checks a web address by its scheme, length and bytes, without parsing it further.
 */
#include "engine/platform/IUrlOpener.h"

#include <strings.h>

namespace engine {

bool IUrlOpener::IsAllowed(const std::string& url) {
  bool schemeOk = strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
  if (!schemeOk || url.size() <= (url[4] == ':' ? 7u : 8u)) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace engine
