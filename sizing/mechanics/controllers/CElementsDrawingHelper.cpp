// CElementsDrawingHelper.cpp - the arrangement drawing's seam, its stand-in answers and the
// page's image map.
#include "mechanics/controllers/CElementsDrawingHelper.h"

#include <cstdio>

#include "foundation/text/CLunexStringList.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// One process-wide pointer decides how both picture questions are answered. When a drawing is
// installed, it answers for the controller and its result is passed on unchanged; when the pointer
// is null, no PNG is made and the rectangles follow from the number of elements in the chain. The
// pointer is looked up at each call, so a drawing installed later takes effect at once. The script
// builder takes such rectangles and a list of titles and turns them into two arrays.
IMechanicsDrawing* g_mechanicsDrawing = nullptr;

}  // namespace

IMechanicsDrawing* GetMechanicsDrawing() { return g_mechanicsDrawing; }

// Ownership stays with the caller, so the drawing must live as long as it is installed; null
// brings back the fixed row.
void SetMechanicsDrawing(IMechanicsDrawing* drawing) { g_mechanicsDrawing = drawing; }

bool CElementsDrawingHelper::DrawToPng(const CLunexString& path) const {
  IMechanicsDrawing* drawing = GetMechanicsDrawing();
  return drawing != nullptr && drawing->DrawElementsChain(m_controller, path);
}

bool CElementsDrawingHelper::GetElementRectangles(std::vector<ElementRectangle>& rectangles) const {
  rectangles.clear();
  // An installed drawing decides alone: when it answers false, the fixed row does not step in.
  if (IMechanicsDrawing* drawing = GetMechanicsDrawing())
    return drawing->GetElementRectangles(m_controller, rectangles);
  const CConnectionElementsController* elements = m_controller.GetConnectionElementsController();
  const int count = elements != nullptr ? elements->GetElementCount() : 0;
  for (int i = 0; i < count; ++i) {
    // Element 2 starts at 20 + 2 * 80 = 180 and ends at 240, which leaves 20 pixels before element
    // 3 at 260.
    const int left = kFirstLeft + i * kPitch;
    rectangles.push_back({left, kTop, left + kWidth, kTop + kHeight});
  }
  return !rectangles.empty();
}

namespace {

// The inside of a single-quoted script string.
CLunexString EscapeScriptTitle(const CLunexString& title) {
  CLunexString escaped;
  for (size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    if (c == '\'' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\r' || c == '\n') {
      // Skipping the LF of a CR LF pair makes it one line end; otherwise the title would show an
      // empty line.
      if (c == '\r' && i + 1 < title.size() && title[i + 1] == '\n') ++i;
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// A rectangle and its title belong together by index alone; the two counts are not compared.
CLunexString MakeImageMapScript(const std::vector<ElementRectangle>& rectangles,
                                const CLunexStringList& titles) {
  CLunexString script = "var IDC_MECHANICS_IMAGE_COORDS = new Array();\r\n\r\n";
  char line[160];
  for (size_t i = 0; i < rectangles.size(); ++i) {
    const ElementRectangle& r = rectangles[i];
    // The edges {20, 100, 80, 160} become '100,20,60,60'. Five ints of at most 11 characters and
    // the fixed text fit the buffer.
    std::snprintf(line, sizeof line, "IDC_MECHANICS_IMAGE_COORDS[%i] = '%i,%i,%i,%i';\r\n",
                  static_cast<int>(i), r.top, r.left, r.right - r.left, r.bottom - r.top);
    script += line;
  }
  script += "\r\n\r\nvar IDC_MECHANICS_IMAGE_TITLES = new Array();\r\n\r\n";
  for (int i = 0; i < titles.GetSize(); ++i) {
    std::snprintf(line, sizeof line, "IDC_MECHANICS_IMAGE_TITLES[%i] = '", i);
    script += line;
    // The title is appended directly, since its length has no bound and the buffer would cut it.
    script += EscapeScriptTitle(titles[i]);
    script += "';\r\n";
  }
  return script;
}
