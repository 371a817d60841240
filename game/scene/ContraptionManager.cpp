#include "game/scene/ContraptionManager.h"

#include "engine/io/Zlib.h"

namespace game {

void ContraptionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::Result<std::vector<uint8_t>> ContraptionManager::CompressTexture(const engine::Texture2D& texture) {
  auto png = texture.EncodeToPNG();
  if (!png) return engine::Result<std::vector<uint8_t>>::Fail(png.error());
  return engine::Zlib::Compress(*png);
}

}  // namespace game
