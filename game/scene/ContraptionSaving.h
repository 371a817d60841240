#pragma once
#include <string>

#include "engine/base/Result.h"
#include "game/core/ContraptionData.h"

namespace game {

// Where contraption files live and how one is written.
class ContraptionSaving {
 public:
  static constexpr const char* ending = ".bsave";
  // The persistent data folder + "/Saves/".
  static std::string path();
  // The file of the contraption named `name`, always directly inside the Saves folder
  // whatever separators or parent steps the typed name holds.
  static engine::Result<std::string> FilePath(const std::string& name);
  // The name a contraption's file is known by: the typed name made safe for a file name.
  static std::string FileName(const std::string& name);
  // Writes the record's JSON to its file, replacing one of the same name.
  static engine::Status Save(const ContraptionData& data);
};

}  // namespace game
