#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Result.h"
#include "engine/io/Image.h"
#include "engine/base/Vec3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"

namespace engine {
class Camera;
class AudioClip;
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
struct ContactPoint2D;
}  // namespace engine

namespace game {

class Mask;
class PhysicalBehaviour;
class WearableBehaviour;

// Small operations shared across the game: the pointer, contacts, copying components,
// facing, sprites and textures, versions, sizes in text, colour lookup, and the image
// and sound encodings of saved records.
class Utility {
 public:
  // Set by the selection manager while the primary button went down over the interface.
  static inline bool isHoldingUI = false;

  // The pointer in world space (z = 0), through the main camera; the origin without one.
  static engine::Vec3 mousePosition();
  // The pointer on the screen: the first real finger while one touches, else the mouse.
  static engine::Vec2 pointerScreen();
  static bool IsPointerOverUIObject();
  // The strongest normal impulse of a contact, 0 for none; NaN values are skipped.
  static float Impulse(std::span<const engine::ContactPoint2D> contacts);

  // Adds a component of the source's exact type to `destination` with the source's
  // settings; null when the type cannot be made by name.
  static engine::Component* CopyComponent(const engine::Component* source, engine::GameObject* destination);
  // Copies the settings of `other` into `component` when both are exactly the same
  // type; null (nothing copied) otherwise.
  template <typename T>
  static T* GetCopyOf(T* component, const engine::Component* other) {
    return CopySettings(component, other) ? component : nullptr;
  }
  template <typename T>
  static T* AddCopiedComponent(engine::GameObject* go, const T* toCopy);

  // Mirrors the x scale and sets z to 0; a body part of a humanoid turns its whole body
  // round instead.
  static void FlipObject(engine::Transform* transform);
  // 1 when the x scale is above 0, else -1 (0 counts as -1).
  static int GetObjectSide(const engine::Transform* transform);
  static int GetObjectSideLossy(const engine::Transform* transform);

  // A copy of a worn cloth for a child wearable of the wearer, at `position` unrotated,
  // with the template's x and y scale, put on `wearable` (when given); a refusal is logged.
  static engine::GameObject* CreateCloth(engine::GameObject* clothTemplate, engine::Vec2 position,
                                         WearableBehaviour* wearable, bool wearChilds, bool removeDuplicates,
                                         bool clearModular);
  // The running game's version, written into every saved record.
  static std::string GetGameVersion();
  // The local date and time in strftime's `format` (file names of logs and autosaves).
  static std::string LocalTimeText(const char* format, std::chrono::system_clock::time_point when);

  // Part-by-part comparison of dotted versions, the gate of every saved-file reader.
  // A saved "2.x"/"3.x" compared with a "0."-target is read as "0.2.x"/"0.3.x"; parts
  // that are missing or not numbers count as 0.
  static bool IsVersionGreaterOrEqual(const std::string& savedVersion, const std::string& targetVersion);
  static std::vector<int> ParseVersion(const std::string& version);
  static std::string IntArrayToString(const std::vector<int>& parts);

  // Index of the first colour within 1e-5 (RGBA distance) of `color`, else -1.
  static int GetColorIndex(const std::vector<engine::Color>& colors, engine::Color color);
  static std::string CapitalizeFirstLetter(const std::string& text);

  // "1023 B", "1.00 KB" ... "1024.00 TB".
  static std::string FormatFileSize(int64_t bytes);
  // The inverse of FormatFileSize; the error text says what was wrong with the input.
  static engine::Result<int64_t> ParseFileSize(const std::string& formattedSize);

  // A copy of the list, or none when it is empty, so that saved records leave empty lists
  // out.
  template <typename T>
  static std::optional<std::vector<T>> NullListIfEmpty(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list;
  }

  // Sprites are always drawn as full quads here, so `fullRect` changes nothing; it is
  // kept so that callers say what they mean.
  // Renders the camera once into a temporary target of the picture's size and reads it
  // into the picture; the camera's own target is kept. Nothing without a graphics device.
  static void RenderCameraInto(engine::Camera* camera, engine::Texture2D& picture);
  static std::shared_ptr<engine::Sprite> CreateSpriteFromTexture(std::shared_ptr<engine::Texture2D> texture,
                                                                 int pixelsPerUnit, bool fullRect);
  static std::shared_ptr<engine::Sprite> ChangeSpritePPU(const std::shared_ptr<engine::Sprite>& sprite,
                                                         int pixelsPerUnit, bool fullRect);
  // Gives the renderer a sprite over its own copy of the sprite's pixels, so edits to it
  // touch no other object; null (with an error) when the texture is not readable.
  static std::shared_ptr<engine::Texture2D> CopyTextureWithSprite(engine::SpriteRenderer* renderer);
  // A trigger with the collider's paths, every point pushed `extentsSize` outward per axis.
  static engine::PolygonCollider2D* CreatePolygonTrigger(engine::PolygonCollider2D* collider, float extentsSize);
  // The point's normalised (u, v) on the sprite drawn by `renderer` at `transform`.
  static engine::Vec2 GetPixelPosition(const engine::SpriteRenderer* renderer, const engine::Transform* transform,
                                       engine::Vec3 worldPoint);

  // ---- Decals: copies of a decal template stuck to a masked surface and clipped to it,
  // registered as debris so that clearing debris takes them away.

  // A copy of `decal` at `position`, drawn with the mask's material, parented to the
  // mask's object. `layer` 0 sorts it just above the mask's renderer; any other value is
  // its sorting order. Null (nothing placed) without a template or a mask.
  static engine::GameObject* SetDecal(const engine::GameObject* decal, Mask* mask, engine::Vec3 position, int layer,
                                      engine::Color newColor, bool changeColor);
  // SetDecal on the receiver's Mask; false (nothing placed) when it has none.
  static bool TrySetDecal(const engine::GameObject* decal, engine::GameObject* decalReceiver, engine::Vec3 position,
                          int layer, engine::Color newColor, bool changeColor);
  // The wearer's wound decal on every cloth it wears, each optionally torn there.
  static void SetDecalOnClothes(PhysicalBehaviour* wearablePb, engine::Vec2 position, engine::Color newColor,
                                bool changeColor, bool ripCloth);

  // ---- Encodings of pictures and sounds inside saved records (Base64 is RFC 4648 with
  // padding and without line breaks). Decoders answer bad input with an error text.

  // PNG when the texture has alpha, else JPG at `jpgQuality`.
  static engine::Result<std::string> TextureToBase64(const engine::Texture2D& texture, int jpgQuality);
  // Whether any pixel's 8-bit alpha is below 255.
  static bool HasAlpha(const engine::Texture2D& texture);
  // A new texture from Base64 PNG or JPG bytes, point filtered. Each decoder refuses a
  // picture past `limits` before it allocates it.
  static engine::Result<std::shared_ptr<engine::Texture2D>> TextureFromBase64(const std::string& base64,
                                                                              engine::ImageLimits limits = {});
  // A new texture from PNG or JPG bytes, point filtered. The decoded image gives the
  // size; `textureSize` is only what callers expect.
  static engine::Result<std::shared_ptr<engine::Texture2D>> CreateTextureFromBytes(std::span<const uint8_t> bytes,
                                                                                   int textureSize,
                                                                                   engine::ImageLimits limits = {});
  // A contraption icon: one zlib stream holding a PNG.
  static engine::Result<std::shared_ptr<engine::Texture2D>> LoadCompressedTexture(std::span<const uint8_t> bytes,
                                                                                  engine::ImageLimits limits = {});

  static engine::Result<std::string> EncodeAudioToBase64(const engine::AudioClip* clip);
  // A WAV, OGG or MP3 clip; none (with an information line in the log) on any failure.
  static std::shared_ptr<engine::AudioClip> LoadAudioFromBase64(const std::string& base64);
  // "mp3", "ogg", "wav" or "unknown" by the first bytes.
  static std::string DetermineAudioType(std::span<const uint8_t> bytes);
  static void DeleteTempFile(const std::string& path);

  static engine::Result<std::string> EncodeFileToBase64Compressed(const std::string& filePath);
  static engine::Result<std::string> EncodeAudioToBase64Compressed(const engine::AudioClip* clip);
  // Decodes Base64 and inflates the gzip stream inside, in the routine's first step;
  // failures are logged and the callback is not called.
  static engine::Routine DecodeAndDecompressBase64(std::string base64,
                                                   std::function<void(std::vector<uint8_t>)> onDecompressed);

 private:
  static bool CopySettings(engine::Component* component, const engine::Component* other);
};

template <typename T>
T* Utility::AddCopiedComponent(engine::GameObject* go, const T* toCopy) {
  if (!go) return nullptr;
  return GetCopyOf(go->template AddComponent<T>(), toCopy);
}

}  // namespace game
