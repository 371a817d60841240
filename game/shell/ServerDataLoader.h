#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "game/core/ServerSettings.h"
#include "game/core/ServerSettingsSource.h"

namespace game {

// Fetches the settings document on request while the device is online and keeps the
// first successful answer for the rest of the run. Kept across scene loads; any later
// copy removes its own object.
class ServerDataLoader : public engine::Behaviour, public ServerSettingsSource {
 public:
  // The document's full address and the service's key: deployment configuration.
  std::string settingsUrl;
  std::string apiKey;

  static inline ServerDataLoader* Instance = nullptr;
  static inline bool isGotRequestFromServer = false;
  static inline std::shared_ptr<ServerSettings> settings;

  void Awake() override;
  void OnDestroy() override;

  // Calls back at once when offline or already fetched; else when a fetch of its own
  // (never merged with another under way) has ended.
  void GetServerSettings(Callback callback) override;

 private:
  engine::Routine Fetch(Callback callback);
};

}  // namespace game
