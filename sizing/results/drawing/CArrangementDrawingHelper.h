// CArrangementDrawingHelper.h - the picture of a rotary knife's arrangement, composed from the
// part bitmaps the application database places (QM_BITMAPS).
//
// Every part row names a bitmap file and the rectangle (x, y, width, height) the part takes on
// the kPictureWidth x kPictureHeight picture. The assembled picture copies every part unscaled
// to its place over the part "BASE"; the laid-out picture packs the parts' columns (the parts
// sharing one x) from left to right without gaps, centred, each part keeping its y. Parts
// without a row are left out, so a picture shows what the database knows.
#pragma once

#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"
#include "motion/chart/CMKQNDrawingHelper.h"
#include "motion/chart/IChartCanvas.h"

class CRgbRaster;

// A part of the arrangement: its bitmap file and its place on the picture.
struct ArrangementPart {
  CLunexString name;
  CLunexString bitmap;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class CArrangementDrawingHelper : public CMKQNDrawingHelper {
public:
  static constexpr int kPictureWidth = 624;
  static constexpr int kPictureHeight = 184;

  // Reads each named part through the installed application shell; names without a row (or no
  // shell) are left out.
  explicit CArrangementDrawingHelper(const std::vector<CLunexString>& partNames);

  // The assembled picture as a PNG file; false (logged) without parts or when it is not written.
  [[nodiscard]] bool SaveArrangement(const CLunexString& file) const;
  // The assembled picture stretched into the rectangle of a chart canvas (a printed page); false,
  // nothing drawn, without parts or for an empty rectangle.
  [[nodiscard]] bool DrawArrangement(IChartCanvas& canvas, const ChartRect& rect) const;
  // The laid-out picture as a PNG file; false as above.
  [[nodiscard]] bool SaveLaidOutArrangement(const CLunexString& file) const;
  // The clickable rectangles: of the upper-row part of each pair (K12/K32, G1/G3, K11/K31,
  // K21/K41, G2/G4, K22/K42), reaching to the lower-row part's right edge when both exist, else
  // of the one that exists; at the laid-out places unless assembled. True when there is one.
  [[nodiscard]] bool GetPartRectangles(std::vector<ElementRectangle>& rectangles, bool assembled) const;
  const std::map<CLunexString, ArrangementPart>& GetParts() const { return m_parts; }

private:
  // The parts at their laid-out places.
  std::map<CLunexString, ArrangementPart> LayOutParts() const;
  [[nodiscard]] bool SavePicture(const CRgbRaster& picture, const CLunexString& file) const;
  // The base and then every part in name order, each at its place.
  void ComposeAssembled(CRgbRaster& picture) const;

  std::map<CLunexString, ArrangementPart> m_parts;
};
