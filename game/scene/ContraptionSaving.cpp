/*
 * Turns a contraption's name into a path inside the Saves folder and writes its JSON there. Save
 * creates the folder, then resolves the path, then writes, and returns the first of these steps to
 * fail.
 */
#include "game/scene/ContraptionSaving.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace game {

std::string ContraptionSaving::path() { return engine::Paths::persistentDataPath() + "/Saves/"; }

std::string ContraptionSaving::FileName(const std::string& name) { return engine::Paths::SanitizeFileName(name); }

engine::Result<std::string> ContraptionSaving::FilePath(const std::string& name) {
  // Two typed names that become the same after FileName share one file.
  return engine::Paths::ResolveInside(path(), FileName(name) + ending);
}

engine::Status ContraptionSaving::Save(const ContraptionData& data) {
  if (engine::Status made = engine::Files::CreateDirectory(path()); !made) return made;
  engine::Result<std::string> file = FilePath(data.name);
  if (!file) return engine::Status::Fail(file.error());
  if (engine::Status written = engine::Files::WriteAtomic(*file, data.ToJson()); !written) return written;
  engine::Log::Info("Contraption saved in " + *file);
  return engine::Status::Ok();
}

}  // namespace game
