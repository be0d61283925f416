// CPictureExTest.cpp - GIF frames, still pictures and the animation thread.
#include "shell/windows/CPictureEx.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <chrono>
#include <memory>
#include <thread>

#include "results/pictures/CDIB.h"
#include "shell/ShellLimits.h"
#include "shell/pictures/GifBlocks.h"
#include "shell/tests/GifTestSupport.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

TEST(GifBlocksTest, FrameWaitTimes) {
  const struct {
    int delay;
    int milliseconds;
  } cases[] = {{0, 100}, {4, 100}, {5, 50}, {12, 120}, {-1, -1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.delay);
    EXPECT_EQ(GifFrameWaitMilliseconds(row.delay), row.milliseconds);
  }
}

TEST(GifBlocksTest, CommentBetweenControlAndImageStaysInTheFrame) {
  GifBytes bytes = GifHeader(8, 6);
  AppendGifComment(bytes, "made by hand");
  AppendGifControl(bytes, 7, 2);
  AppendGifComment(bytes, "between");
  AppendGifImage(bytes, 1, 2, 3, 2, 2);
  AppendGifTrailer(bytes);
  CGifScreen screen;
  ASSERT_TRUE(ReadGifScreen(bytes.data(), bytes.size(), screen));
  EXPECT_EQ(screen.headerSize, 25u);
  EXPECT_EQ(CountGifFrames(bytes.data(), bytes.size(), screen), 1);

  size_t offset = screen.headerSize;
  CGifFrameBytes frame;
  ASSERT_TRUE(ExtractGifFrame(bytes.data(), bytes.size(), screen, offset, frame));
  EXPECT_EQ(frame.delay, 7);
  EXPECT_EQ(frame.disposal, 2);
  EXPECT_EQ(frame.left, 1);
  EXPECT_EQ(frame.top, 2);
  EXPECT_EQ(frame.width, 3);
  EXPECT_EQ(frame.height, 2);
  // The frame runs from the control extension through the image; only the trailer follows.
  EXPECT_EQ(offset, bytes.size() - 1);
  EXPECT_EQ(frame.gif.size(), 25 + (bytes.size() - 1 - 41) + 1);
  EXPECT_EQ(frame.gif.back(), 0x3B);
  CDIB decoded;
  ASSERT_TRUE(decoded.LoadFromMemory(frame.gif.data(), frame.gif.size(), false, 100));
  // The frame's own image, drawn later at its position on the screen.
  EXPECT_EQ(decoded.GetWidth(), 3);
  EXPECT_EQ(decoded.GetHeight(), 2);
  EXPECT_EQ(decoded.GetPixelColor(0, 0), kRed);
  EXPECT_FALSE(ExtractGifFrame(bytes.data(), bytes.size(), screen, offset, frame));
}

TEST(CPictureExTest, OneFrameGifIsAStillOfTheScreenSize) {
  GifBytes bytes = GifHeader(6, 5);
  AppendGifControl(bytes, 10, 0);
  AppendGifImage(bytes, 1, 1, 2, 2, 2);
  AppendGifTrailer(bytes);
  CPictureEx picture;
  ASSERT_TRUE(picture.Create(0, 0));
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_FALSE(picture.IsAnimated());
  EXPECT_EQ(picture.GetPictureWidth(), 6);
  EXPECT_EQ(picture.GetPictureHeight(), 5);
  EXPECT_EQ(picture.GetClientWidth(), 6);
  ASSERT_TRUE(picture.Show());
  EXPECT_TRUE(picture.TakeInvalidation());
  CRgbRaster window(6, 5);
  picture.Paint(window);
  EXPECT_EQ(window.GetPixel(1, 1), kRed);
  EXPECT_EQ(window.GetPixel(2, 2), kRed);
  EXPECT_NE(window.GetPixel(3, 3), kRed);
  EXPECT_NE(window.GetPixel(5, 4), kRed);
}

// Polls the condition for at most five seconds.
template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(CPictureExTest, AnimationLoopsUntilStopped) {
  const GifBytes bytes = ThreeFrameGif(0, 5, 1);
  CPictureEx picture;
  ASSERT_TRUE(picture.Create(0, 0));
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size()));
  ASSERT_TRUE(picture.IsAnimated());
  ASSERT_EQ(picture.GetFrames().size(), 3u);
  EXPECT_EQ(picture.GetFrames()[1].delay, 5);
  EXPECT_FALSE(picture.Show());
  EXPECT_TRUE(WaitUntil([&] { return picture.GetCurrentFrame() == 2; }));
  EXPECT_TRUE(WaitUntil([&] { return picture.GetCurrentFrame() == 0; }));
  EXPECT_TRUE(picture.TakeInvalidation());
  picture.StopAnimation();
  // Stopped, nothing advances any more.
  const size_t stoppedAt = picture.GetCurrentFrame();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(picture.GetCurrentFrame(), stoppedAt);
}

TEST(CPictureExTest, FrameWithoutControlIsHeldUntilStopped) {
  GifBytes bytes = GifHeader(2, 2);
  AppendGifImage(bytes, 0, 0, 2, 2, 1);
  AppendGifImage(bytes, 0, 0, 2, 2, 2);
  AppendGifTrailer(bytes);
  CPictureEx picture;
  ASSERT_TRUE(picture.Create(0, 0));
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(picture.GetFrames()[0].delay, -1);
  EXPECT_FALSE(picture.Show());
  ASSERT_TRUE(WaitUntil([&] { return picture.TakeInvalidation(); }));
  // Longer than any timed frame would stay.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(picture.GetCurrentFrame(), 0u);
  CRgbRaster window(2, 2);
  picture.Paint(window);
  EXPECT_EQ(window.GetPixel(1, 1), kWhite);
  const auto before = std::chrono::steady_clock::now();
  picture.StopAnimation();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

TEST(CPictureExTest, EveryTruncationLoadsSafely) {
  const int delays[] = {0, 5, 20};
  const GifBytes bytes = ThreeFrameGif(delays[0], delays[1], delays[2]);
  int partialAnimations = 0;
  for (size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    CPictureEx picture;
    if (!picture.LoadFromMemory(bytes.data(), length)) continue;
    EXPECT_EQ(picture.GetPictureWidth(), 4);
    const auto& frames = picture.GetFrames();
    ASSERT_LE(frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].delay, delays[i]);
      EXPECT_EQ(frames[i].picture->GetWidth(), 4);
    }
    if (frames.size() == 2) ++partialAnimations;
  }
  // A cut after the second frame still plays those two.
  EXPECT_GT(partialAnimations, 0);
}

TEST(CPictureExTest, FramesOutsideTheScreenAreLeftOut) {
  GifBytes bytes = GifHeader(4, 4);
  AppendGifControl(bytes, 0, 0);
  AppendGifImage(bytes, 0, 0, 4, 4, 1);
  AppendGifControl(bytes, 0, 0);
  AppendGifImage(bytes, 2, 0, 3, 4, 2);
  AppendGifControl(bytes, 7, 0);
  AppendGifImage(bytes, 0, 0, 4, 4, 3);
  AppendGifTrailer(bytes);
  CPictureEx picture;
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size()));
  ASSERT_EQ(picture.GetFrames().size(), 2u);
  EXPECT_EQ(picture.GetFrames()[1].delay, 7);

  GifBytes still = GifHeader(4, 4);
  AppendGifImage(still, 0, 3, 4, 2, 1);
  AppendGifTrailer(still);
  EXPECT_FALSE(picture.LoadFromMemory(still.data(), still.size()));

  // A screen beyond the surface limit is refused before anything is decoded.
  GifBytes huge = GifHeader(5000, 5000);
  AppendGifImage(huge, 0, 0, 1, 1, 1);
  AppendGifTrailer(huge);
  EXPECT_FALSE(picture.LoadFromMemory(huge.data(), huge.size()));
}

// One whole frame followed by image blocks the frame walk does not take: one with a code size
// past the GIF limits and one reaching far outside the screen, cut off. Given the whole file,
// the decoder wrote the last one past its canvas.
TEST(CPictureExTest, BlocksAfterTheOneWholeFrameAreNeverDecoded) {
  const uint8_t data[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0x81, 0x00, 0x00, 0x00, 0x21, 0xF9,
      0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x21, 0xF9, 0x26, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0xF9, 0x04, 0x04, 0x05, 0x00,
      0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x4D, 0x4D, 0x4D,
      0x4D, 0x15, 0x14, 0x45, 0x51, 0x14, 0x45, 0x51, 0x14, 0x45, 0x51, 0x14, 0x45, 0x51, 0x05, 0x00,
      0x21, 0xF9, 0x04, 0x08, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0xFD, 0xA7,
      0x50, 0x4D, 0x5B, 0x0D, 0x1C, 0xC7, 0x71, 0x1C, 0xC7, 0x71, 0x1C, 0xC7, 0x71, 0x1C, 0xC7, 0x71,
      0x05, 0x00, 0x21, 0xFE, 0x02, 0x68, 0x69, 0x00, 0x3B,
  };
  // The frame cut out does not decode either, so the picture is refused, and nothing is written
  // outside a canvas on the way (the sanitizers watch it).
  CPictureEx picture;
  EXPECT_FALSE(picture.LoadFromMemory(data, sizeof(data)));
  EXPECT_TRUE(picture.GetFrames().empty());
}

// A control block of another length than its four bytes and terminator, or an image whose LZW
// code size lies outside 2 to 8, is no whole frame: the decoder would read the control block as
// a chain of other blocks than the walk cut out, or write outside its tables for the code size.
TEST(GifBlocksTest, MalformedControlBlocksAndCodeSizesEndTheWalk) {
  const struct {
    const char* name;
    size_t position;  // of the byte changed, counted from the control block's first byte
    uint8_t value;
    int frames;
  } cases[] = {
      {"as written", 2, 4, 1},
      {"control block of 5 bytes", 2, 5, 0},
      {"control block of 3 bytes", 2, 3, 0},
      {"control block not terminated", 7, 0x24, 0},
      {"code size 0", 18, 0, 0},
      {"code size 1", 18, 1, 0},
      {"code size 8", 18, 8, 1},
      {"code size 9", 18, 9, 0},
      {"code size 64", 18, 64, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    GifBytes bytes = GifHeader(4, 4);
    const size_t control = bytes.size();
    AppendGifControl(bytes, 0, 0);
    AppendGifImage(bytes, 0, 0, 4, 4, 1);
    AppendGifTrailer(bytes);
    ASSERT_EQ(bytes[control + 18], 2) << "the image's code size stands where the rows expect it";
    bytes[control + row.position] = row.value;
    CGifScreen screen;
    ASSERT_TRUE(ReadGifScreen(bytes.data(), bytes.size(), screen));
    EXPECT_EQ(CountGifFrames(bytes.data(), bytes.size(), screen), row.frames);
    size_t offset = screen.headerSize;
    CGifFrameBytes frame;
    EXPECT_EQ(ExtractGifFrame(bytes.data(), bytes.size(), screen, offset, frame), row.frames == 1);
  }
  // Found by the fuzzer: a control block whose terminator starts a chain the decoder read as a
  // huge image; the decoder corrupted the heap. Now refused before anything is decoded.
  const uint8_t found[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x24, 0x2C,
      0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x40, 0x0D, 0x0C, 0xC3, 0x30, 0x0C, 0x00, 0x21,
      0xF9, 0x04, 0x04, 0x05, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x30, 0x0C, 0xC3, 0x30, 0x0C, 0x04, 0x00, 0x00,
      0x02, 0x0D, 0x14, 0x45, 0x51, 0x14, 0x45, 0x51, 0x94, 0x45, 0xD1, 0x14, 0x45, 0x51, 0x05, 0x00, 0x21,
      0xF9, 0x04, 0x08, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x04, 0x05,
      0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,
      0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x21, 0xF9, 0x00, 0x00,
  };
  CPictureEx picture;
  EXPECT_FALSE(picture.LoadFromMemory(found, sizeof(found)));
}

// A frame whose data ends at once stands for its whole rectangle: three of them are 30 bytes of
// file and would decode to three full 4096 x 4096 bitmaps. The frames decoded stay within the
// animation's pixel budget; those within it still play.
TEST(CPictureExTest, AnAnimationDecodesNoMoreFramesThanItsPixelBudget) {
  constexpr int kSide = 4096;
  GifBytes bytes = GifHeader(kSide, kSide);
  for (int index = 0; index < 3; ++index) {
    AppendGifControl(bytes, 10, 0);
    bytes.push_back(0x2C);
    AppendGifWord(bytes, 0);
    AppendGifWord(bytes, 0);
    AppendGifWord(bytes, kSide);
    AppendGifWord(bytes, kSide);
    bytes.push_back(0);
    bytes.push_back(2);
    // Clear (4) and end (5) as 3-bit codes: no pixel at all.
    bytes.insert(bytes.end(), {1, 4 | (5 << 3), 0});
  }
  AppendGifTrailer(bytes);
  CPictureEx picture;
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size()));
  int64_t decoded = 0;
  for (const CPictureFrame& frame : picture.GetFrames()) decoded += int64_t{frame.width} * frame.height;
  EXPECT_LE(decoded, kMaxAnimationPixels);
  EXPECT_EQ(picture.GetFrames().size(), 2u);
}

TEST(CPictureExTest, NotAPictureFails) {
  const uint8_t text[] = "plain text, no picture";
  CPictureEx picture;
  EXPECT_FALSE(picture.LoadFromMemory(text, sizeof text));
  EXPECT_FALSE(picture.Show());
  EXPECT_FALSE(picture.LoadFromResource("SPLASH"));
  EXPECT_FALSE(picture.LoadFromFile("/nonexistent/picture.gif"));
}

// A still picture comes in one of the system picture loader's formats; a format FreeImage could
// read as well is refused all the same.
TEST(CPictureExTest, StillPicturesComeOnlyInThePictureLoadersFormats) {
  std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> bitmap(FreeImage_Allocate(3, 2, 24),
                                                                &FreeImage_Unload);
  ASSERT_NE(bitmap, nullptr);
  const struct {
    FREE_IMAGE_FORMAT format;
    bool loads;
  } cases[] = {{FIF_BMP, true}, {FIF_JPEG, true}, {FIF_PNG, false}, {FIF_TIFF, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(FreeImage_GetFormatFromFIF(row.format));
    std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> stream(FreeImage_OpenMemory(),
                                                                       &FreeImage_CloseMemory);
    ASSERT_TRUE(FreeImage_SaveToMemory(row.format, bitmap.get(), stream.get(), 0));
    BYTE* bytes = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(FreeImage_AcquireMemory(stream.get(), &bytes, &size));
    CDIB still;
    EXPECT_EQ(still.LoadFromMemory(bytes, size, false, kMaxPicturePixels), row.loads);
    EXPECT_EQ(still.GetWidth(), row.loads ? 3 : 0);
    CPictureEx picture;
    EXPECT_EQ(picture.LoadFromMemory(bytes, size), row.loads);
  }
}

}  // namespace
