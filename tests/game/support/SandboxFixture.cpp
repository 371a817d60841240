/*
 * Builds the scene that sandbox tests run in and makes the bodies they put into it. SetUp creates
 * the camera, the object with the managers and the floor, and calls the virtual AddServices last,
 * so an override finds all of these in place. The audio and dialogue helpers each build an object
 * tree, store its manager in the fixture and return it, which lets an override call just the ones
 * it wants.
 */
#include "SandboxFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/LocalAudioSource.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {

void SandboxFixture::SetUp() {
  camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<CameraMovement>();

  sceneRoot = engine::GameObject::Create("Scene");
  globalVars = sceneRoot->AddComponent<GlobalVars>();
  globalVars->effectsMixerGroup = engine::AudioEngine::mixer().effects();
  actionManager = sceneRoot->AddComponent<ActionManager>();
  environment = sceneRoot->AddComponent<EnviromentSettings>();
  heatManager = sceneRoot->AddComponent<HeatManager>();

  floor = engine::GameObject::Create("Floor");
  // The box is 1 high and centred at -0.5, so it spans -1 to 0. It gets no Rigidbody2D and
  // therefore never falls.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});

  AddServices();
}

void SandboxFixture::AddServices() {
  AddAudio();
  AddDialogue();
}

AudioManager* SandboxFixture::AddAudio() {
  engine::GameObject* source = engine::Templates::CreateRoot("Sound Source");
  auto* positional = source->AddComponent<engine::AudioSource>();
  positional->playOnAwake = false;
  // Spatial blend 1 makes the template fully positional, unlike the source on the Audio object
  // below, which keeps its default blend.
  positional->SetSpatialBlend(1.0f);
  positional->SetPitch(0.75f);
  source->AddComponent<LocalAudioSource>()->audioSource = positional;

  auto* go = engine::GameObject::Create("Audio");
  // Added before the manager, so the source is already on the object when AudioManager is created.
  go->AddComponent<engine::AudioSource>()->playOnAwake = false;
  audioManager = go->AddComponent<AudioManager>();
  audioManager->sourcePrefab = source;
  return audioManager;
}

DialogueManager* SandboxFixture::AddDialogue() {
  auto* root = engine::GameObject::Create("Dialogue");
  auto* window = engine::GameObject::Create("Window", root->transform());
  auto label = [](const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
  };
  auto* input = engine::GameObject::Create("Input", window->transform());
  auto* field = engine::GameObject::Create("Field", input->transform())->AddComponent<engine::InputField>();
  field->textComponent = label("Text", field->transform());

  dialogueManager = root->AddComponent<DialogueManager>();
  dialogueManager->dialogueWindow = window;
  dialogueManager->animatedWindow = window;
  dialogueManager->informationText = label("Information", window->transform());
  dialogueManager->inputField = input;
  dialogueManager->inputFieldInfoText = label("Info", input->transform());
  dialogueManager->inputFieldBehaviour = field;
  // Index 0 is Yes and index 1 is No. Both arrays are filled in step, because a caption belongs to
  // the button with the same index.
  for (int i = 0; i < 2; ++i) {
    auto* button = engine::GameObject::Create(i == 0 ? "Yes" : "No", window->transform())->AddComponent<engine::Button>();
    dialogueManager->buttons[i] = button;
    dialogueManager->buttonsText[i] = label("Caption", button->transform());
  }
  // Hidden only once the tree is complete, so its children and the manager were all created while
  // the window was active.
  window->SetActive(false);
  return dialogueManager;
}

// Adds no SpriteRenderer; a test that looks at colours has to add one and set `spriteRenderer`
// itself.
PhysicalBehaviour* SandboxFixture::SpawnProp(engine::Vec2 at, MaterialType material, engine::Vec2 size,
                                             const std::string& name) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetPosition({at.x, at.y, 0});
  go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  // Added last: its creation step caches the body and the other companions.
  auto* physical = go->AddComponent<PhysicalBehaviour>();
  // Assigned after AddComponent returns, so the creation step has not seen this material.
  physical->materialType = material;
  return physical;
}

}  // namespace game::testing
