#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// The scene's tooltip box: one text that tools and buttons show for a while.
class DescriptionManager : public engine::Behaviour {
 public:
  static inline DescriptionManager* Instance = nullptr;

  engine::Ref<engine::GameObject> descriptionObject;
  engine::Ref<engine::Text> descText;
  // The pending timed hide, when one was started.
  engine::Coroutine hideCoroutine;

  void Awake() override;
  void OnDestroy() override;

  // Each cancels a pending hide first.
  static void ShowDescription(const std::string& text);
  static void HideDescription();
  // Hides the box after `seconds` of real time.
  static void StartHideCoroutine(float seconds);
  void ForcedStopHideCoroutine();

 private:
  engine::Routine HideAfter(float seconds);
  void SetShown(const std::string& text, bool shown);
};

}  // namespace game
