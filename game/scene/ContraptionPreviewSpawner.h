#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ContraptionData.h"

namespace game {

// Lays a saved contraption out as bare pictures, without bodies, behaviour or a place in
// the world's registry: one picture per saved object and part, a batch a frame. The
// pictures of each catalogue item are worked out once and kept by item id.
class ContraptionPreviewSpawner : public engine::Behaviour {
 public:
  using Done = std::function<void(engine::Transform* root, std::vector<engine::SpriteRenderer*> renderers)>;

  // The pictures of one catalogue item.
  struct PreviewTemplate {
    std::shared_ptr<engine::Sprite> mainSprite;
    // One slot per entry of the item's part list; empty for a part without a picture and
    // for the main object's own entry.
    std::vector<std::shared_ptr<engine::Sprite>> partSpritesAligned;
    bool hasParts = false;
    // The entry of the part list that is the main object itself, -1 when none is.
    int mainSlot = -1;
  };

  static constexpr size_t kTemplateCacheRoom = 256;

  engine::Ref<engine::GameObject> spritePrefab;
  int32_t spawnBatchSize = 32;
  std::unordered_map<int32_t, PreviewTemplate> _templateCache;

  ContraptionPreviewSpawner() { _templateCache.reserve(kTemplateCacheRoom); }

  // Lays `data` out around `center`, mirrored when `flippedX`, and hands the root and the
  // pictures to `onDone` in the frame of the last picture. Without a picture template the
  // error is logged and `onDone` gets no root.
  engine::Coroutine SpawnContraptionPreviewAsync(const ContraptionData& data, engine::Vec2 center, Done onDone,
                                                 bool flippedX);
  static PreviewTemplate BuildTemplate(const engine::GameObject* original);
  engine::SpriteRenderer* SpawnOne(engine::Transform* root, const std::shared_ptr<engine::Sprite>& sprite,
                                   engine::Vec3 localPos, engine::Vec3 euler, engine::Vec3 localScale, int layer,
                                   std::optional<int> sortingOrder);
  void ClearCache() { _templateCache.clear(); }

 private:
  engine::Routine Layout(ContraptionData data, engine::Vec2 center, Done onDone, bool flippedX);
  const PreviewTemplate& TemplateFor(int32_t id);
};

}  // namespace game
