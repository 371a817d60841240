#pragma once
#include <memory>
#include <string>

namespace engine {

class Sprite;

// The sprites text can show inline with <sprite name="key">, by key.
class TextSprites {
 public:
  static void Register(const std::string& key, std::shared_ptr<Sprite> sprite);
  static void Unregister(const std::string& key);
  static void Clear();
  // Null for an unknown key; the first miss of each key is logged as a warning.
  static std::shared_ptr<Sprite> Find(const std::string& key);
};

}  // namespace engine
