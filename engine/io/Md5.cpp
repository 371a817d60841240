/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result in hexadecimal; the text
 * overload views its characters as bytes and uses the same path.
 */
#include "engine/io/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

std::string Md5::Hex(std::span<const uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr))
    throw std::runtime_error("MD5 is not available from OpenSSL");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so 0x0A becomes "0a".
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 15];
  }
  return out;
}

std::string Md5::Hex(std::string_view text) {
  return Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
