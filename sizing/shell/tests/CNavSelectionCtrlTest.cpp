// CNavSelectionCtrlTest.cpp - the navigation strip's layout, clicks, selection and rendering.
#include "shell/windows/CNavSelectionCtrl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/tests/support/TempFolder.h"
#include "results/pictures/CRgbRaster.h"
#include "shell/windows/CNavSelectionController.h"

namespace {

// A 24-bit BMP of one colour (0x00BBGGRR).
void WriteBmp(const std::string& path, int width, int height, uint32_t colour) {
  // BMP rows are padded to a multiple of four bytes: a width of 100 needs exactly 300, a width of
  // 3 needs 9 and takes 12.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const int dataBytes = rowBytes * height;
  // The string starts zero-filled, so header fields not set below, such as the compression, stay
  // 0, and so does the padding.
  std::string bytes(54 + static_cast<size_t>(dataBytes), '\0');
  // BMP header numbers are little-endian, so the lowest byte goes first on any machine.
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54 + static_cast<uint32_t>(dataBytes));
  // The pixels start after the 14-byte file header and the 40-byte info header, hence 54.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y * rowBytes + x * 3);
      // BMP stores blue, green, red, while the colour has red in its lowest byte, so the bytes are
      // written in reverse order.
      bytes[at] = static_cast<char>((colour >> 16) & 0xFF);
      bytes[at + 1] = static_cast<char>((colour >> 8) & 0xFF);
      bytes[at + 2] = static_cast<char>(colour & 0xFF);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

class CNavSelectionCtrlTest : public testing::Test {
protected:
  void SetUp() override {
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
      const std::string path = m_folder.PathOf("part" + std::to_string(i) + ".bmp");
      WriteBmp(path, 100, 60, colours[i]);
      m_controller.AddItem(new CNavSelectionItem(10 + i, new CNavSelectionBmp(path.c_str(), -1, -1)));
    }
    ASSERT_TRUE(m_ctrl.Create(150, 40));
    m_ctrl.SetController(&m_controller);
    m_controller.AddView(&m_ctrl);
  }

  CTempFolder m_folder{"navstrip"};
  CNavSelectionController m_controller;
  CNavSelectionCtrl m_ctrl;
};

TEST_F(CNavSelectionCtrlTest, ThreeBitmapsInANarrowStripShareScaleThree) {
  std::vector<CNavSelectionBmp*> bitmaps;
  // Without a current selection there are no current bitmaps, so SelectFirst has to come before
  // the layout.
  EXPECT_FALSE(m_controller.GetCurrentBitmaps(bitmaps));
  ASSERT_TRUE(m_controller.SelectFirst());
  ASSERT_TRUE(m_controller.GetCurrentBitmaps(bitmaps));
  ASSERT_EQ(bitmaps.size(), 3u);
  // An entry line given as -1 becomes half the height: 60 / 2 = 30.
  EXPECT_EQ(bitmaps[0]->GetEntryLine(), 30);
  int scale = 0;
  const auto placements = LayOutNavStrip(bitmaps, 150, 40, scale);
  // At scale 2 the three pictures would fill the 150 pixels exactly, which is not accepted. Scale
  // 3 makes each 33 wide and 20 high: 99 in all, centred from (150 - 99) / 2 = 25 and from (40 -
  // 20) / 2 = 10.
  EXPECT_EQ(scale, 3);
  ASSERT_EQ(placements.size(), 3u);
  const int lefts[] = {25, 58, 91};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(placements[i].left, lefts[i]);
    EXPECT_EQ(placements[i].width, 33);
    EXPECT_EQ(placements[i].top, 10);
  }
  EXPECT_TRUE(LayOutNavStrip(bitmaps, 0, 40, scale).empty());
}

TEST_F(CNavSelectionCtrlTest, ClicksSelectStrictlyInside) {
  ASSERT_TRUE(m_controller.SelectFirst());
  // Only the selection afterwards is checked.
  (void)m_ctrl.DispatchPostedMessages();
  // 58 is the left edge of the second picture and hits nothing, so item 10 stays selected; 59 is
  // the first column inside it.
  m_ctrl.OnLButtonDown(58, 0);
  EXPECT_EQ(m_controller.GetCurrentItemId(), 10);
  m_ctrl.OnLButtonDown(59, 0);
  EXPECT_EQ(m_controller.GetCurrentItemId(), 11);
  // The picture covers rows 10 to 29 only, so a hit at row 39 shows that the height of the click
  // does not matter.
  m_ctrl.OnLButtonDown(100, 39);
  EXPECT_EQ(m_controller.GetCurrentItemId(), 12);
}

TEST_F(CNavSelectionCtrlTest, SelectPostsOnlyChanges) {
  EXPECT_EQ(m_controller.GetCurrentItemId(), -1);
  ASSERT_TRUE(m_controller.Select(0, 1));
  auto posted = m_ctrl.GetPostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, 0x802Au);
  // The message carries the item's id, 10 + 1, and not its index.
  EXPECT_EQ(posted[0].lParam, 11);
  EXPECT_EQ(m_ctrl.DispatchPostedMessages(), 1);
  bool erase = false;
  EXPECT_TRUE(m_ctrl.TakeInvalidation(&erase));
  EXPECT_TRUE(erase);

  // Selecting the current item again succeeds but posts nothing, so the result does not tell
  // whether the selection changed.
  EXPECT_TRUE(m_controller.Select(0, 1));
  EXPECT_TRUE(m_ctrl.GetPostedMessages().empty());
  // An index past the three items and a first argument without items are both refused, and the
  // selection stays.
  EXPECT_FALSE(m_controller.Select(0, 3));
  EXPECT_FALSE(m_controller.Select(1, 0));
  EXPECT_EQ(m_controller.GetCurrentItemId(), 11);
  EXPECT_TRUE(m_ctrl.GetPostedMessages().empty());
}

TEST_F(CNavSelectionCtrlTest, PaintFramesTheSelectionAndRenderingDoesNot) {
  ASSERT_TRUE(m_controller.Select(0, 1));
  CRgbRaster window(150, 40);
  m_ctrl.Paint(window);
  EXPECT_EQ(window.GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(window.GetPixel(40, 20), 0x0000FFu);
  // This is the top left corner of the selected picture: the window shows the frame's colour
  // there, the rendered bitmap below shows the picture's own green.
  EXPECT_EQ(window.GetPixel(58, 10), 0x000080u);
  EXPECT_EQ(window.GetPixel(70, 20), 0x00FF00u);

  std::unique_ptr<CDIB> rendered(m_ctrl.RenderToBitmap(150, 40));
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(rendered->GetWidth(), 150);
  EXPECT_EQ(rendered->GetPixelColor(58, 10), 0x00FF00u);
  EXPECT_EQ(rendered->GetPixelColor(0, 0), 0xFFFFFFu);
  // A strip of width 1 has no room for the pictures, and the result is null rather than an empty
  // bitmap.
  EXPECT_EQ(m_ctrl.RenderToBitmap(1, 40), nullptr);
}

TEST(CNavSelectionBmpTest, MissingFileHasNoSize) {
  CNavSelectionBmp bitmap("/nonexistent/strip.bmp", -1, 4);
  EXPECT_FALSE(bitmap.IsLoaded());
  EXPECT_EQ(bitmap.GetWidth(), 0);
  // The entry line derived from the height is 0 without a picture, while the exit line given as 4
  // is kept.
  EXPECT_EQ(bitmap.GetEntryLine(), 0);
  EXPECT_EQ(bitmap.GetExitLine(), 4);
}

}  // namespace
