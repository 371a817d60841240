/*
 * Carries out the actions of a list cell: selecting its pinned element in the editor, or sharing
 * and deleting the saved map file at its path. Failures to write the thumbnail or delete the map
 * are logged rather than passed to the caller.
 */
#include "game/editors/MapElementCell.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapSaving.h"

namespace game {

void MapElementCell::Reflect(engine::ComponentType& t) {
  // The strings are registered separately from the method names, so renaming a method does not
  // change them.
  t.Op("ShareMap", &MapElementCell::ShareMap);
  t.Op("DeleteMap", &MapElementCell::DeleteMap);
  t.Op("SelectMapElement", &MapElementCell::SelectMapElement);
}

void MapElementCell::SelectMapElement() {
  if (MapEditor* editor = MapEditor::Instance; editor && pinnedMapElement) editor->SelectMapElement(pinnedMapElement.get());
}

std::string MapElementCell::ThumbnailSharePath() const {
  // The name comes from the file, which may have arrived from anywhere.
  std::string file = engine::Paths::SanitizeFileName(mapData.name + "_thumbnail.png");
  return (std::filesystem::path(engine::Paths::temporaryCachePath()) / file).string();
}

void MapElementCell::ShareMap() {
  std::string thumbnail = ThumbnailSharePath();
  engine::ShareRequest request;
  request.files.push_back(path);
  // The thumbnail is optional: if it can't be written, the map file is still shared alone.
  if (auto written = engine::Files::WriteBytes(thumbnail, MapSaving::ThumbnailBytes(mapData)); written)
    request.files.push_back(thumbnail);
  else
    engine::Log::Warning("Map thumbnail not shared: " + written.error());
  request.text = mapData.name;
  // The path is captured by value because the answer may come after this call has returned.
  engine::Platform::ShareSheet().Share(std::move(request), [thumbnail](bool, const std::string&) {
    if (engine::Files::Exists(thumbnail)) engine::Files::Delete(thumbnail);
  });
}

void MapElementCell::DeleteMap() {
  // The path is read after this, so the order relies on Destroy being deferred. If deleting fails,
  // the cell is gone but the file remains.
  Destroy(gameObject());
  if (auto deleted = engine::Files::Delete(path); !deleted) engine::Log::Error(deleted.error());
}

}  // namespace game
