#include "game/core/SpriteOverlay.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

engine::SpriteRenderer* SpriteOverlay::GetOrCreate(engine::SpriteRenderer* source, const std::string& name) {
  if (!source || !source->gameObject()) return nullptr;
  engine::Transform* parent = source->transform();
  // A child of that name without a renderer is passed over rather than reused, so that
  // repeated calls keep finding the one overlay made here.
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->name == name)
      if (auto* r = child->gameObject()->GetComponent<engine::SpriteRenderer>()) return r;
  engine::GameObject* overlay = engine::GameObject::Create(name, parent);
  return overlay->AddComponent<engine::SpriteRenderer>();
}

void SpriteOverlay::Sync(const engine::SpriteRenderer* source, engine::SpriteRenderer* overlay, int orderOffset) {
  if (!source || !overlay) return;
  if (overlay->sprite != source->sprite) overlay->sprite = source->sprite;
  overlay->flipX = source->flipX;
  overlay->flipY = source->flipY;
  overlay->drawMode = source->drawMode;
  if (source->drawMode != engine::SpriteDrawMode::Simple) overlay->size = source->size;
  overlay->SetSortingLayerID(source->sortingLayerID());
  overlay->sortingOrder = source->sortingOrder + orderOffset;
}

}  // namespace game
