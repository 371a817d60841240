/*
 * Checks textures first as plain pixel arrays, then together with the graphics device. The
 * Texture2DCpu tests cover size limits, row order, wrapping, copying and image encoding without a
 * render fixture. The TextureGpuTest ones build on RenderTest and cover uploads, readbacks, float
 * targets and the pool of temporary targets. Pixel row 0 is the bottom row throughout, while image
 * data starts with the top row, so several tests mark opposite corners to expose a missing flip.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/AsyncReadback.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

std::shared_ptr<Texture2D> Make(int w, int h, TextureFormat f = TextureFormat::RGBA32) {
  auto t = Texture2D::Create(w, h, f);
  EXPECT_TRUE(t.ok()) << t.error();
  return *t;
}

TEST(Texture2DCpu, AbsurdSizesAreRefused) {
  struct Case {
    int w, h;
  } cases[] = {{0, 4}, {4, -1}, {Texture2D::kMaxSide + 1, 1}, {16384, 16384}};
  for (const Case& c : cases) EXPECT_FALSE(Texture2D::Create(c.w, c.h).ok()) << c.w << " x " << c.h;
}

TEST(Texture2DCpu, PixelsAreBottomRowFirstAndRectanglesRoundTrip) {
  auto t = Make(4, 3);
  t->SetPixel(0, 0, Color::red());
  t->SetPixel(3, 2, Color::blue());
  std::vector<Color32> all = t->GetPixels32();
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all[0], Color32(255, 0, 0, 255));
  // Pixel (x, y) sits at y * width + x, so (3, 2) is 2 * 4 + 3 = 11, the last of 12.
  EXPECT_EQ(all[11], Color32(0, 0, 255, 255));

  std::vector<Color32> block(4, Color32(10, 20, 30, 40));
  // The block covers x 1..2 and y 1..2, so it leaves both marked corners alone, and (0, 1) just
  // left of it must stay clear.
  ASSERT_TRUE(t->SetPixels32({1, 1, 2, 2}, block).ok());
  EXPECT_EQ(t->GetPixels32({1, 1, 2, 2}), block);
  EXPECT_EQ(t->GetPixel(0, 1), Color::clear());

  // Image files store the top row first.
  std::vector<uint8_t> top = t->ToRgbaTopDown();
  // Row 2 from the top starts at byte 2 * 4 * 4 = 32, the red channel of (0, 0). Byte 3 * 4 + 2 =
  // 14 is the blue channel of the top row's fourth pixel.
  EXPECT_EQ(top[2 * 4 * 4 + 0], 255);  // the last row holds (0, 0)
  EXPECT_EQ(top[3 * 4 + 2], 255);      // the first row ends with (3, 2)
}

TEST(Texture2DCpu, BadWritesFailAndLeaveThePixels) {
  auto t = Make(2, 2);
  std::vector<Color> three(3, Color::white());
  EXPECT_FALSE(t->SetPixels(three).ok());
  // Four colours match the 2 x 2 rectangle, but from (1, 1) it reaches past the texture, so the
  // bounds make it fail rather than the count.
  EXPECT_FALSE(t->SetPixels({1, 1, 2, 2}, std::vector<Color>(4, Color::white())).ok());
  t->SetPixel(5, 5, Color::white());  // ignored, not a crash
  for (Color32 c : t->GetPixels32()) EXPECT_EQ(c, Color32(0, 0, 0, 0));
}

TEST(Texture2DCpu, OutOfRangeReadsFollowTheWrapMode) {
  auto t = Make(3, 1);
  // Each pixel stores its own x in red, so the value read back names the pixel that the wrap mode
  // picked.
  for (int x = 0; x < 3; ++x) t->SetPixel(x, 0, Color(x / 255.0f, 0, 0, 1));
  struct Case {
    TextureWrapMode mode;
    int x;
    int expect;
  } cases[] = {{TextureWrapMode::Clamp, -2, 0}, {TextureWrapMode::Clamp, 7, 2},  {TextureWrapMode::Repeat, 4, 1},
               {TextureWrapMode::Repeat, -1, 2}, {TextureWrapMode::Mirror, 3, 2}, {TextureWrapMode::Mirror, -1, 0}};
  // With width 3, Repeat turns 4 into 1 and -1 into 2. Mirror repeats the edge pixel before it
  // turns back, so 3 reads pixel 2 and -1 reads pixel 0.
  for (const Case& c : cases) {
    t->SetWrapMode(c.mode);
    EXPECT_EQ(Color32(t->GetPixel(c.x, 0)).r, c.expect) << "x " << c.x;
  }
}

TEST(Texture2DCpu, FloatTexturesKeepValuesAboveOne) {
  auto t = Make(2, 1, TextureFormat::RGBAFloat);
  t->SetPixel(1, 0, Color(4.5f, -1.0f, 0.25f, 1));
  EXPECT_EQ(t->GetPixel(1, 0), Color(4.5f, -1.0f, 0.25f, 1));
}

TEST(Texture2DCpu, CopyRegionTakesTheRectangle) {
  auto src = Make(4, 4);
  src->SetPixel(2, 3, Color::green());
  auto part = Texture2D::CopyRegion(*src, {2, 2, 2, 2});
  ASSERT_TRUE(part.ok()) << part.error();
  EXPECT_EQ((*part)->width(), 2);
  // Source pixel (2, 3) less the rectangle's corner (2, 2) lands at (0, 1).
  EXPECT_EQ((*part)->GetPixel(0, 1), Color::green());
  EXPECT_FALSE(Texture2D::CopyRegion(*src, {3, 3, 2, 2}).ok());
}

TEST(Texture2DCpu, RowsFromImageDataAreFlipped) {
  // 1 x 2 image, top pixel red, bottom pixel blue.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  auto t = Texture2D::FromRgbaTopDown(1, 2, rgba);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ((*t)->GetPixel(0, 0), Color::blue());
  EXPECT_EQ((*t)->GetPixel(0, 1), Color::red());
  // A 2 x 2 image needs 16 bytes and the data holds 8, so the size mismatch is an error.
  EXPECT_FALSE(Texture2D::FromRgbaTopDown(2, 2, rgba).ok());
}

TEST(Texture2DCpu, PngAndJpgBytesRoundTripBottomRowFirst) {
  auto t = Make(3, 2);
  t->SetPixel(0, 0, Color::red());
  t->SetPixel(2, 1, Color::blue());
  auto png = t->EncodeToPNG();
  ASSERT_TRUE(png.ok()) << png.error();
  auto back = Texture2D::Decode(*png);
  ASSERT_TRUE(back.ok()) << back.error();
  // PNG is lossless, so the pixels must match exactly; the JPG below gets tolerances instead.
  EXPECT_EQ((*back)->GetPixels32(), t->GetPixels32());

  auto solid = Make(16, 16);
  // The colours meet at y = 8, on the edge of JPG's 8 x 8 blocks, so the sample at (8, 2) lies
  // well inside green. With the rows flipped it would be white and fail the red check.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) solid->SetPixel(x, y, y < 8 ? Color::green() : Color::white());
  auto jpg = solid->EncodeToJPG();
  ASSERT_TRUE(jpg.ok()) << jpg.error();
  auto lossy = Texture2D::Decode(*jpg);
  ASSERT_TRUE(lossy.ok()) << lossy.error();
  EXPECT_GT((*lossy)->GetPixel(8, 2).g, 0.9f);
  EXPECT_LT((*lossy)->GetPixel(8, 2).r, 0.1f);
}

TEST(Texture2DCpu, BrokenImageBytesAreAnErrorAndChangeNothing) {
  auto t = Make(2, 2);
  t->SetPixel(1, 1, Color::red());
  // Begins like a PNG signature but breaks off, so the decoder has to look beyond the first four
  // bytes.
  std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(Texture2D::Decode(junk).ok());
  EXPECT_FALSE(Texture2D::Decode({}).ok());
  EXPECT_FALSE(t->LoadImage(junk).ok());
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixel(1, 1), Color::red());
}

class TextureGpuTest : public RenderTest {};

TEST_F(TextureGpuTest, ApplyUploadsOnceAndCanDropTheReadableCopy) {
  auto t = Make(2, 2);
  int before = GraphicsDevice::Get()->stats.textureUploads;
  // The second argument gives up the CPU copy once the pixels are uploaded; the texture name stays
  // valid.
  ASSERT_TRUE(t->Apply(false, true).ok());
  EXPECT_EQ(GraphicsDevice::Get()->stats.textureUploads, before + 1);
  EXPECT_NE(t->glName(), 0u);
  EXPECT_FALSE(t->isReadable());
  LogCapture log;
  // Reading without the CPU copy gives clear and logs an error, and a further Apply fails since it
  // has no pixels to upload.
  EXPECT_EQ(t->GetPixel(0, 0), Color::clear());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not readable"));
  EXPECT_FALSE(t->Apply().ok());
}

// Fills a render target with a known pattern: the left half red, the right half
// translucent green, so both colour and alpha are checked.
void FillPattern(RenderTexture& rt) {
  // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper returns
  // void; it ends the helper, not the calling test.
  ASSERT_TRUE(rt.BindAsTarget());
  // glClear obeys the scissor box, so a test left on from earlier would keep the red from filling
  // the whole target.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // For a width of 8 the box starts at x = 4 and is 4 wide, so the second clear leaves the left
  // half red.
  glScissor(rt.width() / 2, 0, rt.width() / 2, rt.height());
  glClearColor(0, 1, 0, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(TextureGpuTest, RenderTextureReadsBackTheSameSyncAndAsync) {
  for (bool forceSync : {false, true}) {
    RenderTexture rt(8, 4);
    FillPattern(rt);
    auto tex = Make(8, 4);
    ASSERT_TRUE(tex->ReadPixels(&rt, {0, 0, 8, 4}, 0, 0).ok());
    EXPECT_EQ(Color32(tex->GetPixel(0, 0)), Color32(255, 0, 0, 255));
    // Alpha 0.5 * 255 = 127.5 is expected as 128 in eight bits.
    EXPECT_EQ(Color32(tex->GetPixel(7, 3)), Color32(0, 255, 0, 128));

    AsyncReadback::SetForceSynchronous(forceSync);
    int calls = 0;
    auto req = AsyncReadback::Request(rt, [&](const AsyncReadbackRequest&) { ++calls; });
    req->WaitForCompletion();
    // The setting is global, so it is put back before the assertions below can leave the test
    // early.
    AsyncReadback::SetForceSynchronous(false);
    ASSERT_TRUE(req->done());
    ASSERT_FALSE(req->hasError()) << req->error();
    EXPECT_EQ(calls, 1);
    std::vector<Color> sync = tex->GetPixels();
    ASSERT_EQ(req->pixels().size(), sync.size());
    // Both paths must agree pixel by pixel once rounded to eight bits, which also checks that the
    // row order is the same.
    for (size_t i = 0; i < sync.size(); ++i) EXPECT_EQ(Color32(req->pixels()[i]), Color32(sync[i])) << i;
  }
  EXPECT_EQ(AsyncReadback::pendingCount(), 0u);
}

TEST_F(TextureGpuTest, AsyncReadbackCompletesThroughFrameUpdates) {
  RenderTexture rt(4, 4);
  FillPattern(rt);
  auto req = AsyncReadback::Request(rt, {2, 0, 2, 1});
  // The GPU may need several updates to finish. The loop is bounded so that a slow one cannot hang
  // the test, and the blocking wait below takes over after 100.
  for (int frame = 0; frame < 100 && !req->done(); ++frame) AsyncReadback::Update();
  if (!req->done()) req->WaitForCompletion();
  ASSERT_FALSE(req->hasError()) << req->error();
  ASSERT_EQ(req->pixels().size(), 2u);
  EXPECT_EQ(Color32(req->pixels()[0]), Color32(0, 255, 0, 128));
  // A rectangle past the 4 x 4 target still yields a request, one that already carries the error.
  EXPECT_TRUE(AsyncReadback::Request(rt, {3, 3, 4, 4})->hasError());
}

TEST_F(TextureGpuTest, FloatTargetsKeepHdrValues) {
  for (auto format : {RenderTextureFormat::ARGBHalf, RenderTextureFormat::RGB111110Float}) {
    // Float targets are optional on some drivers, so an unsupported format is passed over instead
    // of failing.
    if (!RenderTexture::SupportsFormat(format)) continue;
    RenderTexture rt(2, 2, 0, format);
    ASSERT_TRUE(rt.BindAsTarget());
    glClearColor(3.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto pixels = rt.ReadBack({0, 0, 2, 2});
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    // The packed format has few mantissa bits, hence the loose tolerances; it stores no alpha, so
    // alpha goes unchecked.
    EXPECT_NEAR((*pixels)[0].r, 3.0f, 0.05f);
    EXPECT_NEAR((*pixels)[0].g, 0.5f, 0.02f);
  }
}

TEST_F(TextureGpuTest, TemporaryTargetsAreReusedThenFreed) {
  // The pool is shared by the whole process; emptying it keeps leftovers of other tests out of the
  // final count.
  RenderTexture::ClearPool();
  auto a = RenderTexture::GetTemporary(16, 16);
  RenderTexture::ReleaseTemporary(a);
  auto b = RenderTexture::GetTemporary(16, 16);
  EXPECT_EQ(a, b);
  auto c = RenderTexture::GetTemporary(16, 16);
  // b is still in use, so a second request of the same size must get a target of its own.
  EXPECT_NE(b, c);
  RenderTexture::ReleaseTemporary(b);
  RenderTexture::ReleaseTemporary(c);
  // Released targets stay pooled for a while in case they are wanted again; five frame ends
  // without use are enough to free them.
  for (int i = 0; i < 5; ++i) RenderTexture::EndFramePool();
  EXPECT_EQ(RenderTexture::pooledCount(), 0u);
}

}  // namespace
}  // namespace engine
