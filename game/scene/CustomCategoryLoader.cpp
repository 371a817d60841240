/*
 * Keeps the custom category names with their pages and fills in a page once there is mod data to
 * make it from. TryAddCategory is where entries are added or filled: GetCategory uses it to
 * register an unknown name without a page, and a later call with mod data has the Inventory build
 * one.
 */
#include "game/scene/CustomCategoryLoader.h"

#include "game/scene/Inventory.h"

namespace game {

void CustomCategoryLoader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::Ref<engine::GameObject>* CustomCategoryLoader::Find(const std::string& categoryName) {
  for (auto& [name, page] : availableCategories)
    if (name == categoryName) return &page;
  return nullptr;
}

engine::GameObject* CustomCategoryLoader::TryAddCategory(const std::string& categoryName,
                                                         engine::GameObject* categoryObject,
                                                         const std::optional<ModItemData>& modItemData,
                                                         const std::shared_ptr<engine::Sprite>& sprite) {
  engine::Ref<engine::GameObject>* registered = Find(categoryName);
  // A name that has a page keeps it. A name without one goes on from here only when mod data came
  // with the call.
  if (registered && (registered->get() || !modItemData)) return registered->get();
  if (!categoryObject && modItemData) categoryObject = CreateCategory(modItemData, sprite);
  // Filling the old entry keeps its place in the order. A page that could not be made is stored as
  // none, so a later mod can still supply it.
  if (registered) *registered = categoryObject;
  else availableCategories.emplace_back(categoryName, categoryObject);
  return categoryObject;
}

engine::GameObject* CustomCategoryLoader::CreateCategory(const std::optional<ModItemData>& modItemData,
                                                         const std::shared_ptr<engine::Sprite>& sprite) {
  if (!Inventory::Instance || !modItemData) return nullptr;
  return Inventory::Instance->CreateCustomCategory(*modItemData, sprite);
}

engine::GameObject* CustomCategoryLoader::GetCategory(const std::string& categoryName) {
  if (engine::Ref<engine::GameObject>* registered = Find(categoryName)) return registered->get();
  return TryAddCategory(categoryName, nullptr, std::nullopt, nullptr);
}

std::vector<std::string> CustomCategoryLoader::GetCategories() const {
  std::vector<std::string> names;
  for (const auto& [name, page] : availableCategories) names.push_back(name);
  return names;
}

}  // namespace game
