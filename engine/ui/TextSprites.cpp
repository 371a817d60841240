/*
 * Holds a process-wide table from keys to inline sprites, and remembers which missing keys were
 * already reported so that repeated layouts do not flood the log.
 */
#include "engine/ui/TextSprites.h"

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
struct Store {
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::set<std::string> warned;
};
// Created on first use, so registration can run during static initialisation.
Store& S() {
  static Store s;
  return s;
}
}  // namespace

void TextSprites::Register(const std::string& key, std::shared_ptr<Sprite> sprite) {
  S().sprites[key] = std::move(sprite);
  // Forgetting the warning lets a key that goes missing again be reported once more.
  S().warned.erase(key);
}

void TextSprites::Unregister(const std::string& key) { S().sprites.erase(key); }

void TextSprites::Clear() {
  S().sprites.clear();
  S().warned.clear();
}

std::shared_ptr<Sprite> TextSprites::Find(const std::string& key) {
  auto it = S().sprites.find(key);
  if (it != S().sprites.end() && it->second) return it->second;
  if (S().warned.insert(key).second) Log::Warning("Text: no inline sprite named \"" + key + "\"; it is left out");
  return nullptr;
}

}  // namespace engine
