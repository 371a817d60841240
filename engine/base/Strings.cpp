/*
 * Prints a double into a stack buffer; even -1.23457e-308 needs just 13 characters.
 */
#include "engine/base/Strings.h"

#include <cstdio>

namespace engine {

std::string Strings::FormatGeneral(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace engine
