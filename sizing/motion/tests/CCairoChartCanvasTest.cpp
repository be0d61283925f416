// CCairoChartCanvasTest.cpp - pictures drawn on the cairo canvas and on a PDF page through the
// same painting.
#include "motion/chart/CCairoChartCanvas.h"

#include <FreeImage.h>
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/tests/support/TempFolder.h"

namespace {

// Picture pixels carry alpha in the top byte and red in the lowest, so opaque red reads back as
// 0x0000FF once the alpha is dropped.
constexpr uint32_t kOpaqueRed = 0xFF0000FF;
constexpr uint32_t kOpaqueBlue = 0xFFFF0000;
constexpr uint32_t kTransparent = 0x00000000;

// The canvas's pixel (0x00BBGGRR), read back from its PNG file.
class CCanvasPixels {
public:
  CCanvasPixels(const CCairoChartCanvas& canvas, const std::string& path) {
    // A failed save leaves m_bitmap null, so a test must check IsLoaded() before it asks for
    // pixels.
    if (canvas.SavePng(path)) m_bitmap = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  }
  ~CCanvasPixels() {
    if (m_bitmap != nullptr) FreeImage_Unload(m_bitmap);
  }
  // The destructor unloads the bitmap, so a copy would unload the same one twice.
  CCanvasPixels(const CCanvasPixels&) = delete;
  CCanvasPixels& operator=(const CCanvasPixels&) = delete;

  bool IsLoaded() const { return m_bitmap != nullptr; }
  uint32_t At(int x, int y) const {
    RGBQUAD quad{};
    const unsigned height = FreeImage_GetHeight(m_bitmap);
    // FreeImage counts rows from the bottom, the canvas from the top: in a picture 20 high, y = 2
    // is row 17. The error value has its top byte set, which no colour built below can have, so a
    // failed read never matches an expected colour.
    if (FreeImage_GetPixelColor(m_bitmap, x, height - 1 - y, &quad) == FALSE) return 0xDEADBEEF;
    return quad.rgbRed | quad.rgbGreen << 8 | quad.rgbBlue << 16;
  }

private:
  FIBITMAP* m_bitmap = nullptr;
};

TEST(CCairoChartCanvasTest, PicturesAreStretchedIntoTheirRectangle) {
  CTempFolder folder("cairocanvas");
  CCairoChartCanvas canvas(40, 20);
  ASSERT_TRUE(canvas.IsValid());
  // Red on the left, transparent on the right, drawn over a blue stripe.
  canvas.FillRect({0, 8, 40, 12}, 0xFF0000);
  // Two pixels over 20 columns give each 10: red covers x 10 to 20, transparent 20 to 30. The
  // samples at 13 and 27 stay clear of the seam at 20, where scaling may blend the two.
  canvas.DrawImage({10, 0, 30, 20}, {2, 1, {kOpaqueRed, kTransparent}});
  // Pictures without pixels, with the wrong number of them or into no room draw nothing.
  canvas.DrawImage({0, 0, 40, 20}, {});
  // Four pixels are announced and one is given. Had this or the empty picture above painted the
  // whole canvas, the white expected at (5, 2) would be gone.
  canvas.DrawImage({0, 0, 40, 20}, {2, 2, {kOpaqueBlue}});
  canvas.DrawImage({5, 5, 5, 15}, {1, 1, {kOpaqueBlue}});
  CCanvasPixels pixels(canvas, folder.PathOf("canvas.png"));
  ASSERT_TRUE(pixels.IsLoaded());
  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } cases[] = {
      {10, 2, 0x0000FF, "the picture's edge is not faded"},
      {13, 17, 0x0000FF, "inside the red half"},
      {27, 2, 0xFFFFFF, "the transparent half leaves the white"},
      {27, 10, 0xFF0000, "and the blue stripe below"},
      {5, 2, 0xFFFFFF, "left of the rectangle"},
      {35, 10, 0xFF0000, "right of the rectangle"},
  };
  for (const auto& c : cases) EXPECT_EQ(pixels.At(c.x, c.y), c.colour) << c.what;
}

// Reads in binary mode so that the bytes stay as written; a file that cannot be opened gives an
// empty string.
std::string ReadPdfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CCairoChartCanvasTest, PdfPagesEmbedThePictureThroughTheSamePainting) {
  CTempFolder folder("cairopdf");
  // The return type is spelled out, and the status is checked with EXPECT, because a failing
  // ASSERT returns without a value, which a function returning a string cannot do.
  const auto writePage = [&folder](const char* name, bool withPicture) -> std::string {
    const std::string path = folder.PathOf(name);
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 100);
    // PDF 1.4 keeps its objects readable, without object streams.
    cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_4);
    cairo_t* cr = cairo_create(surface);
    // Six values fill the 3 × 2 picture. It is stretched to 100 × 50 points, yet the page must
    // still hold it at 3 × 2, which the width and height searches below check.
    if (withPicture) PaintChartImage(cr, {20, 10, 120, 60}, {3, 2, std::vector<uint32_t>(6, kOpaqueBlue)});
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the file, so the status read next covers write errors too. It
    // has to be read before the surface is destroyed, and the file only after finishing.
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return ReadPdfFile(path);
  };
  const std::string page = writePage("picture.pdf", true);
  EXPECT_NE(page.find("/Subtype /Image"), std::string::npos);
  EXPECT_NE(page.find("/Width 3"), std::string::npos);
  EXPECT_NE(page.find("/Height 2"), std::string::npos);
  // The counterpart without a picture shows that the image object found above comes from
  // PaintChartImage and not from the page itself.
  EXPECT_EQ(writePage("empty.pdf", false).find("/Subtype /Image"), std::string::npos);
}

}  // namespace
