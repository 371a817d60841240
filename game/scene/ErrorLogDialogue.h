#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// The dialogue a failed save or rebuild shows: it offers to write the error text as a
// log and then tells where the log went, with a button that shares it.
class ErrorLogDialogue {
 public:
  static constexpr double kReportDelaySeconds = 0.4;  // real time
  static constexpr const char* kFailedText =
      "Failed to save the log file. Check that there is free space and that the game is allowed to write files.";

  // `owner` runs the report routine; without one, saving the log shows nothing further.
  // Nothing without a dialogue service.
  static void Offer(engine::Behaviour* owner, const std::string& dialogueText, const std::string& errorText);
  static void Offer(engine::Behaviour& owner, const std::string& dialogueText, const std::string& errorText) {
    Offer(&owner, dialogueText, errorText);
  }
  static engine::Routine ShowLogSaveInformation(std::string path);
};

}  // namespace game
