#pragma once
#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct ServerSettings;

// The menu's page of weekly arts: pictures players made, each with its author and a
// short text, listed by the web service and shown once every picture has arrived.
class WeeklyArtsLoader : public engine::Behaviour {
 public:
  struct ArtEntry {
    std::string image_local_path;
    std::string author_name;
    std::string content;
    BRELLOW_RECORD(ArtEntry, image_local_path, author_name, content)
  };

  engine::Ref<engine::GameObject> artPrefab;
  engine::Ref<engine::GameObject> artsParent;
  engine::Ref<engine::Text> networkErrorText;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::Text> currentlyDisabledText;
  // Deployment configuration: the service's key, the list's address and the base
  // address the pictures are fetched from.
  std::string apiKey;
  std::string jsonUrlBase;
  std::string imagesUrlBase;
  std::string jsonUrl;
  int imagesToLoad = 0;
  int imagesLoaded = 0;

  void Start() override;
  void CheckWeeklyArtsStatus(const ServerSettings* settings, bool isSuccess);
  void ShowError();
  void LoadArtsData();
  void SpawnArts(const std::vector<ArtEntry>& entries);
  void LoadImageFromURL(const std::string& imageName, engine::Image* image);

  // The picture's address without the key, as the log shows it.
  std::string ImageAddress(const std::string& imageName, bool withKey) const;

 private:
  engine::Routine FetchList();
  engine::Routine FetchImage(std::string imageName, engine::Ref<engine::Image> image);
};

}  // namespace game
