#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

using FileTime = std::chrono::system_clock::time_point;

// File and folder operations. Every failure comes back as an error text naming the path;
// nothing throws.
class Files {
 public:
  static Result<std::string> ReadText(const std::filesystem::path& path);
  static Result<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);
  // The same, refusing a file larger than `maxBytes` before reading it (and one that
  // grows past it while being read): a file from outside cannot make the reader hold more.
  static Result<std::string> ReadText(const std::filesystem::path& path, uint64_t maxBytes);
  static Result<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path, uint64_t maxBytes);
  // Plain writes: create or truncate the file.
  static Status WriteText(const std::filesystem::path& path, std::string_view text);
  static Status WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  // Writes a temporary file beside the target, flushes it to disk and renames it over
  // the target, so the old file stays whole if anything fails on the way.
  static Status WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  static Status WriteAtomic(const std::filesystem::path& path, std::string_view text);

  // Renames, replacing a file at `to`; across file systems copies (atomically) and then
  // deletes the source.
  static Status Move(const std::filesystem::path& from, const std::filesystem::path& to);
  // Copies a file, replacing `to` atomically.
  static Status Copy(const std::filesystem::path& from, const std::filesystem::path& to);

  static bool Exists(const std::filesystem::path& path);  // file or folder
  static bool IsFile(const std::filesystem::path& path);
  static bool IsDirectory(const std::filesystem::path& path);
  // Deletes a file (not a folder). A missing file is not an error.
  static Status Delete(const std::filesystem::path& path);
  // Deletes a folder and everything in it. A missing folder is not an error.
  static Status DeleteDirectory(const std::filesystem::path& path);
  // Creates the folder and its missing parents; an existing folder is fine.
  static Status CreateDirectory(const std::filesystem::path& path);

  // Full paths of the regular files in `folder` whose names match a shell pattern such
  // as "*.bsave", sorted by name.
  static Result<std::vector<std::string>> List(const std::filesystem::path& folder, std::string_view pattern = "*");
  static Result<std::vector<std::string>> ListDirectories(const std::filesystem::path& folder);

  // Birth time where the file system records it, else the last modification time.
  static Result<FileTime> CreationTime(const std::filesystem::path& path);
  static Result<FileTime> ModificationTime(const std::filesystem::path& path);
  static Result<uint64_t> Size(const std::filesystem::path& path);
};

}  // namespace engine
