/*
 * Compiles and links a pair of shader sources into a GL program, lists its active uniforms, and
 * then fills them for each draw from property sheets. Build does the one-time work and ends with
 * ReadUniforms, whose table drives Bind. Use has to come before Bind, because glUniform calls act
 * on whichever program is current. A program name means something only within the device
 * generation that created it, so Use and the destructor compare generations before they touch GL.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length and reports 0 when there is no log, so the buffer
  // holds at least one byte; the loop below strips the terminator and trailing newlines.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// On success the caller owns the shader object; on failure it is deleted here, after its log has
// been read.
Result<GLuint> Compile(GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  std::string log = InfoLog(s, false);
  glDeleteShader(s);
  return Result<GLuint>::Fail(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log);
}

void SetZero(int loc, GLenum type, int size) {
  // Room for 64 matrices of 16 floats, the widest type handled below. Capping the count at 64
  // keeps GL from reading past the end: a vec4 array of 8 reads 32 floats.
  static const std::vector<float> zeros(16 * 64, 0.0f);
  int n = std::min(size, 64);
  switch (type) {
    case GL_FLOAT: glUniform1fv(loc, n, zeros.data()); break;
    case GL_FLOAT_VEC2: glUniform2fv(loc, n, zeros.data()); break;
    case GL_FLOAT_VEC3: glUniform3fv(loc, n, zeros.data()); break;
    case GL_FLOAT_VEC4: glUniform4fv(loc, n, zeros.data()); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(loc, n, GL_FALSE, zeros.data()); break;
    case GL_INT: case GL_BOOL: glUniform1i(loc, 0); break;
    default: break;
  }
}

// The uniform's declared type picks the GL call; the value's own type only tells an array from a
// single value. Arrays are cut to the uniform's size, and an empty one sets nothing.
void SetValue(int loc, GLenum type, int size, const PropertyValue& v) {
  switch (type) {
    case GL_FLOAT:
      if (v.type == PropertyType::FloatArray) {
        int n = std::min<int>(size, static_cast<int>(v.floats.size()));
        if (n > 0) glUniform1fv(loc, n, v.floats.data());
      } else {
        glUniform1f(loc, v.vector.x);
      }
      break;
    case GL_FLOAT_VEC2: glUniform2f(loc, v.vector.x, v.vector.y); break;
    case GL_FLOAT_VEC3: glUniform3f(loc, v.vector.x, v.vector.y, v.vector.z); break;
    case GL_FLOAT_VEC4:
      if (v.type == PropertyType::VectorArray) {
        int n = std::min<int>(size, static_cast<int>(v.vectors.size()));
        // The count check also keeps `vectors[0]` from being evaluated on an empty array.
        if (n > 0) glUniform4fv(loc, n, &v.vectors[0].x);
      } else {
        glUniform4f(loc, v.vector.x, v.vector.y, v.vector.z, v.vector.w);
      }
      break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(loc, 1, GL_FALSE, v.matrix.m.data()); break;
    // Numbers are kept as floats, so the cast drops the fraction: 2.7 becomes 2.
    case GL_INT: case GL_BOOL: glUniform1i(loc, static_cast<int>(v.vector.x)); break;
    default: break;
  }
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  // After the device is recreated the same number may name another object, so a program from an
  // earlier generation is left alone.
  if (program_ && GraphicsDevice::Get() && generation_ == GraphicsDevice::generation()) glDeleteProgram(program_);
}

// Each failure path deletes the GL objects made so far, and the error says which step failed.
Result<std::unique_ptr<ShaderProgram>> ShaderProgram::Build(const std::string& vertexSource,
                                                            const std::string& fragmentSource) {
  using R = Result<std::unique_ptr<ShaderProgram>>;
  if (!GraphicsDevice::Get()) return R::Fail("no graphics device");
  Result<GLuint> vs = Compile(GL_VERTEX_SHADER, vertexSource);
  if (!vs) return R::Fail(vs.error());
  Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    glDeleteShader(*vs);
    return R::Fail(fs.error());
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, *vs);
  glAttachShader(p, *fs);
  // Attribute locations take effect at link time, so these calls must come before glLinkProgram.
  glBindAttribLocation(p, kAttribPosition, "a_Position");
  glBindAttribLocation(p, kAttribTexCoord, "a_TexCoord");
  glBindAttribLocation(p, kAttribColor, "a_Color");
  glBindAttribLocation(p, kAttribSlot, "a_Slot");
  glLinkProgram(p);
  // An attached shader is only marked for deletion and goes away with the program, so both can be
  // released whether or not the link worked.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(p, true);
    glDeleteProgram(p);
    return R::Fail("link: " + log);
  }
  std::unique_ptr<ShaderProgram> prog(new ShaderProgram());
  prog->program_ = p;
  prog->generation_ = GraphicsDevice::generation();
  prog->ReadUniforms();
  return prog;
}

void ShaderProgram::ReadUniforms() {
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  // The sampler units below are set with glUniform1i, which needs this program current. It stays
  // current afterwards.
  glUseProgram(program_);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
    std::string n = name;
    // GL reports an array as "name[0]". The id is made from the bare name, so sheets can use it,
    // while the location is looked up with the full one.
    if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
    Uniform u{glGetUniformLocation(program_, name), type, size, Shader::PropertyToID(n), -1};
    if (type == GL_SAMPLER_2D) {
      // Samplers take units 0, 1, 2 and so on in the order GL lists them. The assignment is made
      // once; Bind then only attaches textures to those units.
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
    }
    uniforms_.push_back(u);
  }
}

bool ShaderProgram::Use() {
  if (!GraphicsDevice::Get() || generation_ != GraphicsDevice::generation()) return false;
  glUseProgram(program_);
  return true;
}

// Searches active uniforms only, so one the linker removed as unused is not found.
bool ShaderProgram::HasUniform(int id) const {
  return std::any_of(uniforms_.begin(), uniforms_.end(), [id](const Uniform& u) { return u.id == id; });
}

void ShaderProgram::Bind(std::initializer_list<const PropertySheet*> sheets, Texture* mainTexture) {
  static const int mainTexId = Shader::PropertyToID("_MainTex");
  for (const Uniform& u : uniforms_) {
    // If the given texture fails to bind, the uniform falls through to the sheets like any other.
    if (mainTexture && u.id == mainTexId && mainTexture->Bind(u.unit)) continue;
    const PropertyValue* value = nullptr;
    for (const PropertySheet* s : sheets)
      if (s && (value = s->Find(u.id))) break;
    if (u.type == GL_SAMPLER_2D) {
      // The first sheet holding the id ends the search even if its texture is null; white is then
      // used, not a later sheet's texture.
      Texture* t = value && value->texture ? value->texture.get() : nullptr;
      if (!t || !t->Bind(u.unit)) Texture2D::whiteTexture()->Bind(u.unit);
    } else if (value) {
      SetValue(u.location, u.type, u.size, *value);
    } else {
      SetZero(u.location, u.type, u.size);
    }
  }
}

}  // namespace engine
