#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/core/ModItemData.h"

namespace game {

// The custom categories that mods name instead of a numbered one. A name can be known
// before it has a page: the page and its button come with the first mod of that name.
class CustomCategoryLoader : public engine::Behaviour {
 public:
  static inline CustomCategoryLoader* Instance = nullptr;

  // Name (exact text) to its page, in order of first registration; a page may be none.
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> availableCategories;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  engine::GameObject* TryAddCategory(const std::string& categoryName, engine::GameObject* categoryObject,
                                     const std::optional<ModItemData>& modItemData,
                                     const std::shared_ptr<engine::Sprite>& sprite);
  engine::GameObject* CreateCategory(const std::optional<ModItemData>& modItemData,
                                     const std::shared_ptr<engine::Sprite>& sprite);
  engine::GameObject* GetCategory(const std::string& categoryName);
  std::vector<std::string> GetCategories() const;

 private:
  engine::Ref<engine::GameObject>* Find(const std::string& categoryName);
};

}  // namespace game
