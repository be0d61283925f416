// CArrangementDrawingHelper.cpp - the rotary knife's arrangement from the catalogue's part bitmaps.
#include "results/drawing/CArrangementDrawingHelper.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/IApplicationShell.h"
#include "results/pictures/CDIB.h"
#include "results/pictures/CRgbRaster.h"

namespace {

constexpr const char* kArrangementBasePart = "BASE";

// The upper-row part of each clickable place and the lower-row part below it, in the order of
// the arrangement page's image titles.
constexpr std::pair<const char*, const char*> kArrangementClickablePairs[] = {
    {"K12", "K32"}, {"G1", "G3"}, {"K11", "K31"}, {"K21", "K41"}, {"G2", "G4"}, {"K22", "K42"}};

bool ReadArrangementPart(const CLunexString& name, ArrangementPart& part) {
  IApplicationShell* shell = GetApplicationShell();
  if (shell == nullptr) return false;
  part.name = name;
  if (!shell->GetBitmapInfo(part.bitmap, part.x, part.y, part.width, part.height, name)) return false;
  // The rows name files below the program's folders; a name no folder holds is read as it is
  // (and then most likely does not load, which leaves the part's place empty).
  CLunexString found;
  if (CPathFinder* finder = GetApplicationPathFinder();
      finder != nullptr && finder->FindFileInPaths(part.bitmap, found, 1, nullptr))
    part.bitmap = found;
  return true;
}

// Copies the part's bitmap unscaled into its rectangle; a bitmap that does not load leaves the
// place as it was.
void CopyArrangementPart(const ArrangementPart& part, CRgbRaster& picture) {
  CDIB bitmap;
  if (!bitmap.Load(part.bitmap)) return;
  const int width = std::min(part.width, bitmap.GetWidth());
  const int height = std::min(part.height, bitmap.GetHeight());
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column)
      picture.SetPixel(part.x + column, part.y + row, bitmap.GetPixelColor(column, row));
  }
}

}  // namespace

CArrangementDrawingHelper::CArrangementDrawingHelper(const std::vector<CLunexString>& partNames) {
  for (const CLunexString& name : partNames) {
    ArrangementPart part;
    if (ReadArrangementPart(name, part)) m_parts[name] = part;
  }
}

bool CArrangementDrawingHelper::SavePicture(const CRgbRaster& picture, const CLunexString& file) const {
  CDIB bitmap;
  if (!bitmap.Create(picture.GetWidth(), picture.GetHeight()) || !bitmap.CopyFrom(picture)) {
    QNLogTrace::GetInstance().GetStream()
        << "CArrangementDrawingHelper: no picture can be made for " << file << "\n";
    return false;
  }
  return bitmap.SavePng(file);
}

bool CArrangementDrawingHelper::SaveArrangement(const CLunexString& file) const {
  if (m_parts.empty()) {
    QNLogTrace::GetInstance().GetStream() << "CArrangementDrawingHelper::SaveArrangement() has no parts\n";
    return false;
  }
  CRgbRaster picture(kPictureWidth, kPictureHeight, 0xFFFFFF);
  ComposeAssembled(picture);
  return SavePicture(picture, file);
}

void CArrangementDrawingHelper::ComposeAssembled(CRgbRaster& picture) const {
  ArrangementPart base;
  if (ReadArrangementPart(kArrangementBasePart, base)) CopyArrangementPart(base, picture);
  // The map keeps the name order, so overlapping parts stack the same way every time.
  for (const auto& [name, part] : m_parts) CopyArrangementPart(part, picture);
}

bool CArrangementDrawingHelper::DrawArrangement(IChartCanvas& canvas, const ChartRect& rect) const {
  if (m_parts.empty() || rect.IsEmpty()) return false;
  CRgbRaster picture(kPictureWidth, kPictureHeight, 0xFFFFFF);
  ComposeAssembled(picture);
  canvas.DrawImage(rect, MakeChartImage(picture));
  return true;
}

bool CArrangementDrawingHelper::SaveLaidOutArrangement(const CLunexString& file) const {
  if (m_parts.empty()) {
    QNLogTrace::GetInstance().GetStream()
        << "CArrangementDrawingHelper::SaveLaidOutArrangement() has no parts\n";
    return false;
  }
  CRgbRaster picture(kPictureWidth, kPictureHeight, 0xFFFFFF);
  for (const auto& [name, part] : LayOutParts()) CopyArrangementPart(part, picture);
  return SavePicture(picture, file);
}

std::map<CLunexString, ArrangementPart> CArrangementDrawingHelper::LayOutParts() const {
  std::vector<const ArrangementPart*> ordered;
  for (const auto& entry : m_parts) ordered.push_back(&entry.second);
  const auto key = [](const ArrangementPart* part) { return int64_t{part->x} * 65536 + part->y; };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const ArrangementPart* a, const ArrangementPart* b) { return key(a) < key(b); });
  // A column is as wide as its last part; the columns together are centred.
  int total = 0;
  for (size_t i = 0; i < ordered.size(); ++i) {
    if (i + 1 == ordered.size() || ordered[i + 1]->x != ordered[i]->x) total += ordered[i]->width;
  }
  std::map<CLunexString, ArrangementPart> laidOut;
  int position = (kPictureWidth - total) / 2;
  for (size_t i = 0; i < ordered.size(); ++i) {
    ArrangementPart part = *ordered[i];
    part.x = position;
    laidOut[part.name] = part;
    if (i + 1 == ordered.size() || ordered[i + 1]->x != ordered[i]->x) position += ordered[i]->width;
  }
  return laidOut;
}

bool CArrangementDrawingHelper::GetPartRectangles(std::vector<ElementRectangle>& rectangles,
                                                  bool assembled) const {
  rectangles.clear();
  const std::map<CLunexString, ArrangementPart> parts = assembled ? m_parts : LayOutParts();
  const auto rectangleOf = [](const ArrangementPart& part) {
    return ElementRectangle{part.x, part.y, part.x + part.width, part.y + part.height};
  };
  for (const auto& [upper, lower] : kArrangementClickablePairs) {
    const auto first = parts.find(upper);
    const auto second = parts.find(lower);
    if (first != parts.end()) {
      ElementRectangle rectangle = rectangleOf(first->second);
      if (second != parts.end()) rectangle.right = second->second.x + second->second.width;
      rectangles.push_back(rectangle);
    } else if (second != parts.end()) {
      rectangles.push_back(rectangleOf(second->second));
    }
  }
  return !rectangles.empty();
}
