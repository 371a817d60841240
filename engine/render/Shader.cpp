#include "engine/render/Shader.h"

#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/EmbeddedShaders.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr const char* kErrorName = "Engine/Error";
constexpr const char* kUnlitName = "Engine/SpriteUnlit";
constexpr const char* kLitName = "Engine/SpriteLit";
// Variant keys are bit sets over a shader's declared keywords.
constexpr size_t kMaxKeywords = 64;

// A name's id is its index in `names`, so entries are added at the end and never removed or
// reordered.
struct Ids {
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names;
};
Ids& PropertyIds() {
  // Never freed, so ids still work while other statics are being destroyed.
  static Ids* ids = new Ids;
  return *ids;
}

std::set<std::string>& GlobalKeywords() {
  static std::set<std::string> keywords;
  return keywords;
}

std::map<std::string, std::shared_ptr<Shader>>& Library();

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// An unknown word leaves `out` alone, so the shader keeps the mode it had.
bool ParseBlend(const std::string& word, BlendMode& out) {
  static const std::map<std::string, BlendMode> modes = {{"alpha", BlendMode::Alpha},
                                                         {"premultiplied", BlendMode::Premultiplied},
                                                         {"additive", BlendMode::Additive},
                                                         {"multiply", BlendMode::Multiply},
                                                         {"opaque", BlendMode::Opaque}};
  auto it = modes.find(word);
  if (it == modes.end()) return false;
  out = it->second;
  return true;
}

std::shared_ptr<Texture> NamedTexture(const std::string& word) {
  if (word == "black") return Texture2D::blackTexture();
  if (word == "clear") return Texture2D::clearTexture();
  return Texture2D::whiteTexture();
}

}  // namespace

Shader::~Shader() = default;

// The first name gets 0, the next 1; asking again for a known name returns its old id, because
// emplace does nothing then.
int Shader::PropertyToID(const std::string& name) {
  Ids& ids = PropertyIds();
  auto [it, fresh] = ids.byName.emplace(name, static_cast<int>(ids.names.size()));
  if (fresh) ids.names.push_back(name);
  return it->second;
}

// Refers into a growing vector, so a later new name can invalidate the reference; copy it to keep
// it.
const std::string& Shader::IdToName(int id) {
  static const std::string none;
  Ids& ids = PropertyIds();
  return id >= 0 && id < static_cast<int>(ids.names.size()) ? ids.names[id] : none;
}

bool Shader::ParsePragma(const std::string& line) {
  std::vector<std::string> w = Words(line);
  if (w.size() < 2 || w[0] != "#pragma") return false;
  if (w[1] == "name" && w.size() > 2) {
    name = line.substr(line.find(w[2]));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  } else if (w[1] == "keywords") {
    keywords_.insert(keywords_.end(), w.begin() + 2, w.end());
    // A keyword's position is its bit in the 64-bit variant key, so those past the 64th are
    // dropped without a message.
    if (keywords_.size() > kMaxKeywords) keywords_.resize(kMaxKeywords);
  } else if (w[1] == "slot_values") {
    for (size_t i = 2; i < w.size(); ++i) slotValues_.push_back({PropertyToID(w[i]), PropertyToID(w[i] + "Slots")});
  } else if (w[1] == "blend" && w.size() > 2) {
    if (!ParseBlend(w[2], blend_)) Log::Warning("shader '" + name + "': unknown blend mode '" + w[2] + "'");
  } else if (w[1] == "default" && w.size() > 3) {
    int id = PropertyToID(w[2]);
    // A lone word that does not start like a number names a texture. Anything else is read as up
    // to four floats, missing ones 0: `_Color 1 0.5` gives (1, 0.5, 0, 0).
    if (w.size() == 4 && !std::isdigit(static_cast<unsigned char>(w[3][0])) && w[3][0] != '-' && w[3][0] != '.') {
      defaults_.SetTexture(id, NamedTexture(w[3]));
    } else {
      float v[4] = {0, 0, 0, 0};
      for (size_t i = 3; i < w.size() && i < 7; ++i) v[i - 3] = std::strtof(w[i].c_str(), nullptr);
      defaults_.SetVector(id, {v[0], v[1], v[2], v[3]});
    }
  } else {
    return false;
  }
  return true;
}

Result<std::shared_ptr<Shader>> Shader::ParseSource(const std::string& source) {
  std::shared_ptr<Shader> s(new Shader());
  std::istringstream in(source);
  std::string body;
  for (std::string line; std::getline(in, line);) {
    // Pragma lines become blank lines so compiler messages keep the file's line numbers.
    body += s->ParsePragma(line) ? "\n" : line + "\n";
  }
  if (s->name.empty()) return Result<std::shared_ptr<Shader>>::Fail("shader source has no '#pragma name'");
  s->body_ = std::move(body);
  return s;
}

Result<std::shared_ptr<Shader>> Shader::Register(const std::string& source) {
  auto parsed = ParseSource(source);
  // Replaces an entry of the same name; holders of the old shader's pointer keep the old one.
  if (parsed) Library()[(*parsed)->name] = *parsed;
  return parsed;
}

void Shader::RegisterAll(const std::vector<EmbeddedShader>& sources) {
  for (const EmbeddedShader& e : sources)
    if (auto s = Register(e.source); !s) Log::Error(std::string("shader file ") + e.file + ": " + s.error());
}

namespace {
std::map<std::string, std::shared_ptr<Shader>>& Library() {
  static std::map<std::string, std::shared_ptr<Shader>> library = [] {
    std::map<std::string, std::shared_ptr<Shader>> lib;
    for (const EmbeddedShader& e : EmbeddedShaders()) {
      // Register would call Library again while this static is still being initialised, so sources
      // are parsed and stored directly.
      auto s = Shader::ParseSource(e.source);
      if (s) lib[(*s)->name] = *s;
      else Log::Error(std::string("engine shader ") + e.file + ": " + s.error());
    }
    return lib;
  }();
  return library;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& shaderName) {
  auto& lib = Library();
  auto it = lib.find(shaderName);
  if (it != lib.end()) return it->second;
  Log::Warning("Shader.Find: no shader named '" + shaderName + "'");
  return nullptr;
}

std::shared_ptr<Shader> Shader::errorShader() {
  static std::shared_ptr<Shader> s = [] {
    // Looked up once and kept: registering another shader under this name after the first call has
    // no effect here.
    auto found = Library().find(kErrorName);
    std::shared_ptr<Shader> e = found != Library().end() ? found->second : nullptr;
    if (e) e->isError_ = true;
    return e;
  }();
  return s;
}

std::shared_ptr<Shader> Shader::spriteUnlit() { return Find(kUnlitName); }
std::shared_ptr<Shader> Shader::spriteLit() { return Find(kLitName); }

uint64_t Shader::VariantKey(const std::set<std::string>& materialKeywords) const {
  uint64_t key = 0;
  // With keywords A, B, C, a material enabling A and a global C set bits 0 and 2, key 5. Keywords
  // the shader does not declare make no new variant.
  for (size_t i = 0; i < keywords_.size(); ++i)
    if (materialKeywords.count(keywords_[i]) || GlobalKeywords().count(keywords_[i])) key |= uint64_t{1} << i;
  return key;
}

ShaderProgram* Shader::Compile(uint64_t key) {
  std::string defines;
  for (size_t i = 0; i < keywords_.size(); ++i)
    if (key & (uint64_t{1} << i)) defines += "#define " + keywords_[i] + " 1\n";
  auto stage = [&](const char* which) {
    return "#version 300 es\n#define " + std::string(which) + " 1\n" + defines + "#line 1\n" + body_;
  };
  auto built = ShaderProgram::Build(stage("VERTEX"), stage("FRAGMENT"));
  if (!built) {
    Log::Error("Shader '" + name + "' failed to compile: " + built.error());
    // Remembered so that later draws go to the fallback without compiling and logging again.
    failed_.insert(key);
    return nullptr;
  }
  return (variants_[key] = std::move(*built)).get();
}

ShaderProgram* Shader::Program(const std::set<std::string>& materialKeywords) {
  if (!GraphicsDevice::Get()) return nullptr;
  uint64_t key = VariantKey(materialKeywords);
  auto it = variants_.find(key);
  if (it != variants_.end() && it->second->Use()) return it->second.get();
  if (it != variants_.end()) {
    variants_.clear();  // made under a context that is gone
    failed_.clear();
  }
  ShaderProgram* p = failed_.count(key) ? nullptr : Compile(key);
  if (p && p->Use()) return p;
  std::shared_ptr<Shader> fallback = errorShader();
  // The test against `this` stops endless recursion when the error shader itself fails; the result
  // is then null.
  return fallback && fallback.get() != this ? fallback->Program({}) : nullptr;
}

bool Shader::isSupported() {
  if (!GraphicsDevice::Get()) return false;
  // Key 0 leaves the global keywords out of account.
  if (variants_.count(0)) return true;
  return !failed_.count(0) && Compile(0) != nullptr;
}

PropertySheet& Shader::globals() {
  static PropertySheet sheet;
  return sheet;
}

void Shader::SetGlobalTexture(const std::string& n, std::shared_ptr<Texture> t) {
  globals().SetTexture(PropertyToID(n), std::move(t));
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> t) { globals().SetTexture(id, std::move(t)); }
void Shader::SetGlobalFloatArray(const std::string& n, std::vector<float> v) {
  globals().SetFloatArray(PropertyToID(n), std::move(v));
}
void Shader::SetGlobalVectorArray(const std::string& n, std::vector<Vec4> v) {
  globals().SetVectorArray(PropertyToID(n), std::move(v));
}
// Reading a name not seen before also gives it an id.
std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& n) { return globals().GetTexture(PropertyToID(n)); }

void Shader::EnableKeyword(const std::string& keyword) { GlobalKeywords().insert(keyword); }
// Changes the global set only; a keyword the material enables stays on, since VariantKey accepts
// either.
void Shader::DisableKeyword(const std::string& keyword) { GlobalKeywords().erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) { return GlobalKeywords().count(keyword) != 0; }

// Property ids, the library and compiled variants stay.
void Shader::ResetGlobals() {
  globals().Clear();
  GlobalKeywords().clear();
}

}  // namespace engine
