// CElementsChainDrawingTest.cpp - the connection-element chain: its layout in a strip, its
// image-map rectangles and its picture, for chains of solid pictures the test makes.
//
// The worked chain: a motor 240 x 180 (shaft at 93), a gear 180 x 180 (in at 120, out at 60) and
// the mechanics 240 x 180 (in at 90). Chained from (0, 0) the tops are 0, 93 - 120 = -27 and
// -27 + 60 - 90 = -57: the box is 660 wide and 180 + 57 = 237 high. The scale into 365 x 273 is
// min(365 / 660, 273 / 237) = 365 / 660, so the strip is 660 + 30 = 690 by round(273 * 660 /
// 365) + 10 = 494 + 10 = 504. In the strip the chain starts at x (690 - 660) / 2 = 15 and the
// first top lies at (504 - 237) / 2 + 57 = 190: the gear stands at (255, 163), 180 x 180. On the
// picture (x times 365 / 690, y times 273 / 504) that is (134.9, 88.3) to (230.1, 185.8).
#include "results/drawing/CElementsChainDrawing.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tests/support/TempFolder.h"
#include "results/pictures/CDIB.h"
#include "results/pictures/CRgbRaster.h"

namespace {

std::unique_ptr<CDIB> SolidPicture(int width, int height, uint32_t colour) {
  auto picture = std::make_unique<CDIB>();
  EXPECT_TRUE(picture->Create(width, height));
  EXPECT_TRUE(picture->CopyFrom(CRgbRaster(width, height, colour)));
  return picture;
}

constexpr uint32_t kMotorColour = 0x0000FF;
constexpr uint32_t kGearColour = 0x00FF00;
constexpr uint32_t kMechanicsColour = 0xFF0000;

void AddWorkedChain(CElementsChainDrawing& chain) {
  chain.AddItem(SolidPicture(240, 180, kMotorColour), 93, 93, false);
  chain.AddItem(SolidPicture(180, 180, kGearColour), 120, 60, true);
  chain.AddItem(SolidPicture(240, 180, kMechanicsColour), 90, 90, false);
}

TEST(CElementsChainDrawingTest, RectanglesOfTheElementsOnThePicture) {
  CElementsChainDrawing chain;
  AddWorkedChain(chain);
  std::vector<ElementRectangle> rectangles;
  ASSERT_TRUE(chain.GetElementRectangles(rectangles));
  ASSERT_EQ(rectangles.size(), 1u);
  EXPECT_EQ(rectangles[0].left, 135);
  EXPECT_EQ(rectangles[0].top, 88);
  EXPECT_EQ(rectangles[0].right, 230);
  EXPECT_EQ(rectangles[0].bottom, 186);
}

TEST(CElementsChainDrawingTest, ChainWiderThanTheStripShrinks) {
  // 400 wide into 150: the divisor is 400 / 150 + 1 = 3, each item 66 wide, the chain 133 wide
  // from (150 - 133) / 2 = 8, 33 high from (100 - 33) / 2 = 33.
  const std::vector<ChainItemGeometry> items = {{200, 100, 50, 50}, {200, 100, 50, 50}};
  struct Case {
    const char* name;
    int width;
    int expectedDivisor;
    int firstLeft;
    int itemWidth;
    int top;
    int itemHeight;
  };
  const Case cases[] = {
      {"narrower strip", 150, 3, 8, 66, 33, 33},
      {"strip as wide as the chain", 400, 1, 0, 200, 0, 100},
      {"wider strip", 500, 1, 50, 200, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int divisor = 0;
    const std::vector<ChainItemPlacement> placements = LayOutChainItems(items, c.width, 100, divisor);
    EXPECT_EQ(divisor, c.expectedDivisor);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].left, c.firstLeft);
    EXPECT_EQ(placements[1].left, c.firstLeft + c.itemWidth);
    EXPECT_EQ(placements[0].width, c.itemWidth);
    EXPECT_EQ(placements[0].top, c.top);
    EXPECT_EQ(placements[1].height, c.itemHeight);
  }
}

TEST(CElementsChainDrawingTest, ChainWithoutSizeDrawsNothing) {
  CElementsChainDrawing empty;
  CElementsChainDrawing sizeless;
  sizeless.AddItem(nullptr, 10, 10, false);
  sizeless.AddItem(std::make_unique<CDIB>(), 10, 10, true);
  for (const CElementsChainDrawing* chain : {&empty, &sizeless}) {
    CRgbRaster target(50, 40, 0x000000);
    EXPECT_FALSE(chain->DrawInto(target, 0, 0, 50, 40));
    // The rectangle is filled white all the same.
    EXPECT_EQ(target.GetPixel(25, 20), 0xFFFFFFu);
    std::vector<ElementRectangle> rectangles;
    EXPECT_FALSE(chain->GetElementRectangles(rectangles));
    CTempFolder folder("chain-test");
    EXPECT_FALSE(chain->SavePicture(folder.PathOf("chain.png")));
  }
}

TEST(CElementsChainDrawingTest, DrawsTheChainIntoTheRectangleOnly) {
  CElementsChainDrawing chain;
  AddWorkedChain(chain);
  CRgbRaster target(400, 300, 0x000000);
  ASSERT_TRUE(chain.DrawInto(target, 10, 10, 365, 273));
  struct Probe {
    const char* what;
    int x, y;
    uint32_t colour;
  };
  // The items' middles from the worked chain, moved by the rectangle's corner (10, 10).
  const Probe probes[] = {
      {"outside, above left", 5, 5, 0x000000},
      {"outside, below right", 380, 290, 0x000000},
      {"margin", 12, 12, 0xFFFFFF},
      {"motor", 81, 161, kMotorColour},
      {"gear", 192, 147, kGearColour},
      {"mechanics", 304, 131, kMechanicsColour},
      {"above the motor", 81, 100, 0xFFFFFF},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.what);
    EXPECT_EQ(target.GetPixel(probe.x, probe.y), probe.colour);
  }
}

TEST(CElementsChainDrawingTest, OnACanvasTheWorkedStripIsStretchedIntoTheRectangle) {
  CElementsChainDrawing chain;
  AddWorkedChain(chain);
  CRecordingChartCanvas canvas({0, 0, 400, 300});
  ASSERT_TRUE(chain.DrawElementsInto(canvas, {10, 10, 375, 283}));
  EXPECT_EQ(canvas.GetCalls(), (std::vector<CLunexString>{"FillRect 10,10 375,283 16777215",
                                                          "DrawImage 10,10 375,283 690x504"}));
  // No room, or a chain without size: nothing at all.
  canvas.ClearCalls();
  EXPECT_FALSE(chain.DrawElementsInto(canvas, {10, 10, 10, 283}));
  EXPECT_FALSE(CElementsChainDrawing().DrawElementsInto(canvas, {10, 10, 375, 283}));
  EXPECT_TRUE(canvas.GetCalls().empty());
}

TEST(CElementsChainDrawingTest, SavesAPictureOfThePageSize) {
  CElementsChainDrawing chain;
  AddWorkedChain(chain);
  CTempFolder folder("chain-test");
  const std::string file = folder.PathOf("chain.png");
  ASSERT_TRUE(chain.SavePicture(file));
  FIBITMAP* saved = FreeImage_Load(FIF_PNG, file.c_str(), 0);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(saved), 365u);
  EXPECT_EQ(FreeImage_GetHeight(saved), 273u);
  FreeImage_Unload(saved);
}

}  // namespace
