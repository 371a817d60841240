/*
 * Follows material values, keywords and blend modes through to the drawn pixel. The probe shader
 * turns its uniforms and its keyword variant into colour channels, the fixture puts it on a sprite
 * in the middle of the view, and Center draws a new frame and reads the middle pixel. Tests
 * therefore change one thing and call Center again. Shader's global values and keywords reach
 * beyond a single material, so the test that enables a global keyword also disables it.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

// A test shader whose output shows which keyword variant and which values it got:
// red from _Value, green from the keyword, blue from the last element of _Weights.
const char* kProbeSource = R"(#pragma name Test/Probe
#pragma keywords GREEN_ON
#pragma blend opaque
#pragma default _Value 0.5
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
void main() { gl_Position = _MatrixVP * vec4(a_Position, 1.0); }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform float _Value;
uniform float _Weights[3];
uniform vec4 _Offsets[2];
out vec4 o_color;
void main() {
  float g = 0.0;
#ifdef GREEN_ON
  g = 1.0;
#endif
  o_color = vec4(_Value + _Offsets[1].x, g, _Weights[2], 1.0);
}
#endif
)";

class MaterialDraw : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    // This runs before each test, so Register has to accept the same shader name again.
    auto s = Shader::Register(kProbeSource);
    ASSERT_TRUE(s.ok()) << s.error();
    // The test and the sprite hold the same material, so a value set through this pointer shows in
    // the next draw.
    material = std::make_shared<Material>(*s);
    sprite = AddSprite(Solid(8, 8, Color::white()), {0, 0, 0});
    sprite->SetSharedMaterial(material);
  }
  Color32 Center() { return At(Draw(), 16, 16); }
  std::shared_ptr<Material> material;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(MaterialDraw, ValuesComeFromBlockThenMaterialThenGlobalThenDefault) {
  EXPECT_NEAR(Center().r, 128, 1);  // shader default
  // Each step sets a stronger source and leaves the weaker ones in place: the default 0.5 gives
  // 128, the global 0.25 gives 64, the material's 1 gives 255 and the block's 0 gives 0.
  Shader::SetGlobalFloat("_Value", 0.25f);
  EXPECT_NEAR(Center().r, 64, 1);
  material->SetFloat("_Value", 1.0f);
  EXPECT_EQ(Center().r, 255);
  MaterialPropertyBlock block;
  block.SetFloat(Shader::PropertyToID("_Value"), 0.0f);
  sprite->SetPropertyBlock(block);
  EXPECT_EQ(Center().r, 0);
  // With the block gone the material's 1 counts again, not the global 0.25, which is still set.
  sprite->ClearPropertyBlock();
  EXPECT_EQ(Center().r, 255);
}

TEST_F(MaterialDraw, ArraysReachTheShader) {
  material->SetFloat("_Value", 0.0f);
  // The shader reads the last element of each array, so an upload of the first element alone would
  // leave both blue and red at 0.
  material->SetFloatArray("_Weights", {0.0f, 0.0f, 1.0f});
  material->SetVectorArray("_Offsets", {Vec4{}, Vec4{0.5f, 0, 0, 0}});
  Color32 c = Center();
  EXPECT_EQ(c.b, 255);
  EXPECT_NEAR(c.r, 128, 1);
  EXPECT_EQ(material->GetFloatArray("_Weights").size(), 3u);
}

TEST_F(MaterialDraw, MaterialAndGlobalKeywordsSelectTheVariant) {
  EXPECT_EQ(Center().g, 0);
  material->EnableKeyword("GREEN_ON");
  EXPECT_EQ(Center().g, 255);
  // The material's keyword goes off first, so the green that follows can only come from the global
  // one.
  material->DisableKeyword("GREEN_ON");
  Shader::EnableKeyword("GREEN_ON");
  EXPECT_EQ(Center().g, 255);
  Shader::DisableKeyword("GREEN_ON");
  EXPECT_EQ(Center().g, 0);
}

TEST_F(MaterialDraw, AnOwnMaterialInstanceLeavesTheSharedOneAlone) {
  material->SetFloat("_Value", 0.0f);
  SpriteRenderer* other = AddSprite(Solid(8, 8, Color::white()), {1.5f, 0, 0});
  other->SetSharedMaterial(material);
  // Asking for material() gives this renderer its own copy, so the write does not reach the first
  // sprite. At x = 1.5 the second sprite is centred on pixel 16 + 12 = 28.
  other->material()->SetFloat("_Value", 1.0f);
  auto img = Draw();
  EXPECT_EQ(At(img, 16, 16).r, 0);
  EXPECT_EQ(At(img, 28, 16).r, 255);
  EXPECT_EQ(material->GetFloat("_Value"), 0.0f);
  EXPECT_NE(other->sharedMaterial(), material);
}

TEST_F(MaterialDraw, ABrokenShaderLogsItsNameAndDrawsMagenta) {
  LogCapture log;
  auto broken = Shader::Register(
      "#pragma name Test/Broken\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
      "#ifdef FRAGMENT\nprecision mediump float;\nout vec4 o;\nvoid main() { o = undefinedThing; }\n#endif\n");
  // Registering succeeds although the fragment code cannot compile; the failure shows as a magenta
  // sprite and logged errors instead.
  ASSERT_TRUE(broken.ok());
  sprite->SetSharedMaterial(std::make_shared<Material>(*broken));
  EXPECT_EQ(Center(), Color32(255, 0, 255, 255));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Test/Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "undefinedThing"));
  log.Clear();
  Center();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // reported once, not every frame
}

TEST_F(MaterialDraw, UnknownShaderNameWarnsAndDrawsWithTheErrorShader) {
  LogCapture log;
  auto m = Material::Create("No/Such/Shader");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No/Such/Shader"));
  // An unknown name still gives a material with a shader, so callers can draw with it without a
  // null check.
  ASSERT_TRUE(m->shader());
  EXPECT_TRUE(m->shader()->isError());
  sprite->SetSharedMaterial(m);
  EXPECT_EQ(Center(), Color32(255, 0, 255, 255));
}

TEST_F(MaterialDraw, BlendModesCombineWithTheBackground) {
  camera->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
  auto unlit = std::make_shared<Material>(Shader::spriteUnlit());
  sprite->SetSharedMaterial(unlit);
  sprite->color = Color(1, 0, 0, 0.5f);
  // The source is red at alpha 0.5 over a grey of 0.5. Alpha gives red 0.5 + 0.25 = 0.75 (191) and
  // green 0.25 (64). Additive adds 1 * 0.5 to red, giving 255, and leaves green at 128. Multiply
  // keeps red at 128 and takes green to 0, with alpha playing no part. Opaque writes the source as
  // it is, so it alone changes the target's alpha, to 128.
  struct Case {
    BlendMode mode;
    Color32 expect;
  } cases[] = {{BlendMode::Alpha, {191, 64, 64, 255}},
               {BlendMode::Additive, {255, 128, 128, 255}},
               {BlendMode::Multiply, {128, 0, 0, 255}},
               {BlendMode::Opaque, {255, 0, 0, 128}}};
  for (const Case& c : cases) {
    unlit->SetBlendMode(c.mode);
    Color32 got = Center();
    EXPECT_NEAR(got.r, c.expect.r, 1) << static_cast<int>(c.mode);
    // Blue is not compared: source and background have the same blue as green, so it would only
    // repeat this check.
    EXPECT_NEAR(got.g, c.expect.g, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(got.a, c.expect.a, 1) << static_cast<int>(c.mode);
  }
}

TEST(MaterialValues, CopiesAreIndependentAndIdsMatchNames) {
  auto shader = Shader::spriteUnlit();
  ASSERT_TRUE(shader);
  Material a(shader);
  int id = Shader::PropertyToID("_Tint");
  EXPECT_EQ(Shader::PropertyToID("_Tint"), id);
  EXPECT_EQ(Shader::IdToName(id), "_Tint");
  a.SetColor(id, Color::red());
  a.SetInt("_Count", 3);
  a.EnableKeyword("POTATO_MODE");
  // The copy takes over the tint, the count and the keyword set so far; changing its tint
  // afterwards must not reach the first material.
  Material b(a);
  b.SetColor("_Tint", Color::blue());
  EXPECT_EQ(a.GetColor("_Tint"), Color::red());
  EXPECT_EQ(b.GetColor(id), Color::blue());
  EXPECT_EQ(b.GetInt("_Count"), 3);
  EXPECT_TRUE(b.IsKeywordEnabled("POTATO_MODE"));
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
  // Unset values read as the shader's defaults.
  EXPECT_EQ(a.color(), Color::white());
  // The property counts as present although it was never set on this material.
  EXPECT_TRUE(a.HasProperty("_Color"));
  EXPECT_FALSE(a.HasProperty("_Nothing"));
}

TEST(MaterialValues, ShaderSourcesWithoutANameAreRefused) {
  EXPECT_FALSE(Shader::Register("void main() {}").ok());
  EXPECT_TRUE(Shader::Find("Engine/SpriteLit"));
  EXPECT_TRUE(Shader::Find("Engine/SpriteUnlit"));
}

}  // namespace
}  // namespace engine
