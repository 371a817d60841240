// Filling the sandbox as a player does, shared by the crowd benchmarks: humans placed under
// the pointer, props spawned and moved into a grid, and the first-start pop-ups marked as seen.
#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/ViewCamera.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"

namespace bench {

// A first-start pop-up stops time, and a paused world costs nothing.
inline void MarkTutorialsSeen() {
  for (const char* key : {"Tutorial#0", "Tutorial#1", "Tutorial#2"}) engine::Prefs::SetInt(key, 1);
}

// The catalogue's plain props, used in turn.
inline std::vector<game::ItemData::Ptr> PlainProps() {
  std::vector<game::ItemData::Ptr> props;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemCategory == game::ItemCategory::Prop) props.push_back(item);
  return props;
}

// A prop spawns where the spawner puts it and is then moved through the undo list.
inline void SpawnPropAt(const game::ItemData::Ptr& item, engine::Vec2 at) {
  game::SpawnManager::Instance->Select(item);
  game::SpawnManager::Instance->Spawn();
  auto& created = game::ActionManager::Instance()->createdObjects;
  if (!created.empty() && created.back()) created.back()->transform()->SetPosition({at.x, at.y, 0});
}

// A living body is not in the undo list the props are moved through, and its parts leave
// their root at spawn: it is placed as a player places one, with the pointer held where it
// should stand. `spawn` does the spawning, so a caller can measure it.
template <typename Spawn>
void SpawnUnderPointer(engine::TestEngine& engine, const game::ItemData::Ptr& item, engine::Vec2 at, Spawn&& spawn) {
  engine::Vec3 screen = game::ViewCamera::mainCamera->WorldToScreenPoint({at.x, at.y, 0});
  engine::Input::InjectMouseMove({screen.x, screen.y});
  engine.StepFrame();
  game::SpawnManager::Instance->Select(item);
  spawn();
}

inline void SpawnUnderPointer(engine::TestEngine& engine, const game::ItemData::Ptr& item, engine::Vec2 at) {
  SpawnUnderPointer(engine, item, at, [] { game::SpawnManager::Instance->Spawn(); });
}

}  // namespace bench
