// CArrangementDrawingHelperTest.cpp - the rotary knife's arrangement from part rows and bitmap
// files the test writes: the clickable rectangles, assembled and laid out, and the pictures.
#include "results/drawing/CArrangementDrawingHelper.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/IApplicationShell.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// An application shell whose QM_BITMAPS holds the rows the test gives.
class CArrangementRowsShell : public IApplicationShell {
public:
  std::map<CLunexString, ArrangementPart> rows;

  // These overrides give fixed empty or false answers; the tests supply data through GetBitmapInfo
  // alone.
  CLunexString GetDefaultUnit(const CLunexString&) override { return ""; }
  bool GetMotorSelectionClass(const CLunexString&, const CLunexString&, CLunexString&) override {
    return false;
  }
  void GetApplicationKinds(bool, CLunexStringList&) override {}
  void GetApplicationPartners(const CLunexString&, bool, CLunexStringList&) override {}
  void CloseCurrentAxis(const CLunexString&) override {}
  bool GetElementPictureInfo(const CLunexString&, const CLunexString&, int&, int&, CLunexString&) override {
    return false;
  }
  bool GetBitmapInfo(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                     const CLunexString& id) override {
    const auto row = rows.find(id);
    // An id without a row answers false and leaves the caller's variables as they were.
    if (row == rows.end()) return false;
    // Both sides are tuples of references, so the assignment writes the five columns straight into
    // the caller's variables, in the order they are listed.
    std::tie(bitmap, x, y, width, height) =
        std::tie(row->second.bitmap, row->second.x, row->second.y, row->second.width, row->second.height);
    return true;
  }
};

// A 24-bit bitmap file of the size whose left half has the first colour and right half the
// second (0xRRGGBB), so a picture shows whether a part stands unscaled and the right way round.
std::string WriteTwoColourBitmap(const CTempFolder& folder, const char* name, int width, int height,
                                 uint32_t left, uint32_t right) {
  FreeImage_Initialise(FALSE);
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The halves meet at width / 2: a bitmap 30 wide has the first colour in columns 0 to 14 and
      // the second in 15 to 29. With an odd width the right half gets the extra column.
      const uint32_t colour = x < width / 2 ? left : right;
      // The bytes are given in the order blue, green, red, so 0xFF0000 becomes {0, 0, 0xFF} and is
      // red.
      RGBQUAD pixel{static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                    static_cast<BYTE>(colour >> 16), 0};
      FreeImage_SetPixelColor(bitmap, x, y, &pixel);
    }
  }
  const std::string path = folder.PathOf(name);
  // An EXPECT and not an ASSERT, because an ASSERT returns without a value and cannot be used in a
  // function that returns one. It also lets the bitmap be released below.
  EXPECT_TRUE(FreeImage_Save(FIF_BMP, bitmap, path.c_str(), BMP_DEFAULT));
  FreeImage_Unload(bitmap);
  return path;
}

// The PNG file's pixel (rows top-down) as 0xRRGGBB, and its size.
class CSavedPicture {
public:
  // The bitmap is null when the file cannot be loaded, so a test must assert IsRead() before it
  // asks for the size or a pixel.
  explicit CSavedPicture(const std::string& path) : m_bitmap(FreeImage_Load(FIF_PNG, path.c_str(), 0)) {}
  ~CSavedPicture() {
    if (m_bitmap != nullptr) FreeImage_Unload(m_bitmap);
  }
  // A copy would hold the same bitmap and release it a second time.
  CSavedPicture(const CSavedPicture&) = delete;
  CSavedPicture& operator=(const CSavedPicture&) = delete;
  bool IsRead() const { return m_bitmap != nullptr; }
  int Width() const { return static_cast<int>(FreeImage_GetWidth(m_bitmap)); }
  int Height() const { return static_cast<int>(FreeImage_GetHeight(m_bitmap)); }
  uint32_t Pixel(int x, int y) const {
    RGBQUAD pixel{};
    // FreeImage counts rows from the bottom, so the row is turned round: in a picture 184 high, y
    // = 0 reads row 183.
    FreeImage_GetPixelColor(m_bitmap, x, Height() - 1 - y, &pixel);
    return static_cast<uint32_t>(pixel.rgbRed) << 16 | static_cast<uint32_t>(pixel.rgbGreen) << 8 |
           pixel.rgbBlue;
  }

private:
  FIBITMAP* m_bitmap;
};

class CArrangementDrawingHelperTest : public testing::Test {
protected:
  void SetUp() override { SetApplicationShell(&m_shell); }
  // The shell is installed by address, so it is taken away before the fixture and its m_shell are
  // destroyed.
  void TearDown() override { SetApplicationShell(nullptr); }

  // A part exists for the helper only through its row here; the position and size are those of the
  // row, which may differ from the bitmap file's own size.
  void AddRow(const char* id, const std::string& bitmap, int x, int y, int width, int height) {
    m_shell.rows[id] = {id, bitmap, x, y, width, height};
  }

  CArrangementRowsShell m_shell;
  CTempFolder m_folder{"arrangement-test"};
};

// Right and bottom are the first positions outside the part: x 100 with width 50 ends at 150.
bool SameRectangle(const ElementRectangle& r, int left, int top, int right, int bottom) {
  return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

TEST_F(CArrangementDrawingHelperTest, UpperAndLowerPartMakeOneRectangle) {
  AddRow("K12", "k12.bmp", 10, 20, 30, 40);
  AddRow("K32", "k32.bmp", 100, 20, 50, 40);
  // The names without a row are left out without a word.
  const CArrangementDrawingHelper helper({"M1", "K12", "G1", "K32", "W1"});
  EXPECT_EQ(helper.GetParts().size(), 2u);

  std::vector<ElementRectangle> rectangles;
  ASSERT_TRUE(helper.GetPartRectangles(rectangles, true));
  ASSERT_EQ(rectangles.size(), 1u);
  // K12 covers x 10 to 40 and K32 x 100 to 150. The common rectangle runs from 10 to 150 and so
  // includes the gap between them.
  EXPECT_TRUE(SameRectangle(rectangles[0], 10, 20, 150, 60));
}

TEST_F(CArrangementDrawingHelperTest, RectanglesInTheOrderOfThePairs) {
  // Only lower-row parts for the first pairs, upper-row ones for the others.
  AddRow("K22", "", 434, 38, 16, 24);
  AddRow("G3", "", 122, 116, 40, 36);
  AddRow("K31", "", 94, 122, 16, 24);
  AddRow("K21", "", 514, 38, 16, 24);
  // K22 is named first but its rectangle comes last, so the result follows the fixed order of the
  // pairs, neither the order of the names nor the position from left to right.
  const CArrangementDrawingHelper helper({"K22", "G3", "K31", "K21"});
  std::vector<ElementRectangle> rectangles;
  ASSERT_TRUE(helper.GetPartRectangles(rectangles, true));
  ASSERT_EQ(rectangles.size(), 4u);
  EXPECT_TRUE(SameRectangle(rectangles[0], 122, 116, 162, 152));
  EXPECT_TRUE(SameRectangle(rectangles[1], 94, 122, 110, 146));
  EXPECT_TRUE(SameRectangle(rectangles[2], 514, 38, 530, 62));
  EXPECT_TRUE(SameRectangle(rectangles[3], 434, 38, 450, 62));
}

TEST_F(CArrangementDrawingHelperTest, LaidOutColumnsArePackedAndCentred) {
  // Columns at x 100 (K12, then K32 below it: the column is K32's 40 wide) and x 300 (G1, 50
  // wide): 90 together, so the first column starts at (624 - 90) / 2 = 267 and the second at
  // 267 + 40 = 307.
  AddRow("K12", "", 100, 20, 30, 40);
  AddRow("K32", "", 100, 100, 40, 40);
  AddRow("G1", "", 300, 20, 50, 40);
  const CArrangementDrawingHelper helper({"K12", "K32", "G1"});
  std::vector<ElementRectangle> rectangles;
  ASSERT_TRUE(helper.GetPartRectangles(rectangles, false));
  ASSERT_EQ(rectangles.size(), 2u);
  // The pair shares one rectangle with the column's width of 40, not K12's 30. The next column
  // begins where it ends, at 307, and reaches 307 + 50 = 357.
  EXPECT_TRUE(SameRectangle(rectangles[0], 267, 20, 307, 60));
  EXPECT_TRUE(SameRectangle(rectangles[1], 307, 20, 357, 60));
}

TEST_F(CArrangementDrawingHelperTest, NoPartsNoPicture) {
  // The base picture is there, so the refusals below are due to the missing parts and not to a
  // missing background.
  AddRow("BASE", WriteTwoColourBitmap(m_folder, "base.bmp", 624, 184, 0x808080, 0x808080), 0, 0, 624, 184);
  const CArrangementDrawingHelper helper({"K12", "G1"});
  EXPECT_FALSE(helper.SaveArrangement(m_folder.PathOf("a.png")));
  EXPECT_FALSE(helper.SaveLaidOutArrangement(m_folder.PathOf("b.png")));
  std::vector<ElementRectangle> rectangles;
  EXPECT_FALSE(helper.GetPartRectangles(rectangles, true));
}

TEST_F(CArrangementDrawingHelperTest, AssembledPictureCopiesEachPartToItsPlace) {
  // The bitmap is 624 wide but its row says 300, so the base ends at x 300 and the rest of the
  // picture stays white. That lets the probes tell the base from the empty canvas.
  AddRow("BASE", WriteTwoColourBitmap(m_folder, "base.bmp", 624, 184, 0x808080, 0x808080), 0, 0, 300, 184);
  AddRow("K12", WriteTwoColourBitmap(m_folder, "k12.bmp", 30, 40, 0xFF0000, 0x0000FF), 10, 20, 30, 40);
  // The rectangle is narrower than the bitmap: only its left 20 columns are copied.
  AddRow("G1", WriteTwoColourBitmap(m_folder, "g1.bmp", 40, 36, 0x00FF00, 0xFFFF00), 400, 100, 20, 36);
  const CArrangementDrawingHelper helper({"K12", "G1"});
  const std::string file = m_folder.PathOf("arrangement.png");
  ASSERT_TRUE(helper.SaveArrangement(file));

  const CSavedPicture picture(file);
  ASSERT_TRUE(picture.IsRead());
  EXPECT_EQ(picture.Width(), 624);
  EXPECT_EQ(picture.Height(), 184);
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  // The probes sit on both sides of each edge. K12 starts at x 10 and changes colour at 10 + 15 =
  // 25; its last pixel is 39, 59. G1 ends at 400 + 20 = 420, so its yellow half, which starts at
  // bitmap column 20, must not show.
  const Probe probes[] = {
      {10, 20, 0xFF0000},   {24, 59, 0xFF0000},   {25, 20, 0x0000FF},   {39, 59, 0x0000FF},
      {9, 20, 0x808080},    {10, 60, 0x808080},   {299, 0, 0x808080},   {300, 0, 0xFFFFFF},
      {400, 100, 0x00FF00}, {419, 135, 0x00FF00}, {420, 100, 0xFFFFFF}, {623, 183, 0xFFFFFF},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
    EXPECT_EQ(picture.Pixel(probe.x, probe.y), probe.colour);
  }
}

TEST_F(CArrangementDrawingHelperTest, LaidOutPictureMovesThePartsToTheirColumns) {
  // One colour per part is enough here, as only the positions are tested. There is no BASE row, so
  // the background is white.
  AddRow("K12", WriteTwoColourBitmap(m_folder, "k12.bmp", 30, 40, 0xFF0000, 0xFF0000), 100, 20, 30, 40);
  AddRow("G1", WriteTwoColourBitmap(m_folder, "g1.bmp", 50, 40, 0x0000FF, 0x0000FF), 300, 20, 50, 40);
  // Columns 30 and 50 wide: the first starts at (624 - 80) / 2 = 272, the second at 302.
  const CArrangementDrawingHelper helper({"K12", "G1"});
  const std::string file = m_folder.PathOf("laid-out.png");
  ASSERT_TRUE(helper.SaveLaidOutArrangement(file));
  const CSavedPicture picture(file);
  ASSERT_TRUE(picture.IsRead());
  // Each edge is probed from both sides: 271 is still empty, 301 and 302 show that the columns
  // touch, and 302 + 50 = 352 is empty again.
  EXPECT_EQ(picture.Pixel(271, 30), 0xFFFFFFu);
  EXPECT_EQ(picture.Pixel(272, 30), 0xFF0000u);
  EXPECT_EQ(picture.Pixel(301, 30), 0xFF0000u);
  EXPECT_EQ(picture.Pixel(302, 30), 0x0000FFu);
  EXPECT_EQ(picture.Pixel(351, 59), 0x0000FFu);
  EXPECT_EQ(picture.Pixel(352, 59), 0xFFFFFFu);
  // K12's place from its row has to be empty: the part was moved, not drawn twice.
  EXPECT_EQ(picture.Pixel(100, 30), 0xFFFFFFu);
}

}  // namespace
