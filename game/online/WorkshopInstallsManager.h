#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ModItemData.h"

namespace game {

class WorkshopInstallCard;

// The workshop's page of installed content: every mod (each member of a pack as its own
// card), saved scene and custom map in the player's folders, with the disk space they
// take. The folders are listed once per run, a file per step; installs and uninstalls
// keep the list up to date afterwards.
class WorkshopInstallsManager : public engine::Behaviour {
 public:
  struct WorkshopInstalledData {
    std::string name;
    std::string type;
    std::string size;
    std::vector<uint8_t> texture;
    std::shared_ptr<engine::Sprite> textureSprite;
    std::string path;
    bool isModPack = false;
    std::string packName;
    ModItemData combinedData;
    // What the card adds to the total, so that removing it takes off exactly that.
    int64_t sizeBytes = 0;
  };
  using Reader = std::function<std::vector<WorkshopInstalledData>(const std::string& text)>;

  static inline WorkshopInstallsManager* Instance = nullptr;

  std::vector<engine::Ref<WorkshopInstallCard>> installedCards;
  int64_t totalSpaceUsed = 0;
  bool isCardsLoaded = false;
  bool isCancelled = false;

  engine::Ref<engine::GameObject> cardTemplate;
  engine::Ref<engine::Transform> cardsContainer;
  engine::Ref<engine::CanvasGroup> cardsGroup;
  engine::Ref<engine::Text> totalSpaceText;
  engine::Ref<engine::CanvasGroup> loadingGroup;
  engine::Ref<engine::Slider> progressBar;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void TryLoadCards();
  void LoadCard(WorkshopInstalledData data, const std::string& fileExtension, int64_t contentLength,
                const std::string& fileName, const std::string& path);
  void UpdateSpaceUsed(int64_t addition);
  void TryRemoveCard(const std::string& fileName);
  // Takes every card of the file off the page, leaving the file alone; the work page's
  // uninstall deletes a whole pack at once, so none of its members may stay listed.
  void RemoveCardsOfFile(const std::string& fileName);
  // Takes a card off the page and its size off the total.
  void DeleteObject(WorkshopInstallCard* card);

  static std::vector<WorkshopInstalledData> ReadMod(const std::string& text);
  static std::vector<WorkshopInstalledData> ReadSave(const std::string& text);
  static std::vector<WorkshopInstalledData> ReadMap(const std::string& text);
  static std::string TypeOfExtension(const std::string& extension);

 private:
  engine::Routine LoadCardsAsync();
  engine::Routine LoadCardsFromPath(std::string path, std::string ending, Reader processFile);
};

}  // namespace game
