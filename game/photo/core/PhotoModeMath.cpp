/*
 * Supplies the arithmetic for the photo camera: exposure, zoom and pixel grid, accumulation
 * frames, jitter, photo size against a memory budget, device tier and lens distortion. The
 * functions keep no state, so a result depends only on the arguments, and most floor their
 * divisors so that zero input still gives a finite answer. The viewfinder mapping holds two
 * rectangles and a distortion; it goes from screen to output UV to source UV through
 * DistortOutputUv, and back through UndistortSourceUv. Both directions share AnglesFor and
 * DistortedRadius, so a change to the lens model must go through those two.
 */
#include "game/photo/core/PhotoModeMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
using engine::Vec2;
using engine::Vec2Int;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The distortion model's two angles for an intensity: the field angle θ and the
// matching plane scale σ.
struct LensAngles {
  float theta;
  float sigma;
};
// The floor of 1 keeps theta above zero, as it becomes a divisor, and the cap of 160 degrees holds
// the half angle at 80, short of the tangent's pole at 90. Intensity 0.5 gives 80 degrees: theta
// about 1.396 and sigma about 1.678. The sign is dropped here; DistortedRadius picks its branch
// from it.
LensAngles AnglesFor(float intensity) {
  float degrees = std::min(160.0f, std::max(std::fabs(intensity * 100.0f), 1.0f) * 1.6f);
  float theta = degrees * std::numbers::pi_v<float> / 180.0f;
  return {theta, 2.0f * std::tan(theta * 0.5f)};
}

// The source radius that an output radius shows.
float DistortedRadius(float radius, float intensity, LensAngles a) {
  // Radius 0.5 maps to itself in both branches, because sigma is twice the tangent of half of
  // theta. At intensity 0.5 an output radius of 0.25 reads the source at about 0.217; at -0.5 it
  // reads at about 0.285.
  if (intensity > 0) return std::tan(radius * a.theta) / a.sigma;
  return std::atan(radius * a.sigma) / a.theta;
}

constexpr Vec2 kCentre{0.5f, 0.5f};
}  // namespace

PhotoModeViewfinderMapping::PhotoModeViewfinderMapping(engine::Rect screenRect, engine::Rect uvRect, float lensDistortion,
                                                       Vec2 screenSize)
    : screenRect_(screenRect), uvRect_(uvRect), lensDistortion_(std::clamp(lensDistortion, -1.0f, 1.0f)) {
  // The comparisons are negated so that a NaN size also falls back to the whole screen.
  if (!(screenRect.width > 0.01f) || !(screenRect.height > 0.01f))
    screenRect_ = {0, 0, std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y)};
  // The absolute value lets a negative width or height through, which mirrors the image. What must
  // not remain is a size near zero, since SourceUvToScreen divides by it.
  if (!(std::fabs(uvRect.width) > 1e-5f) || !(std::fabs(uvRect.height) > 1e-5f)) uvRect_ = {0, 0, 1, 1};
}

bool PhotoModeViewfinderMapping::TryScreenToOutputUv(Vec2 p, Vec2& uv) const {
  uv = {};
  // Points exactly on the border count as inside. A miss returns false with uv already zeroed.
  if (p.x < screenRect_.xMin() || p.x > screenRect_.xMax() || p.y < screenRect_.yMin() || p.y > screenRect_.yMax())
    return false;
  float tx = screenRect_.width != 0 ? Clamp01((p.x - screenRect_.x) / screenRect_.width) : 0.0f;
  float ty = screenRect_.height != 0 ? Clamp01((p.y - screenRect_.y) / screenRect_.height) : 0.0f;
  uv = {uvRect_.x + tx * uvRect_.width, uvRect_.y + ty * uvRect_.height};
  return true;
}

bool PhotoModeViewfinderMapping::TryScreenToSourceUv(Vec2 p, Vec2& uv) const {
  if (!TryScreenToOutputUv(p, uv)) return false;
  uv = PhotoModeMath::DistortOutputUv(uv, lensDistortion_);
  return true;
}

// Reverses TryScreenToSourceUv, but without a bounds test: a source point outside the shown UV
// rectangle comes back as a position outside the screen rectangle.
Vec2 PhotoModeViewfinderMapping::SourceUvToScreen(Vec2 sourceUv) const {
  Vec2 uv = PhotoModeMath::UndistortSourceUv(sourceUv, lensDistortion_);
  return {screenRect_.x + (uv.x - uvRect_.x) / uvRect_.width * screenRect_.width,
          screenRect_.y + (uv.y - uvRect_.y) / uvRect_.height * screenRect_.height};
}

namespace PhotoModeMath {

float Nearest(float x) { return std::nearbyint(x); }

// Sec2 is -2 and gives 2 seconds; _1_125 is 125 and gives 0.008.
float Seconds(ShutterSpeed speed) {
  auto v = static_cast<int32_t>(speed);
  return v < 0 ? static_cast<float>(-v) : 1.0f / static_cast<float>(v);
}

float FNumber(Aperture aperture) { return static_cast<float>(static_cast<int32_t>(aperture)) * 0.1f; }

// Computes log2(N²/t), so a higher value means less light. f/5.6 at 1/60 s gives log2(31.36 * 60),
// about 10.88.
float ExposureValue(float fNumber, float shutterSeconds) {
  float f = std::max(fNumber, 0.001f);
  return std::log2(f * f / std::max(shutterSeconds, 1e-6f));
}

// In stops, zero at the reference settings and positive when the chosen ones admit more light:
// f/2.8 at 1/60 s gives about 10.88 - 8.88 = +2.
float PhysicalExposureCompensation(Aperture aperture, ShutterSpeed shutter) {
  return ExposureValue(ReferenceFNumber, ReferenceShutterSeconds) - ExposureValue(FNumber(aperture), Seconds(shutter));
}

// Falls linearly from 1 at f/1.4 to 0 at f/22; f/5.6 gives 16.4 / 20.6, about 0.8.
float DepthSimulationStrength(Aperture aperture) { return Clamp01((22.0f - FNumber(aperture)) / 20.6f); }

float OrthographicSizeFromZoom(float baseSize, float zoom) { return std::max(baseSize, 0.01f) / std::max(zoom, 1e-4f); }
float ZoomFromOrthographicSize(float baseSize, float size) { return std::max(baseSize, 0.01f) / std::max(size, 1e-4f); }

// The orthographic size is half the view's height, hence the doubling: size 5 on 1080 pixels gives
// 10 / 1080 units per pixel.
float UnitsPerPixel(float orthographicSize, int targetPixelHeight) {
  return std::max(orthographicSize, 1e-4f) * 2.0f / static_cast<float>(std::max(1, targetPixelHeight));
}

Vec2 SnapToPixelGrid(Vec2 position, float unitsPerPixel) {
  if (unitsPerPixel <= 1e-6f) return position;
  return {Nearest(position.x / unitsPerPixel) * unitsPerPixel, Nearest(position.y / unitsPerPixel) * unitsPerPixel};
}

// Picks the size at which one sprite pixel covers a whole number of target pixels. With height
// 1080, size 5 and 32 pixels per unit the ratio is 3.375, which rounds to 3 and gives 1080 / 192 =
// 5.625. Below a ratio of 1 no whole multiple fits, so the size is returned as it came.
float SnapOrthographicSizeToPixelGrid(float size, int targetPixelHeight, float spritePixelsPerUnit) {
  if (targetPixelHeight <= 0 || spritePixelsPerUnit <= 0.01f) return size;
  float height = static_cast<float>(targetPixelHeight);
  float ratio = height / (std::max(size, 1e-4f) * 2.0f) / spritePixelsPerUnit;
  if (ratio < 1.0f) return size;
  return height / (std::max(1.0f, Nearest(ratio)) * 2.0f * spritePixelsPerUnit);
}

// The camera moves against the drag, so the scene appears to follow the pointer. The pixel offset
// is turned by the roll because the screen axes of a rolled camera no longer match the world's.
Vec2 ScreenDragToCameraDelta(Vec2 screenDelta, float orthographicSize, float screenPixelHeight, float rollDegrees) {
  Vec2 d = screenDelta * (std::max(orthographicSize, 1e-4f) * 2.0f / std::max(1.0f, screenPixelHeight));
  if (std::fabs(rollDegrees) < 1e-5f) return -d;
  return -Rotate(d, rollDegrees);
}

Vec2 Rotate(Vec2 v, float degrees) {
  if (std::fabs(degrees) < 1e-5f) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The result lies in [-180, 180): 190 becomes -170, and 180 itself becomes -180.
float Normalize180(float angle) {
  float wrapped = std::fmod(angle + 180.0f, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360 in float, which would return the
  // excluded +180.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped - 180.0f;
}

// The remaining gap shrinks by exp(-dt / smoothTime), so two half steps land where one full step
// does and the motion doesn't depend on the frame rate. After one smoothTime about 63% of the gap
// is closed. The dt test comes first, so a frame without elapsed time never jumps to the target.
float ExpDamp(float current, float target, float smoothTime, float dt) {
  if (dt <= 0) return current;
  if (smoothTime <= 1e-5f) return target;
  return current + (target - current) * Clamp01(1.0f - std::exp(-dt / smoothTime));
}

// Either test is enough to release. A distance of zero or less turns off the first, a factor of 1
// or less the second. Dividing the larger size by the smaller treats zooming in and out alike:
// from 5, both 2.5 and 10 give 2.
bool HasDriftedOffSubject(Vec2 cameraPosition, Vec2 pickPosition, float releaseDistance, float orthographicSize,
                          float pickOrthographicSize, float releaseZoomFactor) {
  if (releaseDistance > 0 && Vec2::Distance(cameraPosition, pickPosition) > releaseDistance) return true;
  float a = std::max(orthographicSize, 1e-4f), b = std::max(pickOrthographicSize, 1e-4f);
  return releaseZoomFactor > 1.0f && std::max(a, b) / std::min(a, b) > releaseZoomFactor;
}

int ResolveAccumulationFrames(int requestedFrames, float maxCaptureSeconds, float simulatedFrameBudget) {
  int n = std::max(1, requestedFrames);
  if (maxCaptureSeconds <= 0) return n;
  // The added 0.001 keeps a quotient that float division leaves just under a whole number from
  // losing a frame.
  int cap = std::max(1, static_cast<int>(std::floor(maxCaptureSeconds / std::max(simulatedFrameBudget, 1e-4f) + 0.001f)));
  return std::min(n, cap);
}

// Spreads the frames over the shutter time: 32 frames in 1/60 s need a rate of 1920. Fewer than
// two frames return 0. Clamping before the cast keeps the value within int.
int CaptureFramerate(int frames, float shutterSeconds) {
  if (frames < 2) return 0;
  double rate = std::nearbyint(static_cast<double>(frames) / std::max(shutterSeconds, 1e-4f));
  return static_cast<int>(std::clamp(rate, 1.0, 10000.0));
}

// Brightens a partial sum whose samples were each weighted by AccumulationSampleWeight. After 8 of
// 32 samples the sum holds a quarter of the light, so the factor is 4; it reaches 1 at the last
// sample.
float PreviewCounterweight(int accumulated, int total) {
  if (accumulated <= 0 || total <= 0) return 1.0f;
  return static_cast<float>(total) / static_cast<float>(accumulated);
}

float AccumulationSampleWeight(int total) { return 1.0f / static_cast<float>(std::max(1, total)); }

// s runs from -1 on the first frame to 1 on the last, shifting early frames to blue and late ones
// to red. At full amount red goes from 0.25 to 1.75 and blue the other way. The shifts cancel over
// the whole exposure, so still parts keep their colour.
engine::Color TemporalTrailTint(int sampleIndex, int totalFrames, float trailsAmount) {
  float s = 0.0f;
  if (totalFrames >= 2)
    s = static_cast<float>(std::clamp(sampleIndex, 0, totalFrames - 1)) / static_cast<float>(totalFrames - 1) * 2.0f - 1.0f;
  float t = Clamp01(trailsAmount) * s * 0.75f;
  return {1.0f + t, 1.0f, 1.0f - t, 1.0f};
}

// Mirrors the index's digits behind the point: 6 is 110 in base 2, which gives 0.25 + 0.125 =
// 0.375. Results stay within 0 to 1.
float Halton(int index, int radix) {
  if (index <= 0 || radix < 2) return 0.0f;
  float f = 1.0f, r = 0.0f;
  while (index > 0) {
    f /= static_cast<float>(radix);
    r += f * static_cast<float>(index % radix);
    index /= radix;
  }
  return r;
}

Vec2 SampleJitter(int sampleIndex) {
  // The largest index wraps to a negative one, which Halton answers with 0.
  auto i = static_cast<int32_t>(static_cast<int64_t>(std::max(0, sampleIndex)) + 1);
  // Indices start at 1 because Halton answers 0 with 0, which would put the first sample in the
  // pixel's corner. Sample 0 gives (0, -0.167), in pixels from the centre.
  return {Halton(i, 2) - 0.5f, Halton(i, 3) - 0.5f};
}

engine::Matrix4x4 ApplyJitter(engine::Matrix4x4 projection, Vec2 jitter, int pixelWidth, int pixelHeight) {
  if (pixelWidth < 1 || pixelHeight < 1) return projection;
  // An orthographic projection has nothing in its depth column to scale a shift by: the
  // offset goes into the translation, where it moves every point by the same sub-pixel.
  projection.at(0, 3) += 2.0f * jitter.x / static_cast<float>(pixelWidth);
  // Clip space is 2 wide across the whole target, so 2 / size is one pixel.
  projection.at(1, 3) += 2.0f * jitter.y / static_cast<float>(pixelHeight);
  return projection;
}

Vec2Int ResolvePixelArtSize(int screenWidth, int screenHeight, int pixelScale, int maxDimension) {
  int w = std::max(2, screenWidth), h = std::max(2, screenHeight);
  int s = std::clamp(pixelScale, 1, 32);
  // One divisor for both sides keeps the aspect ratio. 3840x2160 at scale 4 with a limit of 640
  // steps up to 6 and gives 640x360. The divisor stops at 32 even if the limit isn't met by then.
  if (maxDimension > 0)
    while (s <= 31 && std::max(w, h) / s > maxDimension) ++s;
  return {std::max(2, w / s), std::max(2, h / s)};
}

Vec2Int ResolveCaptureSize(int screenWidth, int screenHeight, float scale, int maxDimension) {
  scale = std::clamp(scale, 0.25f, 4.0f);
  float w = scale * static_cast<float>(std::max(2, screenWidth)), h = scale * static_cast<float>(std::max(2, screenHeight));
  float larger = std::max(w, h);
  // Both sides shrink by the same factor: 1920x1080 at scale 2 with a limit of 2048 becomes
  // 2048x1152.
  if (maxDimension > 0 && larger > static_cast<float>(maxDimension)) {
    float k = static_cast<float>(maxDimension) / larger;
    w *= k;
    h *= k;
  }
  return {MakeEven(w), MakeEven(h)};
}

// An odd result goes up, never down: 4.6 rounds to 5 and returns 6.
int MakeEven(float v) {
  int r = std::max(2, static_cast<int>(Nearest(v)));
  return r % 2 != 0 ? r + 1 : r;
}

namespace {
int64_t BytesPerPixel(bool highPrecision, bool doubleBuffer) {
  return (highPrecision ? 8 : 4) * (doubleBuffer ? 2 : 1) + 8;
}
}  // namespace

int64_t EstimateCaptureBytes(Vec2Int size, bool highPrecision, bool doubleBuffer) {
  // The first factor is widened to 64 bits so that the product of large sides can't overflow int.
  return static_cast<int64_t>(std::max(2, size.x)) * std::max(2, size.y) * BytesPerPixel(highPrecision, doubleBuffer);
}

// Gives up precision first, then resolution. With 4000x3000, high precision, a double buffer and
// 128 MB, 24 bytes per pixel need 288 million bytes and 16 still need 192 million, so one halving
// to 2000x1500 settles at 48 million. Precision isn't restored afterwards, even where the smaller
// size would afford it.
PhotoModeCapturePlan ResolveCapturePlan(Vec2Int requested, bool highPrecision, bool doubleBuffer, int memoryBudgetMb,
                                        int minimumLongestSide) {
  int64_t w = std::max(2, requested.x), h = std::max(2, requested.y);
  int64_t budget = static_cast<int64_t>(std::max(8, memoryBudgetMb)) * 1048576;
  bool reduced = false;
  bool precision = highPrecision;
  if (precision && w * h * BytesPerPixel(true, doubleBuffer) > budget) {
    precision = false;
    reduced = true;
  }
  int64_t b = BytesPerPixel(precision, doubleBuffer);
  auto halve = [&] {
    // Sides stop at 2. The budget is at least 8 MB, which a 2x2 image fits, so the loops end.
    w = std::max<int64_t>(2, w / 2);
    h = std::max<int64_t>(2, h / 2);
    reduced = true;
  };
  while (std::max(w, h) > minimumLongestSide && w * h * b > budget) halve();
  // Below the minimum longest side only when the budget still demands it.
  while (std::max(w, h) >= 3 && w * h * b > budget) halve();
  return {{static_cast<int>(w), static_cast<int>(h)}, precision, w * h * b, reduced};
}

int ResolveExportUpscale(Vec2Int size, int targetLongestSide, int maxUpscale) {
  int longest = std::max(2, std::max(size.x, size.y));
  if (longest >= targetLongestSide) return 1;
  // Integer division keeps the enlarged photo within the target: 640 towards 1920 gives 3, while
  // 1000 gives 1.
  return std::min(targetLongestSide / longest, std::max(1, maxUpscale));
}

PhotoModeQualityTier ResolveDeviceTier(int systemMemoryMb, int graphicsMemoryMb, int processorCount, bool mobile) {
  // A reading of zero or less counts as unknown. With both memory sizes unknown this assumes 2048
  // and 1024, which ends at Low.
  int system = systemMemoryMb <= 0 ? 2048 : systemMemoryMb;
  int graphics = graphicsMemoryMb <= 0 ? system / 2 : graphicsMemoryMb;
  if (system < 2048 || graphics < 512) return PhotoModeQualityTier::Potato;
  if (system < 3072 || std::max(1, processorCount) < 5) return PhotoModeQualityTier::Low;
  // Mobile devices stop at High, whatever their memory.
  if (mobile) {
    if (system >= 8192 && graphics >= 2048) return PhotoModeQualityTier::High;
    return system >= 6144 ? PhotoModeQualityTier::Medium : PhotoModeQualityTier::Low;
  }
  if (system >= 16384 && graphics >= 4096) return PhotoModeQualityTier::Ultra;
  if (system < 8192) return PhotoModeQualityTier::Medium;
  return graphics >= 2048 ? PhotoModeQualityTier::High : PhotoModeQualityTier::Medium;
}

Vec2 DistortOutputUv(Vec2 uv, float intensity) {
  if (std::fabs(intensity) < 1e-5f) return uv;
  LensAngles a = AnglesFor(intensity);
  Vec2 c = uv - kCentre;
  float r = c.magnitude();
  // At the centre there is no direction to scale along, and the next step would divide by r.
  if (r < 1e-6f) return uv;
  float f = DistortedRadius(r, intensity, a) / r;
  return uv + c * (f - 1.0f);
}

// Finds by bisection the output radius whose DistortedRadius equals r, which works because that
// function grows with the radius. The direction from the centre stays the same.
Vec2 UndistortSourceUv(Vec2 sourceUv, float intensity) {
  if (std::fabs(intensity) < 1e-5f) return sourceUv;
  Vec2 c = sourceUv - kCentre;
  float r = c.magnitude();
  if (r < 1e-6f) return sourceUv;
  LensAngles a = AnglesFor(intensity);
  float hi = std::max(1.0f, 2.0f * r);
  // A positive distortion runs into the tangent's pole; stay short of it.
  if (intensity > 0) hi = std::min(hi, 1.5676548f / a.theta);
  // A negative distortion flattens with distance, so the first bound can fall short. At -0.5 and r
  // = 0.9 the bound 1.8 reaches only about 0.896; one enlargement to 2.7 reaches about 0.969 and
  // encloses the answer.
  for (int i = 0; i < 6 && DistortedRadius(hi, intensity, a) < r; ++i) hi *= 1.5f;
  float lo = 0.0f;
  // Each pass halves the interval; 24 passes shrink it about 16 million times, near the limit of
  // float.
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) * 0.5f;
    if (DistortedRadius(mid, intensity, a) < r) lo = mid;
    else hi = mid;
  }
  return kCentre + c / r * ((lo + hi) * 0.5f);
}

bool ShouldStylizeCanvasOutput(PhotoModeState state) {
  return state == PhotoModeState::Framing || state == PhotoModeState::Review;
}

}  // namespace PhotoModeMath
}  // namespace game
