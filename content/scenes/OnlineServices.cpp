/*
 * Reads the web service's address, key and mod site from the environment or the preferences, and
 * builds the start-up objects that use them. AddServerSettings and AddWorkshop each read the
 * address afresh, so a changed setting counts from the next call.
 */
#include "content/scenes/OnlineServices.h"

#include <cstdlib>

#include "content/ui/WorkshopScreen.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/platform/IUrlOpener.h"
#include "game/online/WorkshopStateManager.h"
#include "game/shell/ServerDataLoader.h"

namespace content {

namespace {

std::string Setting(const char* variable, const char* pref, const std::string& fallback) {
  // A variable that is set but empty counts as missing, so the preference is still read.
  if (const char* value = std::getenv(variable); value && *value) return value;
  return engine::Prefs::GetString(pref, fallback);
}

}  // namespace

ServiceAddress CurrentServiceAddress() {
  // Paths begin with "/", so trailing slashes are cut: "host//" becomes "host". An address of
  // slashes alone ends up empty and counts as unset.
  ServiceAddress address{Setting(kServerUrlVariable, kServerUrlPref, ""),
                         Setting(kApiKeyVariable, kApiKeyPref, "")};
  while (!address.baseUrl.empty() && address.baseUrl.back() == '/') address.baseUrl.pop_back();
  return address;
}

std::string ModsSiteUrl() {
  std::string url = Setting(kModsSiteVariable, kModsSitePref, "");
  return engine::IUrlOpener::IsAllowed(url) ? url : std::string();
}

void AddServerSettings() {
  ServiceAddress address = CurrentServiceAddress();
  if (!address.isSet()) return;
  engine::GameObject* server = engine::GameObject::Create("Server Data");
  // Inactive until the URL and key are filled in, so the loader doesn't start without them.
  server->SetActive(false);
  auto* loader = server->AddComponent<game::ServerDataLoader>();
  loader->settingsUrl = address.Url(kSettingsPath);
  loader->apiKey = address.apiKey;
  server->SetActive(true);
}

void AddWorkshop() {
  if (game::WorkshopStateManager::isLoaded) return;
  // Without a server the window is still built, with an empty address and cover URL.
  ServiceAddress address = CurrentServiceAddress();
  BuildWorkshopScreen({address.baseUrl, address.apiKey, address.Url(kCoverPath)});
}

}  // namespace content
