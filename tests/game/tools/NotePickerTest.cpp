/*
 * The note picker is tested from key naming up to a note block that plays. The fixture builds the
 * picker by hand; its generator then fills the keyboard over several frames, which is why tests
 * step frames before touching keys. A block opens the picker through GlobalVars, the selector
 * marks the key of the block's current note, and a press on another key changes the note and moves
 * the mark. Closing either keeps that choice or restores the earlier note, and the picker hides a
 * moment later.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../support/SandboxFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/tools/NoteKeyUI.h"
#include "game/tools/NoteKeyboardGenerator.h"
#include "game/tools/NoteSelector.h"

using namespace engine;

namespace game::testing {
namespace {

TEST(NoteNames, FollowTheMidiOctaves) {
  struct Case {
    int midi;
    const char* name;
    bool white;
  };
  // The octave is the number divided by 12, less one: 60 / 12 - 1 gives C4, and 70 gives 5 - 1
  // with remainder 10, so A#4.
  for (const Case& c : {Case{36, "C2", true}, Case{60, "C4", true}, Case{61, "C#4", false}, Case{70, "A#4", false},
                        Case{71, "B4", true}, Case{65, "F4", true}}) {
    EXPECT_EQ(NoteKeyboardGenerator::GetNoteName(c.midi), c.name);
    EXPECT_EQ(NoteKeyboardGenerator::IsWhiteKey(c.midi % 12), c.white) << c.midi;
  }
  // IsWhiteKey expects a position within the octave, 0 to 11. Values outside are not wrapped
  // round: 12 would otherwise be a C and -1 a B, both white.
  EXPECT_FALSE(NoteKeyboardGenerator::IsWhiteKey(12));
  EXPECT_FALSE(NoteKeyboardGenerator::IsWhiteKey(-1));
}

// A picker built as a scene would: white keys 40 wide in a horizontal row, the black keys'
// overlay beside it, the popup reached through GlobalVars, and a note block that can play.
class NotePickerTest : public SandboxFixture {
 protected:
  void AddServices() override {
    Canvas* canvas = Canvas::Create("Canvas");
    auto* popup = GameObject::Create("Picker", canvas->transform())->AddComponent<RectTransform>();
    panel = popup->gameObject()->AddComponent<CanvasGroup>();
    loading = GameObject::Create("Loading", popup->transform());
    auto* whites = GameObject::Create("Whites", popup->transform())->AddComponent<RectTransform>();
    auto* row = whites->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Without this the row would stretch its keys to fill the width instead of keeping their
    // preferred 40.
    row->childForceExpandWidth = false;
    auto* blacks = GameObject::Create("Blacks", popup->transform())->AddComponent<RectTransform>();
    // The overlay ends up as a child of the white row, so it must be left out of the layout or it
    // would take a key's place there.
    blacks->gameObject()->AddComponent<LayoutElement>()->ignore = true;
    generator = popup->gameObject()->AddComponent<NoteKeyboardGenerator>();
    generator->objectsToTurnWhenLoaded = {panel};
    generator->loadingLabel = loading;
    generator->whiteKeyPrefab = Key(popup->transform());
    generator->blackKeyPrefab = Key(popup->transform());
    generator->whiteContent = whites;
    generator->blackOverlay = blacks;
    selector = popup->gameObject()->AddComponent<NoteSelector>();
    selector->generator = generator;
    // NoteBlockBehaviour gets no direct reference to the picker; ChoosePianoNote reaches it
    // through this field.
    globalVars->noteSelector = popup->gameObject();

    GameObject* host = GameObject::Create("Note Block");
    block = host->AddComponent<NoteBlockBehaviour>();
    block->audioSource = host->AddComponent<AudioSource>();
    block->baseNoteClip = *AudioClip::Create("Note", 441, 1, 44100);
  }

  // Makes a key template with the parts the generator and selector use: a width for the layout, an
  // image to colour, a button to press and a child text for the name. It is left inactive so that
  // the template itself does not show up as a key.
  static GameObject* Key(Transform* parent) {
    auto* rt = GameObject::Create("Key", parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta({40, 100});
    auto* element = rt->gameObject()->AddComponent<LayoutElement>();
    element->preferredWidthValue = 40;
    auto* key = rt->gameObject()->AddComponent<NoteKeyUI>();
    key->image = rt->gameObject()->AddComponent<Image>();
    key->button = rt->gameObject()->AddComponent<Button>();
    GameObject::Create("Label", rt->transform())->AddComponent<RectTransform>()->gameObject()->AddComponent<Text>();
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
  }

  // Null when the range has no key for the note. Green does not check for that, so call it only
  // for notes whose key has been built.
  NoteKeyUI* KeyOf(int midi) const { return selector->GetNoteByNumber(midi); }
  bool Green(int midi) const { return KeyOf(midi)->image->color == KeyOf(midi)->selectedColor; }

  CanvasGroup* panel = nullptr;
  GameObject* loading = nullptr;
  NoteKeyboardGenerator* generator = nullptr;
  NoteSelector* selector = nullptr;
  NoteBlockBehaviour* block = nullptr;
};

TEST_F(NotePickerTest, TheDefaultRangeBuildsTwentyOneWhiteAndFifteenBlackKeys) {
  // Building is spread over frames: after one the panel is still transparent under its loading
  // label, after four the keys are there.
  StepFrames(1);
  EXPECT_FALSE(generator->IsLoaded());
  EXPECT_FLOAT_EQ(panel->alpha, 0.0f);
  EXPECT_TRUE(loading->activeSelf());
  StepFrames(3);
  ASSERT_TRUE(generator->IsLoaded());
  Transform* whites = generator->whiteContent->transform();
  Transform* blacks = generator->blackOverlay->transform();
  // The default range is three octaves, 36 to 71: 3 x 7 white and 3 x 5 black keys, 36 in all. The
  // overlay comes last so that black keys draw over white ones.
  ASSERT_EQ(whites->childCount(), 22);  // with the overlay last
  EXPECT_EQ(whites->GetChild(21), blacks);
  EXPECT_EQ(blacks->childCount(), 15);
  EXPECT_EQ(whites->GetChild(0)->gameObject()->name, "White_C2");
  EXPECT_EQ(blacks->GetChild(14)->gameObject()->name, "Black_A#4");
  EXPECT_EQ(generator->noteMap.size(), 36u);
  EXPECT_EQ(blacks->GetChild(0)->GetComponentInChildren<Text>()->text, "C#2");
  // C#2 sits halfway between C2 and D2.
  float c = whites->GetChild(0)->localPosition().x, d = whites->GetChild(1)->localPosition().x;
  // Before the layout has run, both keys would share one position and the halfway check below
  // would pass without proving anything.
  EXPECT_NE(c, d);
  EXPECT_FLOAT_EQ(blacks->GetChild(0)->localPosition().x, (c + d) / 2);
  EXPECT_FLOAT_EQ(blacks->GetChild(0)->localPosition().y, -20.0f);
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
  EXPECT_FALSE(loading->activeSelf());
}

TEST_F(NotePickerTest, ARangeThatStartsOnABlackNoteHasNoKeyForIt) {
  StepFrames(4);
  // Twelve notes from 37 are 37 to 48. Seven are white, which with the overlay makes 8 children,
  // so the keys of the first build must be gone too. C#2 has no white key on its left to sit
  // between and is left out.
  generator->Build(37, 12);  // C#2 to C3
  StepFrames(4);
  EXPECT_EQ(KeyOf(37), nullptr);
  EXPECT_NE(KeyOf(39), nullptr);
  EXPECT_EQ(generator->blackOverlay->transform()->childCount(), 4);  // D#, F#, G#, A#
  EXPECT_EQ(generator->whiteContent->transform()->childCount(), 8);
}

TEST_F(NotePickerTest, PressedKeysPlayAndOnlyTheLastStaysGreen) {
  StepFrames(4);
  block->ChoosePianoNote();
  StepFrames(1);
  EXPECT_TRUE(Green(60));
  EXPECT_TRUE(selector->gameObject()->activeSelf());
  KeyOf(64)->button->Press();
  KeyOf(67)->button->Press();
  EXPECT_EQ(block->currentNoteNumber, 67);
  EXPECT_TRUE(Green(67));
  EXPECT_FALSE(Green(64));
  EXPECT_FALSE(Green(60));
  // The clip is the sound of note 60, and each semitone above it multiplies the pitch by the
  // twelfth root of 2. Note 67 is seven semitones up, about 1.498.
  EXPECT_NEAR(block->audioSource->pitch(), std::pow(2.0f, 7.0f / 12.0f), 1e-4f);
}

TEST_F(NotePickerTest, ClosingEitherKeepsTheChosenNoteOrGoesBack) {
  StepFrames(4);
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    // The first pass leaves the block on 62, so it is put back to 60 for a cancel to have
    // something to return to. The second pass also shows that a closed picker can be opened again.
    block->currentNoteNumber = 60;
    block->ChoosePianoNote();
    StepFrames(1);
    KeyOf(62)->button->Press();
    selector->ClosePiano(cancel);
    EXPECT_EQ(block->currentNoteNumber, cancel ? 60 : 62);
    EXPECT_FALSE(Green(62));
    // The block is let go and the mark removed at once, while the picker object stays active until
    // its closing has played out.
    EXPECT_FALSE(selector->currentNoteBLock);
    StepSeconds(0.3);
    EXPECT_FALSE(selector->gameObject()->activeSelf());
  }
}

TEST_F(NotePickerTest, OpenedWhileBuildingItMarksTheNoteOnceTheKeysAreThere) {
  StepFrames(1);
  // The keys do not exist yet, so the selector has to wait before it can mark one. By the first
  // check the key is built but not marked; the mark comes within the next 0.2 seconds.
  block->ChoosePianoNote();
  StepSeconds(0.5);
  EXPECT_FALSE(Green(60));
  StepSeconds(0.2);
  EXPECT_TRUE(Green(60));
  // The selector must also remember the late mark as the previous note, or the next press would
  // leave two keys green.
  EXPECT_EQ(selector->previousNote.get(), KeyOf(60));
}

}  // namespace
}  // namespace game::testing
