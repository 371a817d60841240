/*
 * Runs zlib's streaming calls over whole buffers in memory, with the wrapper chosen by windowBits.
 * Both loops offer zlib the rest of the input, at most one slice at a time, and advance by what it
 * consumed until it reports the end of the stream. Compress throws when zlib fails, while
 * Decompress returns the failure as text that starts with the caller's label.
 */
#include "engine/io/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace engine::deflate {

namespace {
// zlib counts in 32-bit units; larger inputs are fed in slices of this size.
constexpr size_t kSlice = size_t{1} << 30;
}  // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, -1, 9), Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  // The bound covers the first slice only; the loop doubles the buffer when room runs short.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(std::min(bytes.size(), kSlice))) + 64);
  size_t in = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    size_t chunk = std::min(bytes.size() - in, kSlice);
    z.next_in = const_cast<Bytef*>(bytes.data() + in);
    z.avail_in = static_cast<uInt>(chunk);
    if (out.size() - z.total_out < 64 * 1024) out.resize(out.size() * 2);
    // Set again each round, because the resize may have moved the buffer.
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(std::min(out.size() - z.total_out, kSlice));
    // Z_FINISH goes in only once the last input is on offer, and is repeated until zlib has
    // written the trailer.
    rc = ::deflate(&z, in + chunk == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    in += chunk - z.avail_in;
    if (rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  }
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Result<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes, size_t maxOut, int windowBits, const char* what) {
  using R = Result<std::vector<uint8_t>>;
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return R::Fail(std::string(what) + ": out of memory");
  std::vector<uint8_t> out;
  uint8_t buffer[1 << 16];
  size_t in = 0;
  std::string error;
  for (;;) {
    size_t chunk = std::min(bytes.size() - in, kSlice);
    z.next_in = const_cast<Bytef*>(bytes.data() + in);
    z.avail_in = static_cast<uInt>(chunk);
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    int rc = ::inflate(&z, Z_NO_FLUSH);
    in += chunk - z.avail_in;
    size_t produced = sizeof buffer - z.avail_out;
    // Checked before the bytes are added, so out never grows past maxOut, however far a small
    // input expands. Exactly maxOut bytes still pass.
    if (out.size() + produced > maxOut) {
      error = "output exceeds the limit of " + std::to_string(maxOut) + " bytes";
      break;
    }
    out.insert(out.end(), buffer, buffer + produced);
    if (rc == Z_STREAM_END) break;
    // With no input left, zlib can make no more progress; without this exit a cut-off stream would
    // loop forever.
    if (rc == Z_BUF_ERROR && in == bytes.size()) {
      error = "the data ends before the stream does";
      break;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      error = z.msg ? z.msg : "corrupt data";
      break;
    }
  }
  inflateEnd(&z);
  if (!error.empty()) return R::Fail(std::string(what) + ": " + error);
  return out;
}

}  // namespace engine::deflate
