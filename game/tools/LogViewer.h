#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// Shows every log message, with its stack trace, while it is enabled.
class LogViewer : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> logText;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The log may call from any thread; the text is written on the main thread.
  struct Pending {
    std::mutex mutex;
    std::string text;
  };
  void Flush();

  uint64_t subscription_ = 0;
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace game
