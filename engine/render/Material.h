#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/render/NamedProperties.h"

namespace engine {

class ShaderProgram;

// A shader with its values and keywords. A value the material does not set reads as
// the shader's default. Copies are independent materials with the same values.
class Material : public Object, public NamedProperties<Material> {
 public:
  // A null shader (an unknown name) gives the error shader.
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other) = default;
  static std::shared_ptr<Material> Create(const std::string& shaderName);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  bool HasProperty(const std::string& n) const { return HasProperty(Shader::PropertyToID(n)); }
  bool HasProperty(int id) const;
  Color color() const { return GetColor("_Color"); }
  void SetColorValue(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
  const std::set<std::string>& shaderKeywords() const { return keywords_; }

  BlendMode blendMode() const;
  void SetBlendMode(BlendMode mode) { blendOverride_ = mode; }
  void ResetBlendMode() { blendOverride_.reset(); }

  // Takes the other material's values and keywords, keeping this one's shader.
  void CopyPropertiesFromMaterial(const Material& other);

  PropertySheet& sheet() { return sheet_; }
  const PropertySheet& sheet() const { return sheet_; }
  const PropertySheet& SheetFor(int id) const;
  // Makes the program current with every value bound, the block's over the material's
  // over the globals over the shader's defaults. Null without a device.
  ShaderProgram* Prepare(const PropertySheet* block, const PropertySheet* drawValues, Texture* mainTexture = nullptr);
  // As Prepare, with the variant that `keyword` enables over this material's own.
  ShaderProgram* PrepareVariant(const std::string& keyword, const PropertySheet* block, const PropertySheet* drawValues,
                                Texture* mainTexture);

 private:
  ShaderProgram* Bind(ShaderProgram* program, const PropertySheet* block, const PropertySheet* drawValues,
                      Texture* mainTexture);

  std::shared_ptr<Shader> shader_;
  PropertySheet sheet_;
  std::set<std::string> keywords_;
  std::optional<BlendMode> blendOverride_;
};

}  // namespace engine
