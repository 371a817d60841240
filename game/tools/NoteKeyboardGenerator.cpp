/*
 * Creates the keys over several frames in one coroutine: clear, white keys, a frame's wait, black
 * keys, another wait, then scroll to the start and fade the panels in. Start and Build both launch
 * this routine, and Build stops a running one first. MakeKey registers each key that has a
 * NoteKeyUI in noteMap, through which keys are later found by MIDI number.
 */
#include "game/tools/NoteKeyboardGenerator.h"

#include <array>

#include "engine/object/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/tools/NoteKeyUI.h"

namespace game {

namespace {
constexpr std::array<const char*, 12> kNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Adding 12 before the second remainder keeps negative numbers in 0 to 11: -1 % 12 is -1 in C++,
// which becomes 11.
int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

engine::Routine WaitFrame() { co_await engine::wait::NextFrame(); }
}  // namespace

std::string NoteKeyboardGenerator::GetNoteName(int midi) {
  // Integer division as the MIDI octave numbering has it: MIDI 60 is C4.
  return std::string(kNames[static_cast<size_t>(PitchClass(midi))]) + std::to_string(midi / 12 - 1);
}

bool NoteKeyboardGenerator::IsWhiteKey(int s) {
  switch (s) {
    case 0: case 2: case 4: case 5: case 7: case 9: case 11:
      return true;
    default:
      return false;
  }
}

void NoteKeyboardGenerator::ClearChildren(engine::Transform* t) {
  if (!t) return;
  // Runs from the last child down, so the remaining indices stay valid even if a child leaves the
  // list at once.
  for (int i = t->childCount() - 1; i >= 0; --i) engine::Object::Destroy(t->GetChild(i)->gameObject());
}

void NoteKeyboardGenerator::Start() {
  if (isLoaded) return;
  // Hides the panels before the first key exists; FadeIn brings them back once the keyboard is
  // complete.
  for (auto& group : objectsToTurnWhenLoaded)
    if (group) group->alpha = 0.0f;
  if (loadingLabel) loadingLabel->SetActive(true);
  building_ = StartCoroutine(BuildRoutine());
}

void NoteKeyboardGenerator::Build(int newStart, int newTotal) {
  startNote = newStart;
  totalNotes = newTotal;
  // Two routines running together would both fill the same containers and map, so the old one is
  // stopped. The new one begins by clearing whatever keys it left.
  if (building_) StopCoroutine(building_);
  building_ = StartCoroutine(BuildRoutine());
}

bool NoteKeyboardGenerator::TryGetNoteKeyUI(int midiNote, NoteKeyUI*& key) const {
  auto it = noteMap.find(midiNote);
  key = it != noteMap.end() ? it->second.get() : nullptr;
  return key != nullptr;
}

// The white keys must have been laid out before the black ones are placed between them.
engine::Routine NoteKeyboardGenerator::BuildRoutine() {
  ClearKeys();
  GenerateWhiteKeys();
  // The container sets the white keys' positions during layout, and GenerateBlackKeys reads those
  // positions.
  co_await WaitFrame();
  GenerateBlackKeys();
  co_await WaitFrame();
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0.0f);
  isLoaded = true;
  building_ = {};
  FadeIn();
}

// The overlay leaves the white container until the black keys are placed, so that only
// white keys count among its children, also while the old ones wait to be destroyed.
void NoteKeyboardGenerator::ClearKeys() {
  if (whiteContent && blackOverlay && blackOverlay->transform()->parent() == whiteContent->transform())
    blackOverlay->transform()->SetParent(whiteContent->transform()->parent(), false);
  if (whiteContent) {
    for (int i = whiteContent->transform()->childCount() - 1; i >= 0; --i) {
      engine::Transform* child = whiteContent->transform()->GetChild(i);
      // Detaching takes the old key out of childCount immediately, while its destruction may come
      // later. Otherwise GenerateBlackKeys would count old keys as new ones.
      child->SetParent(nullptr, false);
      engine::Object::Destroy(child->gameObject());
    }
  }
  if (blackOverlay) ClearChildren(blackOverlay->transform());
  noteMap.clear();
}

void NoteKeyboardGenerator::MakeKey(engine::GameObject* prefab, engine::Transform* parent, int midi,
                                    const char* prefix, engine::Vec3 localPosition, bool placed) {
  if (!prefab || !parent) return;
  engine::GameObject* key = engine::Instantiate(prefab, parent);
  // Black keys get an explicit position; white keys pass false and leave theirs to the container.
  if (placed) key->transform()->SetLocalPosition(localPosition);
  if (auto* ui = key->GetComponentInChildren<NoteKeyUI>(true)) {
    ui->Initialize(midi);
    noteMap[midi] = ui;
  }
  std::string name = GetNoteName(midi);
  if (auto* label = key->GetComponentInChildren<engine::Text>(true)) label->text = name;
  key->name = prefix + name;
  key->SetActive(true);
}

void NoteKeyboardGenerator::GenerateWhiteKeys() {
  if (!whiteContent) return;
  for (int m = startNote; m < startNote + totalNotes; ++m)
    if (IsWhiteKey(PitchClass(m))) MakeKey(whiteKeyPrefab.get(), whiteContent->transform(), m, "White_", {}, false);
}

void NoteKeyboardGenerator::GenerateBlackKeys() {
  if (!whiteContent || !blackOverlay) return;
  engine::Transform* whites = whiteContent->transform();
  int w = 0, c = whites->childCount();
  for (int m = startNote; m < startNote + totalNotes; ++m) {
    if (IsWhiteKey(PitchClass(m))) {
      ++w;
      continue;
    }
    // A black key needs a white one on both sides. A range starting at 37 drops its C#, since w is
    // still 0; a range of just 36 and 37 drops it too, since w and c are both 1.
    if (w <= 0 || w >= c) continue;
    // Here w counts the white keys passed so far, so w - 1 is the left neighbour and w the right
    // one. For MIDI 37 in a range from 36 these are children 0 and 1; at x 20 and 60 they put the
    // black key at 40.
    float x = (whites->GetChild(w - 1)->localPosition().x + whites->GetChild(w)->localPosition().x) * 0.5f;
    MakeKey(blackKeyPrefab.get(), blackOverlay->transform(), m, "Black_", {x, blackKeyOffset, 0.0f}, true);
  }
  // The overlay joins the white container only after the child indices have been used, and goes
  // last so the white keys keep theirs.
  blackOverlay->transform()->SetParent(whites, false);
  blackOverlay->transform()->SetAsLastSibling();
  blackOverlay->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void NoteKeyboardGenerator::FadeIn() {
  engine::Ref<engine::GameObject> label = loadingLabel;
  bool first = true;
  for (auto& group : objectsToTurnWhenLoaded) {
    if (!group) continue;
    engine::Ref<engine::CanvasGroup> g = group;
    // The tween starts from the group's current alpha, and both callbacks check the handle because
    // the group may be destroyed during the delay or the fade.
    auto tween = engine::Tweens::To<float>([g] { return g ? g->alpha : 1.0f; },
                                           [g](float a) {
                                             if (g) g->alpha = a;
                                           },
                                           1.0f, kFadeSeconds, group.get())
                     .SetDelay(kFadeDelay)
                     .SetUpdate(engine::UpdateKind::Unscaled);
    // All the fades share one delay and length, so a single callback, on the first live group, is
    // enough to hide the label.
    if (first)
      tween.OnComplete([label] {
        if (label) label->SetActive(false);
      });
    first = false;
  }
  // With no live group there is no tween to carry the callback, so a plain timer hides the label
  // after the same 0.5 + 0.5 = 1 second.
  if (first && label)
    engine::Tweens::DelayedCall(kFadeDelay + kFadeSeconds, [label] {
      if (label) label->SetActive(false);
    }, true);
}

}  // namespace game
