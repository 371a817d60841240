#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/FakeFilePicker.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/editors/ItemEditor.h"
#include "tests/content/scenes/HeadlessScreen.h"
#include "tests/content/scenes/SandboxPointer.h"

namespace content::testing {

// The item editor scene drawn headless at 1280 x 720, played through injected mouse input
// on its own buttons and handles, with a file picker the test answers.
class ItemEditorPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessDrawing();
    if (HasFatalFailure()) return;
    auto picker = std::make_unique<engine::FakeFilePicker>();
    files = picker.get();
    engine::Platform::SetFilePicker(std::move(picker));
    RegisterSandboxScene();
    RegisterItemEditorScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
    engine.StepFrames(3);
    editor = game::ItemEditor::Instance;
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override {
    engine::Platform::Reset();
    engine::Graphics::DetachFromFrameLoop();
  }

  static engine::Vec2 ToScreen(engine::Vec3 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void PressAt(engine::Vec2 screen) { mouse.PressAt(screen); }
  void Release() { mouse.Release(); }
  void DragTo(engine::Vec2 screen, int frames = 4) { mouse.MoveTo(screen, frames); }
  // Presses a world object and drags it to a world point.
  void DragWorld(engine::Vec3 from, engine::Vec3 to) {
    PressAt(ToScreen(from));
    DragTo(ToScreen(to));
    Release();
  }
  void ClickObject(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << button->name;
    auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    PressAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    Release();
  }
  // The shown control of that name under `root`, or anywhere.
  static engine::GameObject* Control(const std::string& name, engine::GameObject* root = nullptr) {
    std::vector<engine::RectTransform*> all =
        root ? root->GetComponentsInChildren<engine::RectTransform>() : engine::FindObjectsOfType<engine::RectTransform>();
    for (engine::RectTransform* rt : all)
      if (rt->gameObject()->name == name && rt->gameObject()->activeInHierarchy()) return rt->gameObject();
    return nullptr;
  }
  void Click(const std::string& name, engine::GameObject* root = nullptr) {
    engine::GameObject* button = Control(name, root);
    ASSERT_NE(button, nullptr) << name;
    ClickObject(button);
  }
  // Presses the open dialogue's button with this caption, such as "Ok". The dialogue lies
  // on the sandbox's interface canvas, scaled apart from the editor's, so it is pressed
  // as its own button rather than through the mouse.
  void Answer(const std::string& caption) {
    engine.StepSeconds(1.5);  // the box grows in first
    for (const char* name : {"Positive", "Negative"}) {
      engine::GameObject* button = Control(name);
      auto* text = button ? button->GetComponentInChildren<engine::Text>() : nullptr;
      if (text && text->text == caption) {
        button->GetComponent<engine::Button>()->Press();
        engine.StepSeconds(0.5);
        return;
      }
    }
    FAIL() << "no dialogue button " << caption;
  }
  // Types into a text field as the player does: focus, text, leave.
  void Type(engine::InputField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(text);
    field->onEndEdit.Invoke(text);
  }
  // Turns the mouse wheel over the list that holds `cell` until the cell is inside it.
  void ScrollIntoView(engine::GameObject* cell) {
    auto* view = cell->transform()->parent()->parent()->GetComponent<engine::RectTransform>();
    auto inside = [&] {
      auto c = cell->GetComponent<engine::RectTransform>()->GetWorldCorners();
      auto v = view->GetWorldCorners();
      return c[0].y >= v[0].y - 1 && c[2].y <= v[2].y + 1;
    };
    auto v = view->GetWorldCorners();
    engine::Input::InjectMouseMove({(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2});
    for (int i = 0; i < 200 && !inside(); ++i) {
      bool below = cell->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].y < v[0].y;
      engine::Input::InjectMouseWheel({0, below ? -1.0f : 1.0f});
      engine.StepFrame();
    }
    ASSERT_TRUE(inside()) << cell->name;
  }
  // Presses the template cell that shows this item's icon.
  void ChooseTemplate(const game::ItemData::Ptr& item) {
    ASSERT_TRUE(item);
    for (int i = 0; i < editor->templatesContent->childCount(); ++i) {
      engine::GameObject* cell = editor->templatesContent->GetChild(i)->gameObject();
      auto* label = cell->GetComponentInChildren<engine::Text>(true);
      if (cell->activeSelf() && label && label->text == item->itemName) {
        ScrollIntoView(cell);
        return ClickObject(cell);
      }
    }
    FAIL() << "no template cell for " << item->itemName;
  }
  // Loads a plain picture of `side` pixels through the locker's button and the picker.
  void LoadPicture(int side, engine::Color color) {
    std::string path = engine::Paths::temporaryCachePath() + "/item-editor-picture.png";
    auto texture = *engine::Texture2D::Create(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
    ASSERT_TRUE(engine::Files::WriteBytes(path, *texture->EncodeToPNG()));
    Click("Load a picture");
    files->Answer({path});
    engine.StepFrames(2);
  }

  engine::TestEngine engine;
  SandboxPointer mouse{engine};
  engine::FakeFilePicker* files = nullptr;
  game::ItemEditor* editor = nullptr;
};

}  // namespace content::testing
