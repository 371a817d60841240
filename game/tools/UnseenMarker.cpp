/*
 * Keeps a badge and a preference key in opposite states: at awake the key's presence decides
 * whether the badge shows, and the two operations switch both together.
 */
#include "game/tools/UnseenMarker.h"

#include "engine/io/Prefs.h"
#include "engine/object/ComponentRegistry.h"

namespace game {

void UnseenMarker::Reflect(engine::ComponentType& t) {
  t.Op("MarkSeen", &UnseenMarker::MarkSeen);
  t.Op("MarkUnseen", &UnseenMarker::MarkUnseen);
}

void UnseenMarker::Awake() {
  if (!verifyOnStart) return;
  if (engine::Prefs::HasKey(key)) MarkSeen();
  else MarkUnseen();
}

void UnseenMarker::MarkSeen() {
  if (image) image->SetActive(false);
  // Only the key's presence is tested, not its value.
  if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 1);
}

void UnseenMarker::MarkUnseen() {
  if (image) image->SetActive(true);
  if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
}

}  // namespace game
