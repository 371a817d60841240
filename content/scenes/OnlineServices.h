#pragma once
#include <string>

namespace content {

// Where the game's web service lives. The address and key are deployment configuration:
// the environment variables below win, then the preference keys of the same meaning.
// With neither the game asks no server at all; the local development server
// (tools/workshop-server) prints the variable to start the game with.
inline constexpr const char* kServerUrlVariable = "BRELLOW_SERVER_URL";
inline constexpr const char* kApiKeyVariable = "BRELLOW_API_KEY";
inline constexpr const char* kServerUrlPref = "ServerUrl";
inline constexpr const char* kApiKeyPref = "ServerApiKey";

// The community site for mods and saves that the item editor links to: the variable, else
// the preference; none (and no link) when neither holds an http(s) address.
inline constexpr const char* kModsSiteVariable = "BRELLOW_MODS_SITE_URL";
inline constexpr const char* kModsSitePref = "ModsSiteUrl";
std::string ModsSiteUrl();

// The service's documents under its address; the workshop API's paths are the client's own.
inline constexpr const char* kSettingsPath = "/settings.json";
inline constexpr const char* kCoverPath = "/fetch-workshop-cover";
inline constexpr const char* kArtsListPath = "/weekly-arts";
inline constexpr const char* kArtImagePath = "/fetch-image";

struct ServiceAddress {
  std::string baseUrl;  // without a trailing "/"
  std::string apiKey;
  bool isSet() const { return !baseUrl.empty(); }
  // Empty without a server, so that nothing is asked of one.
  std::string Url(const char* path) const { return isSet() ? baseUrl + path : std::string(); }
};

ServiceAddress CurrentServiceAddress();

// The persistent server settings loader, configured from the service address; none when
// no server is set (whoever asks for settings then gets no answer source).
void AddServerSettings();
// The persistent workshop window, once per run; a later call does nothing.
void AddWorkshop();

}  // namespace content
