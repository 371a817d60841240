#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/Record.h"

// Reads the input as a record of type T; one that reads must write and read back to the
// same text, or the fuzzer stops on it.
template <typename T>
void FuzzRecordRoundTrip(const uint8_t* data, size_t size) {
  auto record = engine::Records::FromJson<T>({reinterpret_cast<const char*>(data), size});
  if (!record) return;
  std::string text = engine::Records::ToJson(*record);
  auto again = engine::Records::FromJson<T>(text);
  if (!again || engine::Records::ToJson(*again) != text) __builtin_trap();
}
