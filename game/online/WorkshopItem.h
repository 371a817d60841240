#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Record.h"

namespace game {

// One file of a shared work as the workshop service lists it.
struct WorkshopFile {
  // The local name with its extension; "_" stands for a space.
  std::string fileName;
  // The file's path on the server, sent back to fetch it; its extension gives the type.
  std::string filePath;
  // "<value> <unit>", shown as is.
  std::string fileSize;
  BRELLOW_RECORD(WorkshopFile, fileName, filePath, fileSize)
};

// One shared work as the workshop service sends it.
struct WorkshopItem {
  int32_t id = 0;
  std::string title;
  std::string description;
  std::string author;
  std::string version;
  std::string coverUrl;
  int32_t downloads = 0;
  std::string createdAt;
  std::string type;  // "mod", "save" or "map"
  std::vector<std::string> tags;  // tag ids as decimal text
  bool featured = false;
  std::vector<WorkshopFile> files;
  BRELLOW_RECORD(WorkshopItem, id, title, description, author, version, coverUrl, downloads, createdAt, type, tags,
                 featured, files)
};

struct AuthorStats {
  int32_t totalWorks = 0;
  int32_t mods = 0;
  int32_t saves = 0;
  int32_t maps = 0;
  int32_t totalDownloads = 0;
  int32_t totalLikes = 0;
  int32_t featuredCount = 0;
  std::string firstPublished;
  std::string lastPublished;
  BRELLOW_RECORD(AuthorStats, totalWorks, mods, saves, maps, totalDownloads, totalLikes, featuredCount,
                 firstPublished, lastPublished)
};

struct AuthorProfile {
  std::string author;
  AuthorStats stats;
  BRELLOW_RECORD(AuthorProfile, author, stats)
};

}  // namespace game
