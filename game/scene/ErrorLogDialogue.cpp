/*
 * Shows two dialogues in turn: Offer asks whether to save the error text, and its button writes
 * the log and starts ShowLogSaveInformation on the owner to report the outcome. An empty path
 * carries a failed save from one to the other.
 */
#include "game/scene/ErrorLogDialogue.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/DialogueManager.h"
#include "game/scene/ErrorLogger.h"

namespace game {

void ErrorLogDialogue::Offer(engine::Behaviour* owner, const std::string& dialogueText, const std::string& errorText) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  // The owner may be gone by the time the button is pressed. The log is then still written, but no
  // report follows.
  engine::Ref<engine::Behaviour> runner(owner);
  dialogue->ConfigureButtons(
      [runner, errorText] {
        std::string path = ErrorLogger::SaveErrorLog(errorText).value_or("");
        if (engine::Behaviour* live = runner.get()) live->StartCoroutine(ShowLogSaveInformation(path));
      },
      {});
  dialogue->ShowDialogue(DialogueType::Information, dialogueText, true, true, "Save log", "Close", "");
}

engine::Routine ErrorLogDialogue::ShowLogSaveInformation(std::string path) {
  co_await engine::wait::SecondsRealtime(kReportDelaySeconds);
  // Looked up again rather than passed in, because the manager can change or vanish during the
  // wait.
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) co_return;
  if (path.empty()) {
    dialogue->ConfigureButtons({}, {});
    dialogue->ShowDialogue(DialogueType::Information, kFailedText, false, true, "", "Close", "");
    co_return;
  }
  dialogue->ConfigureButtons(
      [path] {
        engine::Platform::ShareSheet().Share({{path}, "", ""}, [](bool completed, const std::string& detail) {
          if (!completed && !detail.empty()) engine::Log::Warning("Sharing the log failed: " + detail);
        });
      },
      {});
  dialogue->ShowDialogue(DialogueType::Information, "Log file saved in:\n" + path, true, true, "Share log", "Close",
                         "");
}

}  // namespace game
