// CKnifeArrangementSketchTest.cpp - the rotary knife's arrangement picture: the parts present
// drawn at their places, the switched-off places outlined on the expanded picture only, and the
// clickable rectangles in the order of the image titles.
#include "mechanics/rotaryknife/CKnifeArrangementSketch.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tests/support/TempFolder.h"

namespace {

// The picture read back from its PNG file; null when it cannot be read.
class CReadPicture {
public:
  explicit CReadPicture(const std::string& path)
      : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
  // On a failed read cairo hands out a surface in an error state and not a null pointer, so
  // destroying it is right in both cases.
  ~CReadPicture() { cairo_surface_destroy(m_surface); }
  // Two copies would each release the same surface, so copying is ruled out.
  CReadPicture(const CReadPicture&) = delete;
  CReadPicture& operator=(const CReadPicture&) = delete;

  // Ask this before reading pixels: a surface in an error state has no pixel data.
  bool IsRead() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(m_surface); }
  int Height() const { return cairo_image_surface_get_height(m_surface); }
  // The pixel as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const {
    // Rows are found by the stride in bytes, which may be larger than four times the width. The
    // coordinates are not checked, so they must lie inside the picture.
    const unsigned char* row =
        cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    // Cairo keeps such a pixel as one 32-bit number in the machine's byte order, with alpha or an
    // unused byte on top; the mask drops that byte.
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

private:
  cairo_surface_t* m_surface;
};

constexpr uint32_t kWhite = 0xFFFFFF;

ElementRectangle PlaceOf(const char* part) {
  ElementRectangle rectangle;
  // An unknown part is reported but does not stop the test, so the caller goes on with the
  // rectangle as it stands.
  EXPECT_TRUE(CKnifeArrangementSketch::GetPartRectangle(part, rectangle)) << part;
  return rectangle;
}

uint32_t CentreOf(const CReadPicture& picture, const char* part) {
  const ElementRectangle r = PlaceOf(part);
  return picture.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2 + 7);
}

TEST(CKnifeArrangementSketchTest, PartsPresentAreDrawnAndSwitchedOffPlacesOutlinedWhenExpanded) {
  CTempFolder folder("arrangement");
  // M3 and M4 are left out on purpose: M3 tests a switched-off place, and G4 a part on the side of
  // a missing motor.
  const CKnifeArrangementSketch drawing({"M1", "W1", "M2", "K11", "K21"});
  for (const bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded" : "collapsed");
    const std::string path = folder.PathOf(expanded ? "expanded.png" : "collapsed.png");
    ASSERT_TRUE(drawing.DrawToPng(path, expanded));
    const CReadPicture picture(path);
    ASSERT_TRUE(picture.IsRead());
    EXPECT_EQ(picture.Width(), CKnifeArrangementSketch::kPictureWidth);
    EXPECT_EQ(picture.Height(), CKnifeArrangementSketch::kPictureHeight);
    for (const char* part : {"M1", "W1", "M2", "K11", "K21"})
      EXPECT_NE(CentreOf(picture, part), kWhite) << part;
    // A switched-off place is never filled; only the expanded picture shows where it would go.
    const ElementRectangle third = PlaceOf("M3");
    EXPECT_EQ(CentreOf(picture, "M3"), kWhite);
    // The sample lies on the top edge of M3's place, where the outline runs: coloured when
    // expanded, white when collapsed.
    EXPECT_EQ(picture.Pixel(third.left + 2, third.top) != kWhite, expanded);
    // The parts of a side without a motor are not offered a second time.
    const ElementRectangle mirrored = PlaceOf("G4");
    // Unlike M3, G4's place stays white in the expanded picture too.
    EXPECT_EQ(picture.Pixel(mirrored.left + 10, (mirrored.top + mirrored.bottom) / 2 - 9), kWhite);
  }
}

TEST(CKnifeArrangementSketchTest, ClickableRectanglesFollowTheImageTitles) {
  // Only couplings and gears are clickable here; motors, rollers and the other parts given add no
  // rectangle. The order matters because a rectangle is matched to its image title by index.
  const struct {
    const char* label;
    std::vector<CLunexString> parts;
    std::vector<const char*> clickable;
  } cases[] = {
      {"no coupling and no gear", {"M1", "W1", "M2"}, {}},
      {"M1's side from the roller outward", {"M1", "W1", "K11", "K12", "G1"}, {"K12", "G1", "K11"}},
      {"M2 mirrors M1's side from its motor inward",
       {"M1", "W1", "M2", "K11", "K21", "G1", "G2"},
       {"G1", "K11", "K21", "G2"}},
      {"without M2 the mirrored side is M4's", {"M1", "W1", "M4", "W2", "WK1", "K12", "K42"}, {"K12", "K42"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ElementRectangle> rectangles;
    // The return value says whether there is anything to click, so the first case expects false
    // with an empty list.
    EXPECT_EQ(CKnifeArrangementSketch(c.parts).GetClickableRectangles(true, rectangles),
              !c.clickable.empty());
    // The loop uses one index for both lists, so different sizes must end the test first.
    ASSERT_EQ(rectangles.size(), c.clickable.size());
    for (size_t i = 0; i < rectangles.size(); ++i) {
      const ElementRectangle expected = PlaceOf(c.clickable[i]);
      EXPECT_EQ(rectangles[i].left, expected.left) << c.clickable[i];
      EXPECT_EQ(rectangles[i].top, expected.top) << c.clickable[i];
      EXPECT_LE(rectangles[i].right, CKnifeArrangementSketch::kPictureWidth);
      EXPECT_LE(rectangles[i].bottom, CKnifeArrangementSketch::kPictureHeight);
    }
  }
}

TEST(CKnifeArrangementSketchTest, PictureThatCannotBeWrittenIsAFailure) {
  CTempFolder folder("arrangement");
  // The folder "missing" does not exist, so the file cannot be created and DrawToPng has to report
  // that.
  EXPECT_FALSE(CKnifeArrangementSketch({"M1", "W1"}).DrawToPng(folder.PathOf("missing/picture.png"), true));
  ElementRectangle rectangle;
  EXPECT_FALSE(CKnifeArrangementSketch::GetPartRectangle("K51", rectangle));
}

}  // namespace
