#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/DialogueManager.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopSearch.h"
#include "tests/support/LoopbackServer.h"

namespace game::testing {

// What the loopback workshop service saw of one request.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string target;
  std::string body;
  std::map<std::string, std::string> params;
  std::map<std::string, std::string> headers;
  double at = 0;  // the test clock when the reply went out
};

// A reply of the loopback service.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// The workshop window's controller and client on a bare window (the controls the code
// reads, without layout), talking to a loopback service whose replies each test sets per
// path. Tags and settings answer 404 unless a test sets them.
class WorkshopFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the reply of one path; the function sees how many requests that path had.
  void Serve(const std::string& path, std::function<Reply(const SeenRequest&, int count)> reply);
  void Serve(const std::string& path, Reply reply);
  std::vector<SeenRequest> Requests(const std::string& path) const;

  // The window: a manager with its controls and the client, active (so opened).
  void BuildWindow(bool open = true);
  // Steps frames (with the real worker a moment to answer) until `done` or 10 s of wall time.
  bool Pump(const std::function<bool()>& done, int maxFrames = 2000);
  void StepFrames(int count);
  // The shown texts of the page bar's buttons, in order.
  std::vector<std::string> PageBar() const;
  // Ids of the works on the current page.
  std::vector<int32_t> ShownIds() const;

  static WorkshopItem Work(int id, const std::string& type = "mod", const std::string& title = "");
  static std::string PageJson(const std::vector<WorkshopItem>& items, int totalPages);

  engine::TestEngine engine;

 private:
  // Declared before the server so that they outlive it: its threads may still be
  // answering while the fixture is torn down.
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::map<std::string, std::function<Reply(const SeenRequest&, int)>> replies_;
  std::map<std::string, int> counts_;

 protected:
  testsupport::LoopbackServer server;
  engine::GameObject* windowObject = nullptr;
  WorkshopManager* manager = nullptr;
  WorkshopDataLoader* loader = nullptr;
  WorkshopSearch* search = nullptr;
  engine::Text* serverErrorText = nullptr;
  DialogueManager* dialogue = nullptr;
};

}  // namespace game::testing
