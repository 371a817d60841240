#pragma once
#include <string>

namespace engine {

// Number texts shared by labels and input fields.
class Strings {
 public:
  // printf's "%g": six significant digits without trailing zeros, the exponent form for
  // very large and very small values.
  static std::string FormatGeneral(double value);
};

}  // namespace engine
