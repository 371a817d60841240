/*
 * Runs the settings loader against a loopback HTTP server and checks what its callback receives. A
 * test makes a loader, then asks it for settings while frames are stepped until the callback has
 * run. The handler counts requests, keeps the key it was sent and replies with whatever `body`
 * holds at that moment, so a test changes the next reply by assigning `body`. Reachability is a
 * static override, set before each test and cleared after it so that it does not leak into other
 * tests.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/shell/ServerDataLoader.h"
#include "tests/support/LoopbackServer.h"

using namespace engine;

namespace game {
namespace {

struct Answer {
  bool called = false;
  bool success = false;
  std::optional<ServerSettings> settings;
};

class ServerDataLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    server.server().Get("/settings.json", [this](const httplib::Request& request, httplib::Response& res) {
      ++requests;
      lastKey = request.get_param_value("api_key");
      res.set_content(body, "application/json");
    });
    server.Start();
  }
  void TearDown() override { Network::SetReachabilityOverride(std::nullopt); }

  // The object is inactive while the component is added and its fields are filled, so whatever
  // runs on activation already finds the URL and the key.
  ServerDataLoader* MakeLoader() {
    GameObject* go = GameObject::Create("Server");
    go->SetActive(false);
    auto* made = go->AddComponent<ServerDataLoader>();
    made->settingsUrl = server.url("/settings.json");
    made->apiKey = "key 1";
    go->SetActive(true);
    return made;
  }
  // Gives up after 600 rounds of at least 2 ms, a little over 1.2 s, and then returns with
  // `called` still false. The sleep gives the real HTTP exchange time to finish. The settings are
  // copied inside the callback, so the answer does not depend on how long the pointer stays valid.
  Answer Ask(ServerDataLoader* loader) {
    Answer answer;
    loader->GetServerSettings([&answer](const ServerSettings* settings, bool success) {
      answer.called = true;
      answer.success = success;
      if (settings) answer.settings = *settings;
    });
    for (int i = 0; i < 600 && !answer.called; ++i) {
      engine.StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return answer;
  }

  TestEngine engine;
  testsupport::LoopbackServer server;
  std::atomic<int> requests{0};
  std::string lastKey;
  std::string body = "  \n{\"isWeeklyArtsActive\":true,\"extra\":3}";
};

TEST_F(ServerDataLoaderTest, FetchesOnceAndServesTheFirstAnswerAfterwards) {
  ServerDataLoader* loader = MakeLoader();
  Answer first = Ask(loader);
  ASSERT_TRUE(first.called);
  EXPECT_TRUE(first.success);
  ASSERT_TRUE(first.settings);
  EXPECT_TRUE(first.settings->isWeeklyArtsActive) << "leading white space before the object is fine";
  EXPECT_FALSE(first.settings->isWebsiteWithModsActive) << "a missing key reads as false";
  EXPECT_EQ(lastKey, "key 1");

  // The server would now say false. A result that is still true, with the count still at 1, shows
  // that the second call was served from the first answer.
  body = "{\"isWeeklyArtsActive\":false}";
  Answer second = Ask(loader);
  EXPECT_TRUE(second.success);
  EXPECT_TRUE(second.settings->isWeeklyArtsActive);
  EXPECT_EQ(requests, 1);

  Network::SetReachabilityOverride(NetworkReachability::NotReachable);
  Answer offline = Ask(loader);
  EXPECT_TRUE(offline.called);
  EXPECT_FALSE(offline.success) << "the online check comes before the cached answer";
  EXPECT_FALSE(offline.settings);
}

TEST_F(ServerDataLoaderTest, ABodyThatIsNotTheDocumentFailsAndIsTriedAgain) {
  LogCapture log;
  ServerDataLoader* loader = MakeLoader();
  // Not JSON at all, empty, and valid JSON whose flag is a string instead of a boolean. Each ask
  // sends its own request, hence the count of 3 below: a failure is not cached.
  for (std::string bad : {"<html>busy</html>", "", "{\"isWeeklyArtsActive\":\"yes\"}"}) {
    body = bad;
    Answer answer = Ask(loader);
    ASSERT_TRUE(answer.called) << bad;
    EXPECT_FALSE(answer.success) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Downloaded settings.json is not valid JSON: " + bad)) << bad;
  }
  EXPECT_EQ(requests, 3);
  EXPECT_FALSE(ServerDataLoader::isGotRequestFromServer);
  body = "{\"isWebsiteWithModsActive\":true}";
  EXPECT_TRUE(Ask(loader).settings->isWebsiteWithModsActive);
}

TEST_F(ServerDataLoaderTest, OfflineAnswersAtOnceAndALaterCopyRemovesItself) {
  Network::SetReachabilityOverride(NetworkReachability::NotReachable);
  ServerDataLoader* loader = MakeLoader();
  bool called = false;
  loader->GetServerSettings([&](const ServerSettings* settings, bool success) {
    called = true;
    EXPECT_EQ(settings, nullptr);
    EXPECT_FALSE(success);
  });
  // No frame has been stepped yet, so the callback ran inside GetServerSettings itself.
  EXPECT_TRUE(called);
  EXPECT_EQ(requests, 0);

  Ref<ServerDataLoader> second = MakeLoader();
  engine.StepFrame();
  EXPECT_FALSE(second);
  EXPECT_EQ(ServerDataLoader::Instance, loader);
}

}  // namespace
}  // namespace game
