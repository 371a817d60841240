#pragma once
#include <functional>

#include "game/core/ServerSettings.h"

namespace game {

// Where the web service's switches come from for the screens that follow them. The
// loader (ServerDataLoader, game/shell) lies above those screens: it derives from this
// class and sets `active` in Awake and clears it in OnDestroy.
class ServerSettingsSource {
 public:
  using Callback = std::function<void(const ServerSettings* settings, bool isSuccess)>;

  static inline ServerSettingsSource* active = nullptr;

  virtual ~ServerSettingsSource() = default;
  // Calls back with the settings, or with none and false when they cannot be had.
  virtual void GetServerSettings(Callback callback) = 0;
};

}  // namespace game
