/*
 * Builds a cell object in code for tests, pointing the view's picture and caption fields at child
 * objects so that no scene asset is needed.
 */
#pragma once
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tools/ItemCell.h"

namespace game::testing {

// The inactive inventory cell template: a picture and a caption.
inline engine::GameObject* MakeCellTemplate(engine::Transform* parent) {
  engine::GameObject* cell = engine::GameObject::Create("Cell", parent);
  cell->AddComponent<engine::RectTransform>();
  auto* view = cell->AddComponent<ItemCell>();
  view->image = engine::GameObject::Create("Picture", cell->transform())->AddComponent<engine::Image>();
  view->nameText = engine::GameObject::Create("Name", cell->transform())->AddComponent<engine::Text>();
  // Deactivated last, once the children and the view's two references are in place.
  cell->SetActive(false);
  return cell;
}

}  // namespace game::testing
