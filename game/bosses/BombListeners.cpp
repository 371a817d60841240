/*
 * Keeps each bomb beside the id of its listener, so that removal unhooks just what Add hooked. Add
 * does not look for duplicates, so ask Has first.
 */
#include "game/bosses/BombListeners.h"

#include <algorithm>

namespace game {

bool BombListeners::Has(const BombBehaviour* bomb) const {
  return std::ranges::any_of(_entries, [bomb](const Entry& e) { return e.bomb.get() == bomb; });
}

void BombListeners::Add(BombBehaviour* bomb, std::function<void()> onExplode) {
  _entries.push_back({bomb, bomb->onExplode.AddListener(std::move(onExplode))});
}

void BombListeners::RemoveLater(engine::Behaviour& host, BombBehaviour* bomb, float delay) {
  // The routine touches _entries after its wait, so this list must live as long as host runs it.
  host.StartCoroutine(RemoveAfter(bomb, delay));
}

engine::Routine BombListeners::RemoveAfter(engine::Ref<BombBehaviour> bomb, float delay) {
  co_await engine::wait::Seconds(delay);
  if (!bomb) co_return;
  auto it = std::ranges::find_if(_entries, [&bomb](const Entry& e) { return e.bomb.get() == bomb.get(); });
  if (it == _entries.end()) co_return;
  bomb->onExplode.RemoveListener(it->listener);
  _entries.erase(it);
}

void BombListeners::RemoveAll() {
  for (Entry& e : _entries)
    if (e.bomb) e.bomb->onExplode.RemoveListener(e.listener);
  _entries.clear();
}

}  // namespace game
