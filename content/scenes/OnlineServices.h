#pragma once
#include <string>

namespace content {

// Where the game's web service lives. The address and key are deployment configuration:
// the environment variables below win, then the preference keys of the same meaning,
// then the local development server (tools/workshop-server) with no key.
inline constexpr const char* kServerUrlVariable = "BRELLOW_SERVER_URL";
inline constexpr const char* kApiKeyVariable = "BRELLOW_API_KEY";
inline constexpr const char* kServerUrlPref = "ServerUrl";
inline constexpr const char* kApiKeyPref = "ServerApiKey";
inline constexpr const char* kDefaultServerUrl = "http://127.0.0.1:8765";

// The service's documents under its address; the workshop API's paths are the client's own.
inline constexpr const char* kSettingsPath = "/settings.json";
inline constexpr const char* kCoverPath = "/fetch-workshop-cover";
inline constexpr const char* kArtsListPath = "/weekly-arts";
inline constexpr const char* kArtImagePath = "/fetch-image";

struct ServiceAddress {
  std::string baseUrl;  // without a trailing "/"
  std::string apiKey;
  std::string Url(const char* path) const { return baseUrl + path; }
};

ServiceAddress CurrentServiceAddress();

// The persistent server settings loader, configured from the service address.
void AddServerSettings();
// The persistent workshop window, once per run; a later call does nothing.
void AddWorkshop();

}  // namespace content
