#include "game/scene/ContraptionLoader.h"

#include "engine/base/Log.h"
#include "game/core/Utility.h"
#include "game/scene/ModDatabase.h"

namespace game {

namespace {
constexpr int kIconPixelsPerUnit = 100;
}

void ContraptionLoader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ContraptionLoader::InitializeContraption(const ContraptionData& data, const std::string& path,
                                              bool isLaterLoading, bool isCopy) {
  (void)path;
  (void)isLaterLoading;
  (void)isCopy;
  std::shared_ptr<engine::Sprite> icon;
  auto texture = Utility::LoadCompressedTexture(data.icon);
  if (texture) icon = Utility::CreateSpriteFromTexture(*texture, kIconPixelsPerUnit, true);
  else engine::Log::Warning("Contraption '" + data.name + "' has no readable icon: " + texture.error());
  if (ModDatabase::Instance) ModDatabase::Instance->StoreContraption(data, icon);
}

}  // namespace game
