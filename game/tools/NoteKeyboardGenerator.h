#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class NoteKeyUI;

// Builds the note picker's piano keyboard once when its scene starts: a white key per
// white note of the range, laid out by the white keys' container, and black keys placed
// between their white neighbours. The panels are faded out while it builds.
class NoteKeyboardGenerator : public engine::Behaviour {
 public:
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeSeconds = 0.5f;

  std::vector<engine::Ref<engine::CanvasGroup>> objectsToTurnWhenLoaded;
  engine::Ref<engine::GameObject> loadingLabel;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> whiteKeyPrefab;
  engine::Ref<engine::GameObject> blackKeyPrefab;
  engine::Ref<engine::RectTransform> whiteContent;
  engine::Ref<engine::RectTransform> blackOverlay;
  int startNote = 36;
  int totalNotes = 36;
  float blackKeyOffset = -20.0f;
  std::map<int, engine::Ref<NoteKeyUI>> noteMap;

  void Start() override;

  bool IsLoaded() const { return isLoaded; }
  void Build(int newStart, int newTotal);
  bool TryGetNoteKeyUI(int midiNote, NoteKeyUI*& key) const;
  // "C2" for MIDI 36, "A#4" for 70.
  static std::string GetNoteName(int midi);
  static bool IsWhiteKey(int s);
  static void ClearChildren(engine::Transform* t);

 private:
  engine::Routine BuildRoutine();
  void ClearKeys();
  void GenerateWhiteKeys();
  void GenerateBlackKeys();
  void MakeKey(engine::GameObject* prefab, engine::Transform* parent, int midi, const char* prefix,
               engine::Vec3 localPosition, bool placed);
  void FadeIn();

  bool isLoaded = false;
  engine::Coroutine building_;
};

}  // namespace game
