#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Result.h"
#include "engine/object/Object.h"
#include "engine/render/EmbeddedShaders.h"
#include "engine/render/PropertySheet.h"

namespace engine {

class ShaderProgram;
class Texture;

enum class BlendMode { Alpha, Premultiplied, Additive, Multiply, Opaque };

// A GLSL ES 3.0 program looked up by name. One source file holds both stages, split by
// `#ifdef VERTEX` / `#ifdef FRAGMENT`, and declares itself with pragmas:
//   #pragma name Engine/SpriteUnlit
//   #pragma keywords POTATO_MODE OTHER     (each set of enabled keywords is one variant)
//   #pragma blend alpha|premultiplied|additive|multiply|opaque
//   #pragma default _Color 1 1 1 1          (or: #pragma default _MaskTex black)
//   #pragma slot_values _Color _Scale       (see slotValues)
// Variants compile on first use; a variant that fails logs the shader's name and the
// compiler's message once, then draws with the magenta error shader.
class Shader : public Object {
 public:
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Adds (or replaces) a shader from source; fails when the source names no shader.
  static Result<std::shared_ptr<Shader>> Register(const std::string& source);
  // Registers embedded sources; a source that names no shader is logged with its file.
  static void RegisterAll(const std::vector<EmbeddedShader>& sources);
  static std::shared_ptr<Shader> errorShader();
  // Reads a source without adding it to the library.
  static Result<std::shared_ptr<Shader>> ParseSource(const std::string& source);
  static std::shared_ptr<Shader> spriteUnlit();
  static std::shared_ptr<Shader> spriteLit();

  const std::vector<std::string>& keywords() const { return keywords_; }
  // Values a draw of several sprites reads per sprite: in its variants of several texture
  // slots the shader reads value `id` from the vec4 array `arrayId` (its name + "Slots"),
  // indexed by the sprite's slot, so sprites whose blocks hold only these share a call.
  struct SlotValue {
    int id, arrayId;
  };
  const std::vector<SlotValue>& slotValues() const { return slotValues_; }
  BlendMode blendMode() const { return blend_; }
  const PropertySheet& defaults() const { return defaults_; }
  bool isError() const { return isError_; }
  // The program for the keywords the material enables plus the global ones; falls back
  // to the error shader. Null only without a graphics device.
  ShaderProgram* Program(const std::set<std::string>& materialKeywords);
  // True when the variant with no keywords compiles.
  bool isSupported();

  // Property names to small integers, stable for the life of the program.
  static int PropertyToID(const std::string& name);
  static const std::string& IdToName(int id);

  // Global values, read by every material that does not set its own.
  static PropertySheet& globals();
  static void SetGlobalFloat(const std::string& name, float v) { globals().SetFloat(PropertyToID(name), v); }
  static void SetGlobalInt(const std::string& name, int v) { globals().SetInt(PropertyToID(name), v); }
  static void SetGlobalVector(const std::string& name, Vec4 v) { globals().SetVector(PropertyToID(name), v); }
  static void SetGlobalColor(const std::string& name, Color c) { globals().SetColor(PropertyToID(name), c); }
  static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t);
  static void SetGlobalTexture(int id, std::shared_ptr<Texture> t);
  static void SetGlobalFloatArray(const std::string& name, std::vector<float> v);
  static void SetGlobalVectorArray(const std::string& name, std::vector<Vec4> v);
  static float GetGlobalFloat(const std::string& name) { return globals().GetFloat(PropertyToID(name)); }
  static Color GetGlobalColor(const std::string& name) { return globals().GetColor(PropertyToID(name)); }
  static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
  static void EnableKeyword(const std::string& keyword);
  static void DisableKeyword(const std::string& keyword);
  static bool IsKeywordEnabled(const std::string& keyword);
  // Clears global values and keywords (a fresh start for tests).
  static void ResetGlobals();

  ~Shader() override;

 private:
  Shader() = default;
  bool ParsePragma(const std::string& line);
  uint64_t VariantKey(const std::set<std::string>& materialKeywords) const;
  ShaderProgram* Compile(uint64_t key);

  std::string body_;
  std::vector<std::string> keywords_;
  std::vector<SlotValue> slotValues_;
  BlendMode blend_ = BlendMode::Alpha;
  PropertySheet defaults_;
  bool isError_ = false;
  std::map<uint64_t, std::unique_ptr<ShaderProgram>> variants_;
  std::set<uint64_t> failed_;
};

}  // namespace engine
