/*
 * Chooses the shader variant, property values and blend state for a draw and applies them. Prepare
 * and PrepareVariant pick a program by keyword set and both finish in Bind, which gives the
 * program its value sheets in order of precedence and then sets the GL blend state. Reads go
 * through SheetFor, which falls back to the shader's defaults.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
// GL blend state outlives a draw, so each mode sets it in full rather than relying on what the
// last material left.
void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (mode) {
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    // Multiply tints what is there and leaves its coverage alone.
    case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
    // Alpha keeps the target's alpha meaningful: colour blends by source alpha, alpha
    // accumulates coverage.
    default: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
  }
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) { SetShader(std::move(shader)); }

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
  auto m = std::make_shared<Material>(Shader::Find(shaderName));
  // The constructor has already named the material after its shader. This puts the requested name
  // back, even when the error shader stands in.
  m->name = shaderName;
  return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = shader ? std::move(shader) : Shader::errorShader();
  // A name already given survives a change of shader.
  if (shader_) name = name.empty() ? shader_->name : name;
}

bool Material::HasProperty(int id) const { return sheet_.Has(id) || (shader_ && shader_->defaults().Has(id)); }

const PropertySheet& Material::SheetFor(int id) const {
  // An id set in neither place also reads from the defaults sheet, so that sheet decides the value
  // of a missing property.
  return sheet_.Has(id) || !shader_ ? sheet_ : shader_->defaults();
}

BlendMode Material::blendMode() const {
  if (blendOverride_) return *blendOverride_;
  return shader_ ? shader_->blendMode() : BlendMode::Alpha;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  sheet_ = other.sheet_;
  keywords_ = other.keywords_;
  // An unset override is copied too, which returns this material to its shader's blend mode.
  blendOverride_ = other.blendOverride_;
}

ShaderProgram* Material::Bind(ShaderProgram* program, const PropertySheet* block, const PropertySheet* drawValues,
                              Texture* mainTexture) {
  if (!program) return nullptr;
  // Highest precedence first. shader_ is used unchecked here, so callers must rule out null before
  // calling.
  program->Bind({drawValues, block, &sheet_, &Shader::globals(), &shader_->defaults()}, mainTexture);
  ApplyBlend(blendMode());
  return program;
}

ShaderProgram* Material::Prepare(const PropertySheet* block, const PropertySheet* drawValues, Texture* mainTexture) {
  if (!shader_) return nullptr;
  return Bind(shader_->Program(keywords_), block, drawValues, mainTexture);
}

ShaderProgram* Material::PrepareVariant(const std::string& keyword, const PropertySheet* block,
                                        const PropertySheet* drawValues, Texture* mainTexture) {
  if (!shader_) return nullptr;
  // Works on a copy so that the extra keyword lasts for this draw only and does not stay enabled
  // on the material.
  std::set<std::string> keywords = keywords_;
  keywords.insert(keyword);
  return Bind(shader_->Program(keywords), block, drawValues, mainTexture);
}

}  // namespace engine
