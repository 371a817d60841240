/*
 * Turns one use of the item into a printed photo. Use starts ShootRoutine, which renders the
 * hidden camera into rt, reads that into readTex, copies it into a larger white texture, flashes,
 * and gives the texture to a new photo object that PrintRoutine slides out. busy stays set for the
 * whole run, so a single shot at a time works with the shared render target and pixel buffers.
 * Awake makes rt and readTex and OnDestroy drops them; when one is missing, the sound and flash
 * still play but no photo appears.
 */
#include "game/items/devices/PhotoCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "game/core/ActionManager.h"
#include "game/items/devices/PhotoBehaviour.h"

namespace game {

namespace {
constexpr int kDepthBufferBits = 24;
constexpr float kFlashTime = 0.2f;
constexpr float kMinOrthoScale = 0.1f;
constexpr float kMinPhotoScale = 0.0001f;
constexpr int kPixelsPerUnit = 100;
// Without a print slot the photo appears beside the lens.
constexpr engine::Vec3 kNoSlotOffset{-0.2f, 0.15f, 0};

bool ApproximatelyOne(float value) {
  float tolerance = std::max(1e-6f * std::max(std::fabs(value), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(value - 1) < tolerance;
}

uint8_t Brighten(uint8_t channel, float factor) {
  float v = static_cast<float>(channel) * factor;
  return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}
}  // namespace

void PhotoCamera::Reflect(engine::ComponentType& t) { t.Op("Use", &PhotoCamera::Use); }

void PhotoCamera::Awake() {
  if (!origin) origin = transform();
  if (captureCamera) {
    // The camera stays disabled because Capture renders it by hand, once for each shot.
    captureCamera->SetEnabled(false);
    // The casts matter: 512 / 768 in integers would be 0 instead of about 0.67.
    captureCamera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
  }
  rt = std::make_shared<engine::RenderTexture>(width, height, kDepthBufferBits, engine::RenderTextureFormat::ARGB32);
  rt->SetFilterMode(engine::FilterMode::Bilinear);
  auto made = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, false);
  if (made) readTex = *made;
  else engine::Log::Error("PhotoCamera: no picture buffer: " + made.error());
  SetFlash(false);
}

void PhotoCamera::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void PhotoCamera::OnDestroy() {
  if (rt) rt->Release();
  rt.reset();
  readTex.reset();
}

void PhotoCamera::SetFlash(bool on) {
  if (indicatorObject) indicatorObject->SetActive(on);
  if (indicatorLight) indicatorLight->SetEnabled(on);
}

void PhotoCamera::Use() {
  // Both tests are needed: the cooldown counts from the start of the last shot, while busy covers
  // a print that takes longer than the cooldown.
  if (busy || engine::Time::time() - lastShotTime < cooldown) return;
  lastShotTime = engine::Time::time();
  StartCoroutine(ShootRoutine());
}

void PhotoCamera::AimCaptureCamera() {
  float sx = origin->localScale().x;
  // The sign of the x scale flips the sideways offset, so a mirrored item looks to its other side:
  // at scale -1 an offset of 1.7 becomes -1.7 along right.
  engine::Vec2 along = origin->right() * (sx >= 0 ? offset.x : -offset.x) + origin->up() * offset.y;
  engine::Vec3 at = origin->position();
  engine::Transform* lens = captureCamera->transform();
  lens->SetPositionAndRotation({at.x + along.x, at.y + along.y, cameraZ}, origin->rotation());
  // The view grows with the item: scale 2 and base size 2 give 4, while scale 0.01 is raised to
  // 0.1 and gives 0.2.
  captureCamera->orthographicSize = std::max(std::fabs(sx), kMinOrthoScale) * baseOrthoSize;
}

void PhotoCamera::Capture() {
  captureCamera->targetTexture = rt;
  captureCamera->Render();
  engine::Status read = readTex->ReadPixels(rt.get(), {0, 0, width, height}, 0, 0);
  if (!read) engine::Log::Warning("PhotoCamera: the picture could not be read: " + read.error());
  captureCamera->targetTexture.reset();
}

engine::Routine PhotoCamera::ShootRoutine() {
  busy = true;
  // Stays null when the camera or a buffer is missing or the texture can't be made, and then no
  // photo object is created below.
  std::shared_ptr<engine::Texture2D> picture;
  if (captureCamera && readTex && rt) {
    AimCaptureCamera();
    Capture();
    picture = BuildFinalTexture(*readTex);
  }
  if (audioSource && shotSound) audioSource->PlayOneShot(shotSound);
  if (particle) particle->Play();
  SetFlash(true);
  co_await engine::wait::Seconds(kFlashTime);
  SetFlash(false);
  engine::GameObject* photo = picture ? MakePhoto() : nullptr;
  auto* pb = photo ? photo->GetComponent<PhotoBehaviour>() : nullptr;
  if (pb) {
    pb->SetSprite(engine::Sprite::Create(picture, {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())},
                                         {0.5f, 0.5f}, kPixelsPerUnit));
    pb->GenerateCollision();
    // Waiting for the print here keeps busy set until the card has left the slot.
    co_await PrintRoutine(photo, pb);
  }
  busy = false;
}

engine::GameObject* PhotoCamera::MakePhoto() {
  if (!photoPrefab) return nullptr;
  engine::GameObject* photo = engine::Instantiate(photoPrefab.get(), origin->position(), origin->rotation());
  engine::Vec3 scale = useLossyScale ? origin->lossyScale() : origin->localScale();
  // The larger side sets both axes, so the card is not stretched: scale (-2, 1) with base 0.4
  // gives e = 0.8 and a card scale of (-0.8, 0.8). The lower bound keeps the scale factor above
  // zero before the base is applied.
  float e = std::max({std::fabs(scale.x), std::fabs(scale.y), kMinPhotoScale}) * basePhotoScale;
  photo->transform()->SetLocalScale({scale.x < 0 ? -e : e, e, 1});
  // A printed photo is a spawned object: clearing the world and undo reach it.
  ActionManager::AddObject(photo);
  return photo;
}

void PhotoCamera::ApplyBrightness() {
  if (ApproximatelyOne(brightness)) return;
  for (engine::Color32& p : srcPixels) {
    p.r = Brighten(p.r, brightness);
    p.g = Brighten(p.g, brightness);
    p.b = Brighten(p.b, brightness);
  }
}

std::shared_ptr<engine::Texture2D> PhotoCamera::BuildFinalTexture(const engine::Texture2D& src) {
  // ApplyBrightness changes srcPixels in place, so it must run after this copy and before the
  // pixels go into the frame.
  srcPixels = src.GetPixels32();
  ApplyBrightness();
  int w = width + 2 * border, h = height + 2 * border;
  if (dstW != w || dstH != h || dstPixels.size() != static_cast<size_t>(w) * h) {
    dstPixels.assign(static_cast<size_t>(w) * h, {});
    dstW = w;
    dstH = h;
  }
  // The buffer is reused between shots of the same size, so it is whitened each time to clear the
  // last picture.
  std::fill(dstPixels.begin(), dstPixels.end(), engine::Color32{255, 255, 255, 255});
  // A source smaller than the picture size leaves the rest of the frame white.
  int rows = std::min(height, src.height()), cols = std::min(width, src.width());
  // Shifts each pixel in by the border: with width 512 and border 30 the frame is 572 wide, and
  // source pixel (0, 0) lands at index 30 * 572 + 30 = 17190.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      dstPixels[static_cast<size_t>(border + r) * w + border + c] = srcPixels[static_cast<size_t>(r) * src.width() + c];
  auto made = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
  if (!made) {
    engine::Log::Error("PhotoCamera: no texture for the photo: " + made.error());
    return nullptr;
  }
  (*made)->SetPixels32(dstPixels);
  (*made)->Apply(false);
  return *made;
}

engine::Routine PhotoCamera::PrintRoutine(engine::Ref<engine::GameObject> photo, engine::Ref<PhotoBehaviour> pb) {
  if (!photo) co_return;
  engine::Transform* card = photo->transform();
  if (!printSlot) {
    card->SetPosition(origin->position() + kNoSlotOffset);
    co_return;
  }
  if (audioSource && printSound) audioSource->PlayOneShot(printSound);
  engine::Rigidbody2D* body = pb && pb->rb ? pb->rb.get() : photo->GetComponent<engine::Rigidbody2D>();
  engine::Collider2D* collider = pb && pb->collider ? static_cast<engine::Collider2D*>(pb->collider.get()) : nullptr;
  // The body is made kinematic and its collider switched off while the card slides, so that
  // physics does not move it off the slot's path.
  if (body) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (collider) collider->SetEnabled(false);
  engine::Ref<engine::Transform> parent = card->parent();
  card->SetParent(printSlot.get(), true);
  card->SetLocalRotation(engine::Quaternion::identity());
  card->SetLocalPosition({0, 0, 0});
  // At t = 0.5 with printTime 1 and printWay 0.4 the card is 0.2 along. A printTime of zero skips
  // the loop, and with it the division.
  for (float t = 0; t < printTime; t += engine::Time::deltaTime()) {
    card->SetLocalPosition(engine::Vec3{0, printWay, 0} * (t / printTime));
    co_await engine::wait::NextFrame();
    // The photo can be destroyed during the wait, for example by an undo, and card must not be
    // touched after that.
    if (!photo) co_return;
  }
  // The last step of the loop stops short of the full way, so the end position is set exactly.
  card->SetLocalPosition({0, printWay, 0});
  card->SetParent(parent.get(), true);
  // The body is looked up again because the raw pointer from before the waits may no longer be
  // valid.
  body = pb && pb->rb ? pb->rb.get() : photo->GetComponent<engine::Rigidbody2D>();
  if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  if (pb && pb->collider) pb->collider->SetEnabled(true);
}

}  // namespace game
