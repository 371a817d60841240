/*
 * Checks how the loader builds requests, reads answers, retries failures and saves downloads. The
 * reply reader is tested directly on hand-made responses, without a window or server; the other
 * tests run the window against a local server. Building an active window sends the first page
 * request by itself, so tests that must prepare something first build it inactive and activate it
 * later. The loader remembers the filters of its last page request and does not send an identical
 * one again, which several request counts here depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ContraptionSaving.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;

namespace game::testing {
namespace {

using Loader = WorkshopDataLoader;

// Makes an answer that did arrive, whatever its status, in contrast to Broken, where the transfer
// itself failed.
HttpResponse Answer(long status, const std::string& body) {
  HttpResponse r;
  r.status = status;
  r.body.assign(body.begin(), body.end());
  return r;
}

HttpResponse Broken(HttpError error, const std::string& text) { return HttpResponse::Failure(error, text); }

TEST(WorkshopReplyTest, EachOutcomeHasItsWordsAndRetryRule) {
  const std::string rejected = "The server rejected the request.\nTry updating the game.";
  const std::string unexpected = "Received an unexpected response from the server.\nPlease try again later.";
  // An empty reason means there are no special words, and the error panel then keeps its own text.
  // Server errors from 500 up and status 429 may be retried; 403, 451 and 404 may not. A web page
  // where JSON was expected counts as blocked: final with status 451, but retryable with 200.
  // Timeouts and certificate trouble are also recognised from the error text alone, whatever its
  // letter case.
  struct Case {
    HttpResponse response;
    std::optional<std::string> reason;
    bool retryable;
  } cases[] = {
      {Answer(503, "busy"), std::nullopt, true},
      {Answer(500, "<html>oops</html>"), std::nullopt, true},
      {Answer(429, "slow down"), "Too many requests from your network.\nPlease wait a minute and try again.", true},
      {Answer(403, "{}"), Loader::BlockedReason, false},
      {Answer(451, "  <!DOCTYPE html><p>blocked</p>"), Loader::BlockedReason, false},
      {Answer(404, "{\"error\":1}"), rejected, false},
      {Answer(200, "\n <html><body>Log in to the network</body></html>"), Loader::BlockedReason, true},
      {Answer(200, "{\"data\": [1, 2"), unexpected, true},
      {Answer(200, ""), unexpected, true},
      {Broken(HttpError::Timeout, "Timeout was reached"), "The server took too long to respond.\nYour connection may be slow or unstable.", true},
      {Broken(HttpError::Other, "Operation TIMED OUT"), "The server took too long to respond.\nYour connection may be slow or unstable.", true},
      {Broken(HttpError::CouldNotResolveHost, "Could not resolve host: x"), "Couldn't find the server address.\nCheck your internet connection or try another network.", true},
      {Broken(HttpError::Ssl, "ssl handshake failed"), "Secure connection to the server failed.\nCheck that the date and time on your device are correct.", false},
      {Broken(HttpError::Other, "bad Certificate"), "Secure connection to the server failed.\nCheck that the date and time on your device are correct.", false},
      {Broken(HttpError::ConnectionRefused, "connection refused"), "Couldn't connect to the server.\nCheck your connection or try another network (Wi-Fi, mobile data, VPN).", true},
      {Broken(HttpError::TooLarge, "body too large"), "Couldn't load the workshop.\nPlease try again.", true},
  };
  for (const Case& c : cases) {
    // Names the failing row in the output, since all rows share the same checks.
    SCOPED_TRACE(std::to_string(c.response.status) + " " + c.response.errorText + " " + c.response.text());
    auto read = Loader::TryReadWorkshopResponse(c.response);
    EXPECT_FALSE(read.reply);
    EXPECT_EQ(read.reason, c.reason);
    EXPECT_EQ(read.retryable, c.retryable);
  }
  // Keys the item type does not know, such as "unknown", are ignored and do not make the reply
  // invalid.
  auto ok = Loader::TryReadWorkshopResponse(Answer(200, R"({"data":[{"id":7,"title":"Tank","unknown":1}],"totalPages":3})"));
  ASSERT_TRUE(ok.reply);
  ASSERT_EQ(ok.reply->data.size(), 1u);
  EXPECT_EQ(ok.reply->data[0].title, "Tank");
  EXPECT_EQ(ok.reply->totalPages, 3);
  EXPECT_EQ(Loader::GetErrorCode(Answer(404, "")), "Error: HTTP 404");
  EXPECT_EQ(Loader::GetErrorCode(Broken(HttpError::Timeout, "after 15 s")), "Error: timeout: after 15 s");
}

class WorkshopDataLoaderTest : public WorkshopFixture {};

TEST_F(WorkshopDataLoaderTest, PageRequestsCarryFiltersKeyAndHeldIdsAndDoNotLoopOnKnownWorks) {
  // This answer ignores the held ids and always returns the same two works, which would cause
  // endless requests if the loader asked again after every page build.
  Serve("/fetch-workshop-data-paged", Reply{200, PageJson({Work(1), Work(2, "map")}, 4)});
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return Requests("/fetch-workshop-data-paged").size() == 2; }));
  // Extra frames leave room for an unwanted third request to show up.
  StepFrames(30);
  auto sent = Requests("/fetch-workshop-data-paged");
  // The first page held 2 of 20, so the rest was asked for once; the same works again
  // built the same page, whose identical request was not sent.
  ASSERT_EQ(sent.size(), 2u);
  // The second answer repeats both works, yet each id is held only once.
  EXPECT_EQ(manager->cachedIds, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Json::parse(sent[1].body)["cachedIds"], Json::parse("[1,2]"));
  EXPECT_EQ(Json::parse(sent[1].body)["itemsCount"], 18);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].params["api_key"], "k3y");
  EXPECT_EQ(sent[0].headers["X-Client-Version"], "2");
  EXPECT_EQ(sent[0].headers["Content-Type"], "application/json");
  // Compared as raw text, so the order of the keys and the absence of spaces are checked too.
  EXPECT_EQ(sent[0].body,
            R"({"cachedIds":[],"itemsCount":20,"itemsPerPage":20,"types":["mod","save","map"],"tags":"all","keyword":"","searchByAuthor":false,"sortBy":"weekly popular","onlyFeatured":false})");
  EXPECT_EQ(manager->totalPages, 4);
  // The tags and settings calls went out too, with empty bodies.
  ASSERT_EQ(Requests("/fetch-tags-data").size(), 1u);
  EXPECT_EQ(Requests("/fetch-tags-data")[0].body, "");
  EXPECT_EQ(Requests("/fetch-workshop-settings").size(), 1u);
}

TEST_F(WorkshopDataLoaderTest, ThePageCountRequestSendsTheTypesAsOneText) {
  Serve("/get-workshop-pages", Reply{200, R"({"totalPages":9})"});
  BuildWindow(false);
  // Changed silently while the window is inactive, so that the toggle does not start a reload of
  // its own.
  manager->savesToggle->SetIsOnWithoutNotify(false);
  windowObject->SetActive(true);
  loader->GetPages();
  ASSERT_TRUE(Pump([&] { return manager->totalPages == 9; }));
  // Here the types are joined into "mod,map", unlike the array in a page request, and the held ids
  // and item count are left out.
  EXPECT_EQ(Requests("/get-workshop-pages")[0].body,
            R"({"itemsPerPage":20,"types":"mod,map","tags":"all","keyword":"","searchByAuthor":false,"sortBy":"weekly popular","onlyFeatured":false})");
}

TEST_F(WorkshopDataLoaderTest, ARetryableFailureIsTriedThreeTimesThenTheDefaultPanelShows) {
  Serve("/fetch-workshop-data-paged", Reply{503, "busy", "text/plain"});
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return windowObject->transform()->Find("ServerError")->gameObject()->activeSelf(); }));
  auto sent = Requests("/fetch-workshop-data-paged");
  // Three requests in total: the first one and two retries.
  ASSERT_EQ(sent.size(), 3u);
  // The waits are real time after each answer; the loopback's own latency only adds.
  EXPECT_GE(sent[1].at - sent[0].at, 1.5);
  EXPECT_LT(sent[1].at - sent[0].at, 2.5);
  EXPECT_GE(sent[2].at - sent[1].at, 3.0);
  EXPECT_LT(sent[2].at - sent[1].at, 4.0);
  // A 503 carries no reason, so the panel shows its own text and no error code.
  EXPECT_EQ(serverErrorText->text, "The server is not answering.");
  EXPECT_FALSE(loader->lastFilters) << "a final failure forgets the request, so the same one may go again";
}

TEST_F(WorkshopDataLoaderTest, AFinalFailureShowsItsReasonWithTheErrorCode) {
  Serve("/fetch-workshop-data-paged", Reply{404, "{}"});
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return windowObject->transform()->Find("ServerError")->gameObject()->activeSelf(); }));
  // A 404 is not retryable, so the panel appears after a single request.
  EXPECT_EQ(Requests("/fetch-workshop-data-paged").size(), 1u);
  EXPECT_EQ(serverErrorText->text,
            "The server rejected the request.\nTry updating the game.\n<size=70%>Error: HTTP 404</size>");
}

TEST_F(WorkshopDataLoaderTest, TheSameRequestIsSentOnceAndAFilterChangeDropsAWaitingRetry) {
  // Only the first request with the old sort fails. A retry that was still alive would succeed and
  // be counted as a third request.
  Serve("/fetch-workshop-data-paged", [](const SeenRequest& r, int count) {
    if (r.body.find("\"sortBy\":\"new\"") != std::string::npos) return Reply{200, PageJson({}, 1)};
    return count == 1 ? Reply{503, "busy"} : Reply{200, PageJson({}, 1)};
  });
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return Requests("/fetch-workshop-data-paged").size() == 1; }));
  // Gives the 503 time to reach the loader, so that its retry is waiting when the next call comes.
  StepFrames(5);
  // While the first retry waits, an identical request is not sent and a changed one is.
  loader->LoadWorkshopPage(20);
  StepFrames(5);
  EXPECT_EQ(Requests("/fetch-workshop-data-paged").size(), 1u);
  // Set directly on the manager, so the only request it can cause is the one from the explicit
  // call below.
  manager->currentSortBy = "new";
  loader->LoadWorkshopPage(20);
  ASSERT_TRUE(Pump([&] { return Requests("/fetch-workshop-data-paged").size() == 2; }));
  // Long enough for the first retry, which is due within about 1.5 to 2.5 seconds.
  engine.StepSeconds(5);
  EXPECT_EQ(Requests("/fetch-workshop-data-paged").size(), 2u) << "the old request's retry was dropped";
}

TEST_F(WorkshopDataLoaderTest, AnEmptyAnswerShowsNoContentAndTheReportedPageCount) {
  Serve("/fetch-workshop-data-paged", Reply{200, PageJson({}, 6)});
  BuildWindow();
  // The page count is taken over even though the answer held no works.
  ASSERT_TRUE(Pump([&] { return manager->totalPages == 6; }));
  EXPECT_EQ(manager->placeholderText->text, WorkshopManager::NoContentText);
  EXPECT_TRUE(manager->placeholderText->gameObject()->activeSelf());
}

TEST_F(WorkshopDataLoaderTest, AnAuthorNameReachesTheServerEscapedWithoutTheKey) {
  Serve("/fetch-author-profile", Reply{200, R"({"author":"Tom & Jerry","stats":{"totalWorks":3}})"});
  BuildWindow(false);
  windowObject->SetActive(true);
  // Stays empty until the callback runs, which tells an answer that arrived from one that is still
  // pending.
  std::optional<AuthorProfile> got;
  loader->LoadAuthorProfile("Tom & Jerry", [&](const AuthorProfile& p) { got = p; });
  ASSERT_TRUE(Pump([&] { return got.has_value(); }));
  auto sent = Requests("/fetch-author-profile");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].params["author"], "Tom & Jerry");
  // The parameter above is already decoded, so the raw target is checked as well: a bare "&" would
  // have cut the name off after "Tom ".
  EXPECT_NE(sent[0].target.find("author=Tom%20%26%20Jerry"), std::string::npos) << sent[0].target;
  EXPECT_EQ(sent[0].params.count("api_key"), 0u);
  EXPECT_EQ(sent[0].headers["X-Client-Version"], "2");
  EXPECT_EQ(got->stats.totalWorks, 3);
  // A blank name is dropped before any request, and the callback is not called either.
  loader->LoadAuthorProfile("   ", [&](const AuthorProfile&) { FAIL(); });
  StepFrames(5);
  EXPECT_EQ(Requests("/fetch-author-profile").size(), 1u);
}

TEST_F(WorkshopDataLoaderTest, DownloadsWriteInsideTheirFolderWithSpacesAndCountUntilConfirmed) {
  // The answer repeats the requested address, so each saved file shows which entry it came from.
  Serve("/fetch-workshop-file", [](const SeenRequest& r, int) {
    auto body = Json::parse(r.body);
    return Reply{200, R"({"name":")" + body["fileUrl"].get<std::string>() + R"("})", "application/octet-stream"};
  });
  // The first counter request fails and later ones succeed, so the work is confirmed only if the
  // loader counts again after a refusal.
  Serve("/increment-downloads", [](const SeenRequest&, int count) { return Reply{count == 1 ? 500 : 200, "{}"}; });
  BuildWindow();
  WorkshopItem item = Work(42, "mod");
  // The entries cover underscores that become spaces, a missing name that is rejected, a name that
  // climbs out of its folder and is cut to its last part, and a plain map.
  item.files = {{"Big_red_car.bmod", "files/1.bmod", "1 KB"},
                {"", "files/2.bmod", "1 KB"},
                {"../../escape.bsave", "files/3.bsave", "1 KB"},
                {"Nice_map.bmap", "files/4.bmap", "1 KB"}};
  LogCapture log;
  loader->DownloadFilesFromServer(item, 0, "mod", ".bmod", nullptr, nullptr, 3);
  loader->DownloadFilesFromServer(item, 1, "mod", ".bmod", nullptr, nullptr, 3);
  loader->DownloadFilesFromServer(item, 2, "save", ".bsave", nullptr, nullptr, 3);
  loader->DownloadFilesFromServer(item, 3, "map", ".bmap", nullptr, nullptr, 3);
  std::string map = Paths::persistentDataPath() + "/Maps/Nice map.bmap";
  std::string mod = ItemSaving::path() + "Big red car.bmod";
  std::string save = ContraptionSaving::path() + "escape.bsave";
  // The four downloads answer in any order: wait for every file, not just the last asked for.
  ASSERT_TRUE(Pump([&] {
    return loader->downloadedWorks.size() == 1 && Files::IsFile(map) && Files::IsFile(mod) && Files::IsFile(save) &&
           Requests("/increment-downloads").size() >= 2;
  }));
  EXPECT_TRUE(log.Contains("[Workshop] Invalid file entry at index 1 for item 42"));
  EXPECT_EQ(Files::ReadText(mod).value_or(""), R"({"name":"files/1.bmod"})");
  EXPECT_EQ(Files::ReadText(save).value_or(""), R"({"name":"files/3.bsave"})");
  // Starting from a folder directly inside the data folder, two steps up would have put the file
  // here.
  EXPECT_FALSE(Files::Exists(std::filesystem::path(Paths::persistentDataPath()).parent_path() / "escape.bsave"));
  // The first counter request was refused, so a later file of the work sent another.
  EXPECT_EQ(Json::parse(Requests("/increment-downloads")[0].body)["id"], 42);
  // Counter requests still on their way must land before the total is taken, or they would look
  // like a new count.
  StepFrames(30);
  size_t sent = Requests("/increment-downloads").size();
  loader->IncrementDownloads(42);
  StepFrames(5);
  EXPECT_EQ(Requests("/increment-downloads").size(), sent) << "a confirmed work is not counted again";
}

}  // namespace
}  // namespace game::testing
