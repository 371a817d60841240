/*
 * Static helpers for text, versions, pointer, components, sprites and encodings, which keep
 * nothing between calls except isHoldingUI, a flag this code only reads. Version checks split text
 * into integers and compare them part by part. Component copies pass through one helper that
 * replays the enabled flag, and image decoders end in one function that sets the filter and
 * applies the texture. Compressed sound goes from bytes through gzip to Base64, and decoding
 * undoes those steps in reverse. Failures come back as a Result with a text, or as null or an
 * empty value, in many cases with a log line.
 */
#include "game/core/Utility.h"

#include "game/core/GameVersion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Paths.h"
#include "engine/io/Zlib.h"
#include "engine/input/Input.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "game/core/FileLimits.h"
#include "game/core/IBodyPart.h"
#include "game/core/ICloth.h"
#include "game/core/IHumanoid.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/WavUtility.h"
#include "game/core/ViewCamera.h"
#include "game/core/PlayerDrag.h"
#include "game/masking/Mask.h"

namespace game {

namespace {
// Text made only of blanks gives an empty string, because b runs up to e. The casts to unsigned
// char matter: isspace is undefined for negative char values, which bytes above 127 can be.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A whole decimal number with optional surrounding blanks and sign; anything else is 0.
int ParsePart(const std::string& part) {
  std::string t = Trim(part);
  if (t.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  if (i >= t.size()) return 0;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
    value = value * 10 + (t[i] - '0');
    // Checked after each digit, so value can never grow far enough to overflow a long long. The
    // sign is applied later, so -2147483648 is also read as 0.
    if (value > 2147483647LL) return 0;  // does not fit a 32-bit part
  }
  return static_cast<int>(negative ? -value : value);
}

// Empty pieces are kept so that later parts hold their position: "1..2" gives "1", "" and "2", and
// "1." gives "1" and "". An empty input still yields one empty piece, which is why ParseVersion
// handles that case itself.
std::vector<std::string> SplitKeepEmpty(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
}  // namespace

std::string Utility::LocalTimeText(const char* format, std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buf[64];
  // strftime returns 0 when the text does not fit the 64 bytes, and the buffer is then not usable.
  // Building the string from n gives an empty result in that case.
  size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

std::string Utility::GetGameVersion() { return kGameVersion; }

std::vector<int> Utility::ParseVersion(const std::string& version) {
  std::vector<int> parts;
  if (version.empty()) return parts;
  for (auto& p : SplitKeepEmpty(version, '.')) parts.push_back(ParsePart(p));
  return parts;
}

// Writes back what ParseVersion understood, not the original text: "1.x.3" becomes {1, 0, 3} and
// then "1.0.3".
std::string Utility::IntArrayToString(const std::vector<int>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

bool Utility::IsVersionGreaterOrEqual(const std::string& savedVersion, const std::string& targetVersion) {
  std::string saved = Trim(savedVersion), target = Trim(targetVersion);
  // Saved "2.5" against target "0.3.1" is read as "0.2.5" and is older, since 2 is below 3;
  // without the prefix its leading 2 would beat the 0. The test for a dot in second place keeps
  // "25.1" as it is.
  if (!saved.empty() && !target.empty() && target.rfind("0.", 0) == 0 && saved.rfind("0.", 0) != 0 &&
      saved.size() > 1 && saved[1] == '.' && (saved[0] == '2' || saved[0] == '3'))
    saved = "0." + saved;
  std::vector<int> a = ParseVersion(saved), b = ParseVersion(target);
  size_t n = std::max(a.size(), b.size());
  // The first differing part decides, compared as numbers, so "1.10" is newer than "1.9". The
  // shorter version is padded with zeros, which makes "1.2" and "1.2.0" equal and the answer true.
  for (size_t i = 0; i < n; ++i) {
    int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return true;
}

int Utility::GetColorIndex(const std::vector<engine::Color>& colors, engine::Color color) {
  const float kLimit = 9.9999994e-11f;  // (1e-5)^2 in single precision
  for (size_t i = 0; i < colors.size(); ++i) {
    engine::Color d = colors[i] - color;
    // Comparing squared distances saves the square root. The first entry within the limit wins,
    // even when a later one is closer.
    if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kLimit) return static_cast<int>(i);
  }
  return -1;
}

std::string Utility::CapitalizeFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  std::string out = text;
  // Changes one byte only. The cast is needed because toupper is undefined for negative char
  // values, such as the first byte of a multi-byte UTF-8 letter can be.
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string Utility::FormatFileSize(int64_t bytes) {
  // Negative sizes also leave here, so -5 becomes "-5 B".
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes);
  int unit = 0;
  // The limit of 4 keeps unit inside kUnits, so larger values stay in TB. For example, 1536 is
  // divided once and gives "1.50 KB". Rounding comes after the unit is chosen, so 1048575 gives
  // "1024.00 KB" and not "1.00 MB".
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %s", value, kUnits[unit]);
  return buf;
}

// Reads exactly two words, a number and a unit in either case: "1,5 kb" becomes 1.5 times 1024, or
// 1536. A comma is taken as the decimal point, never as a thousands separator, so "1,024 KB" is
// 1048 bytes after truncation.
engine::Result<int64_t> Utility::ParseFileSize(const std::string& formattedSize) {
  using R = engine::Result<int64_t>;
  std::string t = Trim(formattedSize);
  if (t.empty()) return R::Fail("Input string cannot be null or empty (Parameter 'formattedSize')");
  std::vector<std::string> pieces;
  std::istringstream in(t);
  for (std::string w; in >> w;) pieces.push_back(w);
  if (pieces.size() != 2) return R::Fail("Input string must be in the format '<value> <unit>'");
  std::string number = pieces[0];
  for (char& c : number)
    if (c == ',') c = '.';
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  // strtod stops at the first character it cannot use, so end must reach the end of the word;
  // "12x" fails here. Words such as "inf" and "nan" do pass, and the finite check further down
  // catches them.
  if (number.empty() || end != number.c_str() + number.size()) return R::Fail("Invalid number format");
  std::string unit = pieces[1];
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int power = -1;
  // The index in kUnits doubles as the power of 1024: "B" is 0 and "MB" is 2. The order of that
  // table therefore matters to both size functions.
  for (int i = 0; i < 5; ++i)
    if (unit == kUnits[i]) power = i;
  if (power < 0) return R::Fail("Unknown unit '" + unit + "'");
  double bytes = std::trunc(value * std::pow(1024.0, power));
  // A size that is not a finite number or does not fit 64 bits is refused rather than
  // cast into an undefined value.
  if (!std::isfinite(bytes) || bytes >= 9.2233720368547758e18 || bytes < -9.2233720368547758e18)
    return R::Fail("Invalid number format");
  return static_cast<int64_t>(bytes);
}

// A touch screen has no mouse: there the first real finger is the pointer, so what is
// dropped or placed "at the pointer" lands under the finger.
engine::Vec2 Utility::pointerScreen() {
  for (const engine::Touch& touch : engine::Input::touches())
    if (touch.type == engine::TouchType::Direct) return touch.position;
  return engine::Input::mousePosition();
}

engine::Vec3 Utility::mousePosition() {
  engine::Camera* camera = ViewCamera::mainCamera.get();
  if (!camera) camera = engine::Camera::main();
  if (!camera) return {};
  engine::Vec2 screen = pointerScreen();
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  world.z = 0.0f;
  return world;
}

bool Utility::IsPointerOverUIObject() {
  // The flag is tested first, so no raycast is made while the interface is held, and the answer
  // stays true even if the pointer has moved off it.
  return isHoldingUI || !engine::EventSystem::RaycastAll(pointerScreen()).empty();
}

float Utility::Impulse(std::span<const engine::ContactPoint2D> contacts) {
  float strongest = 0.0f;
  for (const auto& c : contacts)
    if (c.normalImpulse > strongest) strongest = c.normalImpulse;  // NaN never compares greater
  return strongest;
}

namespace {
// Behaviour's copy assignment moves the enabled flag without running OnEnable/OnDisable;
// this puts the copied flag through SetEnabled so the component's state stays true.
void CopyKeepingEnabledState(const engine::Component& src, engine::Component& dst) {
  auto* behaviour = dynamic_cast<engine::Behaviour*>(&dst);
  bool before = behaviour && behaviour->enabled();
  engine::ComponentRegistry::CopyFields(src, dst);
  if (!behaviour) return;
  bool after = behaviour->enabled();
  if (after == before) return;
  // CopyFields has already written the new flag, so calling SetEnabled with it straight away would
  // show no change. The flag is put back to its old value first, which makes the second call a
  // real step from before to after.
  behaviour->SetEnabled(before);
  behaviour->SetEnabled(after);
}
}  // namespace

bool Utility::CopySettings(engine::Component* component, const engine::Component* other) {
  // The types must match exactly, so a derived component is refused even where its base would fit.
  // Copying a component onto itself counts as success, but no fields are touched.
  if (!component || !other || typeid(*component) != typeid(*other) || component->type() != other->type())
    return false;
  if (component != other) CopyKeepingEnabledState(*other, *component);
  return true;
}

engine::Component* Utility::CopyComponent(const engine::Component* source, engine::GameObject* destination) {
  if (!source || !destination) return nullptr;
  const engine::ComponentType* type = source->type();
  if (!type || !type->add) {
    engine::Log::Error("CopyComponent: " + (type ? type->name : std::string("this component")) +
                       " cannot be added by name");
    return nullptr;
  }
  // The new component is first added with its own defaults and then overwritten with the source's
  // fields. If add gives null, that null is returned and nothing is copied.
  engine::Component* copy = type->add(*destination);
  if (copy) CopyKeepingEnabledState(*source, *copy);
  return copy;
}

void Utility::FlipObject(engine::Transform* transform) {
  if (!transform) return;
  // A body part turns its whole body round; alone it would tear from its joints.
  if (auto* part = transform->GetComponent<IBodyPart>()) {
    // A part without a humanoid falls through to the plain mirroring below.
    if (IHumanoid* body = part->Humanoid()) {
      body->ReverseBody();
      return;
    }
  }
  engine::Vec3 s = transform->localScale();
  transform->SetLocalScale({-s.x, s.y, 0.0f});
}

// A null transform gives -1 as well.
int Utility::GetObjectSide(const engine::Transform* transform) {
  return transform && transform->localScale().x > 0.0f ? 1 : -1;
}

// Counts the mirroring of the parents too: an object with x scale 1 under a parent with -1 gives
// -1 here, but 1 from GetObjectSide.
int Utility::GetObjectSideLossy(const engine::Transform* transform) {
  return transform && transform->lossyScale().x > 0.0f ? 1 : -1;
}

// Copies the template, strips what the copy must not inherit, and puts it on last, so Wear sees
// the finished object. The copy is returned even when Wear refuses it, so a non-null result does
// not prove that it is worn.
engine::GameObject* Utility::CreateCloth(engine::GameObject* clothTemplate, engine::Vec2 position,
                                         WearableBehaviour* wearable, bool wearChilds, bool removeDuplicates,
                                         bool clearModular) {
  if (!clothTemplate) return nullptr;
  engine::GameObject* copy =
      engine::Instantiate(clothTemplate, engine::Vec3{position.x, position.y, 0.0f}, engine::Quaternion::identity());
  if (!copy) return nullptr;
  auto* cloth = copy->GetComponent<ICloth>();
  // The template may be joined to its wearer, and the copy would carry that joint along.
  // DestroyImmediate removes it at once, before Wear runs later in this same call.
  if (cloth)
    if (auto* joint = copy->GetComponent<engine::FixedJoint2D>()) engine::Object::DestroyImmediate(joint);
  engine::Vec3 s = clothTemplate->transform()->localScale();
  copy->transform()->SetLocalScale({s.x, s.y, 0.0f});
  // Only the direct children of the copy are switched off; they stay in the hierarchy, and the
  // template's own children are untouched.
  if (removeDuplicates)
    for (engine::Transform* child : copy->transform()->children()) child->gameObject()->SetActive(false);
  if (clearModular)
    if (auto* pb = copy->GetComponent<PhysicalBehaviour>(); pb && pb->modularObject) {
      pb->modularObject.reset();
      pb->itemID = -1;
    }
  // A template that the player is dragging can carry a target joint, which is cloned with it. Only
  // the copy loses it, so the drag goes on with the original alone.
  if (PlayerDrag::Holds(clothTemplate))
    if (auto* joint = copy->GetComponent<engine::TargetJoint2D>()) engine::Object::DestroyImmediate(joint);
  if (cloth && wearable && !cloth->Wear(wearable, nullptr, wearChilds)) engine::Log::Error("failed to wear " + copy->name);
  return copy;
}

std::shared_ptr<engine::Sprite> Utility::CreateSpriteFromTexture(std::shared_ptr<engine::Texture2D> texture,
                                                                 int pixelsPerUnit, bool fullRect) {
  if (!texture) return nullptr;
  // The size must be read before the next line, where texture is moved from and must no longer be
  // used.
  engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, static_cast<float>(pixelsPerUnit));
}

// Makes a new sprite over the same texture, so no pixels are copied and edits to them show in
// both. Keeping the normalized pivot holds the anchor point while the size changes: 100 pixels
// span 2 units at 50 pixels per unit and 1 unit at 100.
std::shared_ptr<engine::Sprite> Utility::ChangeSpritePPU(const std::shared_ptr<engine::Sprite>& sprite,
                                                         int pixelsPerUnit, bool fullRect) {
  if (!sprite) return nullptr;
  return engine::Sprite::Create(sprite->texture(), sprite->textureRect(), sprite->normalizedPivot(),
                                static_cast<float>(pixelsPerUnit));
}

// Copies only the sprite's rectangle out of its texture, wraps it in a new sprite and gives that
// to the renderer. Each failure returns before the swap, so the renderer then still shows its old
// sprite.
std::shared_ptr<engine::Texture2D> Utility::CopyTextureWithSprite(engine::SpriteRenderer* renderer) {
  if (!renderer || !renderer->sprite || !renderer->sprite->texture()) return nullptr;
  const engine::Sprite& sprite = *renderer->sprite;
  const engine::Texture2D& source = *sprite.texture();
  if (!source.isReadable()) {
    engine::Log::Error("Texture " + source.name + " is not readable");
    return nullptr;
  }
  engine::Rect r = sprite.textureRect();
  engine::RectInt area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height)};
  auto copy = engine::Texture2D::CopyRegion(source, area);
  if (!copy) {
    engine::Log::Error("Texture " + source.name + " could not be copied: " + copy.error());
    return nullptr;
  }
  std::shared_ptr<engine::Texture2D> texture = *copy;
  texture->name = source.name;
  texture->SetFilterMode(engine::FilterMode::Point);
  texture->Apply();
  // The new texture holds nothing but the region, so its rectangle starts at 0, 0: an area of 20
  // by 10 taken at (32, 16) becomes (0, 0, 20, 10). The same pivot and pixels per unit keep the
  // drawn size and place.
  auto replacement = engine::Sprite::Create(texture, {0, 0, static_cast<float>(area.width), static_cast<float>(area.height)},
                                            sprite.normalizedPivot(), sprite.pixelsPerUnit());
  if (!replacement) return nullptr;
  // Must stay last, because the references sprite and source point into the sprite being replaced
  // and may not outlive it.
  Mask::ReplaceSprite(*renderer, std::move(replacement));
  return texture;
}

engine::PolygonCollider2D* Utility::CreatePolygonTrigger(engine::PolygonCollider2D* collider, float extentsSize) {
  if (!collider || !collider->gameObject()) return nullptr;
  // Each coordinate moves away from the local origin by its own sign, not along the outline's
  // normal. With extentsSize 0.1 the point (0.5, -0.25) becomes (0.6, -0.35), and a coordinate of
  // exactly 0 moves to the positive side. The shape should therefore surround the origin if it is
  // to grow on all sides.
  auto push = [extentsSize](float v) { return v >= 0.0f ? v + extentsSize : v - extentsSize; };
  auto* trigger = collider->gameObject()->AddComponent<engine::PolygonCollider2D>();
  trigger->SetIsTrigger(true);
  // Drops whatever paths the new collider starts with, so that it ends up with just the pushed
  // ones.
  trigger->SetPathCount(0);
  for (int i = 0; i < collider->pathCount(); ++i) {
    std::vector<engine::Vec2> path = collider->GetPath(i);
    for (engine::Vec2& p : path) p = {push(p.x), push(p.y)};
    // The count grows before SetPath so that index i exists when it is written.
    trigger->SetPathCount(i + 1);
    trigger->SetPath(i, path);
  }
  return trigger;
}

namespace {
// Distance from p to the segment a-b.
float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Both ends coincide, and the division below would be by zero.
  if (len2 == 0.0f) return engine::Vec2::Distance(p, a);
  // t is the place of the nearest point along the segment, clamped so that it never leaves the
  // ends. For a (0, 0), b (4, 0) and p (1, 3), t is 4 / 16 = 0.25, the nearest point is (1, 0) and
  // the distance is 3.
  float t = std::clamp(engine::Vec2::Dot(ab, p - a) / len2, 0.0f, 1.0f);
  return engine::Vec2::Distance(p, a + ab * t);
}

// A sprite scaled flat has no width or height to divide by; it gives 0 here instead of infinity or
// NaN.
float SafeRatio(float num, float den) { return den > 0.0f ? num / den : 0.0f; }
}  // namespace

engine::Vec2 Utility::GetPixelPosition(const engine::SpriteRenderer* renderer, const engine::Transform* transform,
                                       engine::Vec3 worldPoint) {
  if (!renderer || !renderer->sprite || !transform) return {};
  auto corners = renderer->sprite->vertices();
  auto world = [transform](engine::Vec2 v) {
    engine::Vec3 w = transform->TransformPoint({v.x, v.y, 0.0f});
    return engine::Vec2{w.x, w.y};
  };
  // The order of the vertices is relied on: the first is where u is 0 and v is 1, the second lies
  // across from it along u, and the third along v. Another order would turn or mirror the result.
  engine::Vec2 a = world(corners[0]), b = world(corners[1]), c = world(corners[2]);
  engine::Vec2 p{worldPoint.x, worldPoint.y};
  float u = SafeRatio(SegmentDistance(p, a, c), SegmentDistance(b, a, c));
  float v = 1.0f - SafeRatio(SegmentDistance(p, a, b), SegmentDistance(c, a, b));
  return {u, v};
}

}  // namespace game

// ---- Encodings ----

namespace game {

namespace {
// Contraption icons are small pictures; an icon stream that inflates past this is
// damaged or hostile.
constexpr size_t kMaxIconBytes = size_t{64} << 20;

using TextureResult = engine::Result<std::shared_ptr<engine::Texture2D>>;

// With pointFilter false the texture keeps the filter it was decoded with, as
// LoadCompressedTexture wants.
TextureResult DecodeImage(std::span<const uint8_t> bytes, bool pointFilter, engine::ImageLimits limits) {
  auto texture = engine::Texture2D::Decode(bytes, limits);
  if (!texture) return TextureResult::Fail("Image could not be loaded: " + texture.error());
  if (pointFilter) (*texture)->SetFilterMode(engine::FilterMode::Point);
  (*texture)->Apply();
  return texture;
}

bool StartsWith(std::span<const uint8_t> bytes, const char* prefix) {
  size_t n = std::strlen(prefix);
  // The length is tested first so that memcmp never reads past a short input.
  return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
}

std::shared_ptr<engine::AudioClip> LoadThroughTempFile(const std::vector<uint8_t>& bytes, const std::string& type) {
  // The name is fixed for each type, so two loads of the same type must not overlap.
  std::string path = (std::filesystem::path(engine::Paths::temporaryCachePath()) / ("temp." + type)).string();
  std::shared_ptr<engine::AudioClip> clip;
  if (engine::Status written = engine::Files::WriteBytes(path, bytes); !written) {
    engine::Log::Info("Failed to load audio (" + type + "): " + written.error());
  } else if (auto loaded = engine::AudioClip::LoadFileNow(path); !loaded) {
    engine::Log::Info("Failed to load audio (" + type + "): " + loaded.error());
  } else {
    clip = *loaded;
  }
  // Runs after each outcome, including a failed write that may have left part of a file behind.
  // The clip must be fully loaded by now, because its file is gone after this line.
  Utility::DeleteTempFile(path);
  return clip;
}
}  // namespace

bool Utility::HasAlpha(const engine::Texture2D& texture) {
  if (!texture.isReadable()) {
    engine::Log::Error("Texture " + texture.name + " is not readable");
    return true;  // the encoding that keeps alpha is the safe guess
  }
  for (const engine::Color32& p : texture.GetPixels32())
    if (p.a < 255) return true;
  return false;
}

engine::Result<std::string> Utility::TextureToBase64(const engine::Texture2D& texture, int jpgQuality) {
  // JPG has no alpha channel, so a single pixel below 255 is enough to choose PNG, and jpgQuality
  // then plays no part.
  auto bytes = HasAlpha(texture) ? texture.EncodeToPNG() : texture.EncodeToJPG(jpgQuality);
  if (!bytes) return engine::Result<std::string>::Fail(bytes.error());
  return engine::Base64::Encode(*bytes);
}

TextureResult Utility::TextureFromBase64(const std::string& base64, engine::ImageLimits limits) {
  auto bytes = engine::Base64::Decode(base64);
  if (!bytes) return TextureResult::Fail("Bad Base64: " + bytes.error());
  return DecodeImage(*bytes, true, limits);
}

TextureResult Utility::CreateTextureFromBytes(std::span<const uint8_t> bytes, int textureSize,
                                              engine::ImageLimits limits) {
  return DecodeImage(bytes, true, limits);
}

TextureResult Utility::LoadCompressedTexture(std::span<const uint8_t> bytes, engine::ImageLimits limits) {
  // Two limits work in turn: kMaxIconBytes, 64 MiB, bounds the inflated PNG data, and limits then
  // bounds the picture decoded from it.
  auto png = engine::Zlib::Decompress(bytes, kMaxIconBytes);
  if (!png) return TextureResult::Fail(png.error());
  return DecodeImage(*png, false, limits);
}

engine::Result<std::string> Utility::EncodeAudioToBase64(const engine::AudioClip* clip) {
  auto wav = WavUtility::FromAudioClip(clip);
  if (!wav) return engine::Result<std::string>::Fail(wav.error());
  return engine::Base64::Encode(*wav);
}

std::shared_ptr<engine::AudioClip> Utility::LoadAudioFromBase64(const std::string& base64) {
  if (base64.empty()) {
    engine::Log::Info("Base64 string is null or empty!");
    return nullptr;
  }
  auto bytes = engine::Base64::Decode(base64);
  if (!bytes) {
    engine::Log::Info("Error decoding Base64 audio: " + bytes.error());
    return nullptr;
  }
  // Base64 carries no file name, so the bytes themselves must tell the format. WAV is decoded
  // straight from memory, while OGG and MP3 need a path and take the detour through a temporary
  // file.
  std::string type = DetermineAudioType(*bytes);
  if (type == "wav") {
    auto clip = WavUtility::ToAudioClip(*bytes, "DecodedWAV");
    if (!clip) engine::Log::Info("Error decoding Base64 audio: " + clip.error());
    return clip ? *clip : nullptr;
  }
  if (type != "ogg" && type != "mp3") {
    engine::Log::Info("Unsupported audio type!");
    return nullptr;
  }
  return LoadThroughTempFile(*bytes, type);
}

std::string Utility::DetermineAudioType(std::span<const uint8_t> bytes) {
  // Four bytes are the longest signature tested below, and this check also makes reading bytes[0]
  // valid.
  if (bytes.size() < 4) return "unknown";
  // An MP3 without an ID3 tag begins with a frame header, whose first byte is 0xFF. Only that one
  // byte is looked at, so the answer is a guess at the format and the loader still has to accept
  // the data.
  if (StartsWith(bytes, "ID3") || bytes[0] == 0xFF) return "mp3";
  if (StartsWith(bytes, "OggS")) return "ogg";
  if (StartsWith(bytes, "RIFF")) return "wav";
  return "unknown";
}

void Utility::DeleteTempFile(const std::string& path) {
  if (!engine::Files::Exists(path)) return;
  if (engine::Status s = engine::Files::Delete(path); !s)
    engine::Log::Info("Failed to delete temporary file: " + path + ". Error: " + s.error());
}

// The file's bytes are compressed as they are, without decoding the sound, so the original format
// survives the round trip. EncodeAudioToBase64Compressed instead starts from a clip and stores WAV
// data.
engine::Result<std::string> Utility::EncodeFileToBase64Compressed(const std::string& filePath) {
  if (!engine::Files::IsFile(filePath)) return engine::Result<std::string>::Fail("Audio file not found: " + filePath);
  auto bytes = engine::Files::ReadBytes(filePath, FileLimits::kSoundBytes);
  if (!bytes) return engine::Result<std::string>::Fail(bytes.error());
  return engine::Base64::Encode(engine::Gzip::Compress(*bytes, 9));
}

engine::Result<std::string> Utility::EncodeAudioToBase64Compressed(const engine::AudioClip* clip) {
  auto wav = WavUtility::FromAudioClip(clip);
  if (!wav) return engine::Result<std::string>::Fail(wav.error());
  return engine::Base64::Encode(engine::Gzip::Compress(*wav));
}

// The text and the callback are taken by value because a coroutine keeps its parameters in its own
// frame; a reference could dangle if the routine ran after the caller's string was gone.
engine::Routine Utility::DecodeAndDecompressBase64(std::string base64,
                                                   std::function<void(std::vector<uint8_t>)> onDecompressed) {
  if (base64.empty()) {
    engine::Log::Error("Empty Base64");
    co_return;
  }
  auto compressed = engine::Base64::Decode(base64);
  if (!compressed) {
    engine::Log::Error("Bad Base64: " + compressed.error());
    co_return;
  }
  auto bytes = engine::Gzip::Decompress(*compressed);
  if (!bytes) {
    engine::Log::Error("GZip failed: " + bytes.error());
    co_return;
  }
  // The bytes are moved into the callback, which becomes their owner.
  if (onDecompressed) onDecompressed(std::move(*bytes));
}

void Utility::RenderCameraInto(engine::Camera* camera, engine::Texture2D& picture) {
  if (!camera || !engine::GraphicsDevice::Get()) return;
  auto target = std::make_shared<engine::RenderTexture>(picture.width(), picture.height(), 24);
  // The camera's own target, null included, is kept here and put back right after the single
  // render, so later frames go where they went before.
  std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
  camera->targetTexture = target;
  camera->Render();
  camera->targetTexture = previous;
  // The pixels are read from target by name, so the camera may already be restored, but this must
  // come before Release gives up the target's contents.
  picture.ReadPixels(target.get(), {0, 0, picture.width(), picture.height()}, 0, 0);
  target->Release();
}

}  // namespace game
