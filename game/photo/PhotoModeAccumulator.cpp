/*
 * Sums a set number of rendered frames into one exposure texture. A caller constructs it, calls
 * Begin to clear the targets and fix the frame count, then hands Accumulate one frame at a time
 * until IsComplete holds. With one target each weighted frame is blended straight in; with two,
 * the sum is read from one and written to the other, and the result pointer follows the last one
 * written. Dispose frees the targets, after which Accumulate refuses frames.
 */
#include "game/photo/PhotoModeAccumulator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/platform/IDeviceInfo.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "game/photo/PhotoModePlatform.h"
#include "game/photo/core/PhotoModeMath.h"

namespace game {

namespace {
const int kWeight = engine::Shader::PropertyToID("_Weight");
const int kBackgroundTex = engine::Shader::PropertyToID("_BackgroundTex");
const int kSampleTint = engine::Shader::PropertyToID("_SampleTint");

const char* FormatName(engine::RenderTextureFormat f) {
  switch (f) {
    case engine::RenderTextureFormat::ARGBHalf: return "ARGBHalf";
    case engine::RenderTextureFormat::RGB111110Float: return "RGB111110Float";
    case engine::RenderTextureFormat::ARGB32: break;
  }
  return "ARGB32";
}
}  // namespace

bool PhotoModeAccumulator::RequiresDoubleBuffer() {
  // This renderer runs on GL ES, which blends into a target safely.
  return PhotoModePlatform::RequiresDoubleBuffer("OpenGLES3", engine::Platform::DeviceInfo().graphicsDeviceName());
}

engine::RenderTextureFormat PhotoModeAccumulator::ChooseFormat(bool highPrecision) {
  using F = engine::RenderTextureFormat;
  if (highPrecision && engine::RenderTexture::SupportsFormat(F::ARGBHalf)) return F::ARGBHalf;
  if (engine::RenderTexture::SupportsFormat(F::RGB111110Float)) return F::RGB111110Float;
  // Last resort, returned even when the device reports no support for it; CreateTarget then throws
  // if the allocation really fails.
  return F::ARGBHalf;
}

std::shared_ptr<engine::RenderTexture> PhotoModeAccumulator::CreateTarget(engine::Vec2Int size, engine::RenderTextureFormat format,
                                                                          const char* name) {
  // Neither side goes below 2 pixels, so a size of 640x1 becomes 640x2.
  int w = std::max(2, size.x), h = std::max(2, size.y);
  auto target = std::make_shared<engine::RenderTexture>(w, h, 0, format);
  target->name = name;
  target->SetFilterMode(engine::FilterMode::Point);
  target->SetWrapMode(engine::TextureWrapMode::Clamp);
  // Created right away, so that a lack of memory shows up here as an exception the caller can
  // answer with a smaller request.
  if (!target->Create()) {
    target->Release();
    throw std::runtime_error("[PhotoMode] Could not allocate accumulation target " + std::to_string(w) + "x" + std::to_string(h) +
                             " (" + FormatName(format) + ").");
  }
  return target;
}

PhotoModeAccumulator::PhotoModeAccumulator(std::shared_ptr<engine::Shader> accumulateShader, engine::Vec2Int size,
                                           bool highPrecision, bool doubleBuffer)
    : _doubleBuffer(doubleBuffer) {
  if (!accumulateShader) throw std::invalid_argument("accumulateShader");
  _material = std::make_shared<engine::Material>(std::move(accumulateShader));
  _material->name = "PhotoMode_Accumulate";
  engine::RenderTextureFormat format = ChooseFormat(highPrecision);
  // Either failure leaves nothing behind: the targets release with their last owner.
  _front = CreateTarget(size, format, "PhotoMode_Accum");
  // The two targets swap roles on each frame, so they must share size and format.
  if (_doubleBuffer) _back = CreateTarget(size, format, "PhotoMode_AccumBack");
  if (_doubleBuffer) {
    _material->EnableKeyword("DOUBLE_BUFFER");
    // The shader gets the sum so far as a texture, so its output has to replace the destination.
    // Blending would add in the older sum still held there.
    _material->SetBlendMode(engine::BlendMode::Opaque);
  }
}

PhotoModeAccumulator::~PhotoModeAccumulator() { Dispose(); }

engine::Vec2Int PhotoModeAccumulator::Size() const {
  return _front ? engine::Vec2Int{_front->width(), _front->height()} : engine::Vec2Int{};
}

float PhotoModeAccumulator::PreviewCounterweight() const { return PhotoModeMath::PreviewCounterweight(_accumulated, _totalFrames); }

void PhotoModeAccumulator::Begin(int totalFrames, float trailsAmount) {
  _result = _front;
  _totalFrames = std::max(1, totalFrames);
  _accumulated = 0;
  _writeToFront = true;
  _trailsAmount = std::clamp(trailsAmount, 0.0f, 1.0f);
  if (_front) _front->Clear(engine::Color::clear());
  // The first frame goes to the front target and reads the back one as its background, so
  // leftovers in either would end up in the new exposure.
  if (_back) _back->Clear(engine::Color::clear());
}

// Returns false, without counting the frame, when there is no frame, the exposure is complete or
// the targets are gone.
bool PhotoModeAccumulator::Accumulate(engine::Texture* frame) {
  if (!frame || IsComplete() || !_front) return false;
  _material->SetFloat(kWeight, PhotoModeMath::AccumulationSampleWeight(_totalFrames));
  // The count is still that of the frames before this one, so the first frame is tinted as index
  // 0.
  _material->SetColor(kSampleTint, PhotoModeMath::TemporalTrailTint(_accumulated, _totalFrames, _trailsAmount));
  if (!_doubleBuffer) {
    engine::RenderPipeline::Blit(*frame, _front.get(), _material.get());
    _result = _front;
  } else {
    // The sum so far is read from one target and written into the other.
    const auto& destination = _writeToFront ? _front : _back;
    const auto& background = _writeToFront ? _back : _front;
    _material->SetTexture(kBackgroundTex, background);
    engine::RenderPipeline::Blit(*frame, destination.get(), _material.get());
    _result = destination;
    // For three frames the writes go front, back, front, and the result ends on the front target.
    _writeToFront = !_writeToFront;
  }
  ++_accumulated;
  return true;
}

void PhotoModeAccumulator::Dispose() {
  for (auto* t : {&_front, &_back}) {
    // Released explicitly, whoever else still shares the pointer from Result.
    if (*t) (*t)->Release();
    t->reset();
  }
  _result.reset();
  _material.reset();
}

}  // namespace game
