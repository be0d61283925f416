// CKnifeArrangementSketch.cpp - the rotary knife's arrangement drawn with cairo.
//
// The part names are drawn with a few strokes of our own (the letters M, W, K, G and the digits
// 1 to 4 are all the picture needs), so the picture looks the same wherever it is made and
// needs no font.
#include "mechanics/rotaryknife/CKnifeArrangementSketch.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "foundation/log/QNLogTrace.h"

namespace {

enum class EArrangementShape { Motor, Coupling, Gear, Roller, RollerCoupling };

// A part's place (left, top, right, bottom), its shape and the name the page's check box shows.
struct ArrangementPlace {
  const char* part;
  EArrangementShape shape;
  ElementRectangle rectangle;
  const char* label;
};

// The upper row (W1) is centred at y 50, the lower row (W2) at y 134; each side runs from its
// motor at the edge over coupling 1, the gear and coupling 2 to the roller in the middle.
constexpr ArrangementPlace kArrangementPlaces[] = {
    {"M1", EArrangementShape::Motor, {10, 30, 80, 70}, "M1"},
    {"K11", EArrangementShape::Coupling, {94, 38, 110, 62}, "K1"},
    {"G1", EArrangementShape::Gear, {122, 32, 162, 68}, "G1"},
    {"K12", EArrangementShape::Coupling, {174, 38, 190, 62}, "K2"},
    {"W1", EArrangementShape::Roller, {204, 34, 420, 66}, "W1"},
    {"K22", EArrangementShape::Coupling, {434, 38, 450, 62}, "K2"},
    {"G2", EArrangementShape::Gear, {462, 32, 502, 68}, "G1"},
    {"K21", EArrangementShape::Coupling, {514, 38, 530, 62}, "K1"},
    {"M2", EArrangementShape::Motor, {544, 30, 614, 70}, "M2"},
    {"M3", EArrangementShape::Motor, {10, 114, 80, 154}, "M3"},
    {"K31", EArrangementShape::Coupling, {94, 122, 110, 146}, "K1"},
    {"G3", EArrangementShape::Gear, {122, 116, 162, 152}, "G1"},
    {"K32", EArrangementShape::Coupling, {174, 122, 190, 146}, "K2"},
    {"W2", EArrangementShape::Roller, {204, 118, 420, 150}, "W2"},
    {"K42", EArrangementShape::Coupling, {434, 122, 450, 146}, "K2"},
    {"G4", EArrangementShape::Gear, {462, 116, 502, 152}, "G1"},
    {"K41", EArrangementShape::Coupling, {514, 122, 530, 146}, "K1"},
    {"M4", EArrangementShape::Motor, {544, 114, 614, 154}, "M4"},
    {"WK1", EArrangementShape::RollerCoupling, {214, 66, 230, 118}, "WK1"},
    {"WK2", EArrangementShape::RollerCoupling, {394, 66, 410, 118}, "WK2"},
};

const ArrangementPlace* FindArrangementPlace(std::string_view part) {
  for (const ArrangementPlace& place : kArrangementPlaces) {
    if (part == place.part) return &place;
  }
  return nullptr;
}

// The shafts: from each motor to its roller, through the places of its side.
struct ArrangementShaft {
  const char* motor;
  const char* roller;
};
constexpr ArrangementShaft kArrangementShafts[] = {{"M1", "W1"}, {"M2", "W1"}, {"M3", "W2"}, {"M4", "W2"}};

// The clickable parts of the first side and of each mirrored side, in the image titles' order.
constexpr const char* kFirstSideClickables[] = {"K12", "G1", "K11"};
constexpr const char* kSecondSideClickables[] = {"K21", "G2", "K22"};
constexpr const char* kFourthSideClickables[] = {"K41", "G4", "K42"};

// The strokes of a character in a cell 4 units wide and 6 high (y downwards); a stroke is a
// polyline of up to 10 points, a character up to 3 strokes.
struct ArrangementStroke {
  int count;
  double points[10][2];
};
struct ArrangementGlyph {
  char character;
  int strokeCount;
  ArrangementStroke strokes[3];
};
constexpr ArrangementGlyph kArrangementGlyphs[] = {
    {'M', 1, {{5, {{0, 6}, {0, 0}, {2, 3.5}, {4, 0}, {4, 6}}}}},
    {'W', 1, {{5, {{0, 0}, {1, 6}, {2, 2.5}, {3, 6}, {4, 0}}}}},
    {'K', 3, {{2, {{0, 0}, {0, 6}}}, {2, {{4, 0}, {0, 4}}}, {2, {{1.4, 2.6}, {4, 6}}}}},
    {'G', 1, {{10, {{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5}, {2, 3.5}}}}},
    {'1', 2, {{3, {{1, 1.2}, {2.2, 0}, {2.2, 6}}}, {2, {{1, 6}, {3.4, 6}}}}},
    {'2', 1, {{7, {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.2}, {0, 6}, {4, 6}}}}},
    {'3', 1, {{9, {{0, 0.5}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2.6, 3}, {4, 4}, {4, 5.2}, {3, 6}}}}},
    {'4', 2, {{3, {{3, 6}, {3, 0}, {0, 4}}}, {2, {{0, 4}, {4.2, 4}}}}},
};
constexpr double kGlyphScale = 1.6;    // pixels per unit: characters 6.4 px wide, 9.6 px high
constexpr double kGlyphAdvance = 6.0;  // units from one character to the next

const ArrangementGlyph* FindArrangementGlyph(char character) {
  for (const ArrangementGlyph& glyph : kArrangementGlyphs) {
    if (glyph.character == character) return &glyph;
  }
  return nullptr;
}

double LabelWidth(std::string_view text) {
  return text.empty() ? 0.0 : ((text.size() - 1) * kGlyphAdvance + 4.0) * kGlyphScale;
}

// The label with its middle at x and its top at y.
void DrawArrangementLabel(cairo_t* cr, std::string_view text, double x, double y) {
  double left = x - LabelWidth(text) / 2;
  cairo_save(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const char character : text) {
    if (const ArrangementGlyph* glyph = FindArrangementGlyph(character)) {
      for (int s = 0; s < glyph->strokeCount; ++s) {
        const ArrangementStroke& stroke = glyph->strokes[s];
        for (int p = 0; p < stroke.count; ++p) {
          const double px = left + stroke.points[p][0] * kGlyphScale;
          const double py = y + stroke.points[p][1] * kGlyphScale;
          if (p == 0) {
            cairo_move_to(cr, px, py);
          } else {
            cairo_line_to(cr, px, py);
          }
        }
      }
    }
    left += kGlyphAdvance * kGlyphScale;
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

constexpr double kLabelHeight = 6 * kGlyphScale;

void SetArrangementColor(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

constexpr unsigned kInk = 0x23445F;       // outlines, shafts and names
constexpr unsigned kMetal = 0xC9D4DE;     // motors and rollers
constexpr unsigned kCoupling = 0xE7B36A;  // couplings
constexpr unsigned kGear = 0x9CC29A;      // gears
constexpr unsigned kBlade = 0x8A1F1F;     // the knife
constexpr unsigned kAbsent = 0xA0A8B0;    // outlines of switched-off places

double Middle(int low, int high) { return (low + high) / 2.0; }

void FillAndOutline(cairo_t* cr, unsigned fill, bool present) {
  if (present) {
    SetArrangementColor(cr, fill);
    cairo_fill_preserve(cr);
  }
  SetArrangementColor(cr, present ? kInk : kAbsent);
  cairo_stroke(cr);
}

void DrawArrangementPart(cairo_t* cr, const ArrangementPlace& place, bool present) {
  const ElementRectangle& r = place.rectangle;
  const double width = r.right - r.left;
  const double height = r.bottom - r.top;
  const bool upperRow = r.bottom < CKnifeArrangementSketch::kPictureHeight / 2;
  cairo_save(cr);
  cairo_set_line_width(cr, present ? 2.0 : 1.0);
  if (!present) {
    static const double kDash[] = {4, 3};
    cairo_set_dash(cr, kDash, 2, 0);
  }
  double labelTop = upperRow ? r.top - kLabelHeight - 4 : r.bottom + 4;
  switch (place.shape) {
    case EArrangementShape::Motor:
      cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, width - 1, height - 1);
      FillAndOutline(cr, kMetal, present);
      labelTop = Middle(r.top, r.bottom) - kLabelHeight / 2;
      break;
    case EArrangementShape::Coupling:
      cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, width - 1, height - 1);
      FillAndOutline(cr, kCoupling, present);
      if (present) {
        cairo_move_to(cr, Middle(r.left, r.right), r.top + 3);
        cairo_line_to(cr, Middle(r.left, r.right), r.bottom - 3);
        cairo_stroke(cr);
      }
      break;
    case EArrangementShape::Gear: {
      // Two wheels in mesh, the small one on the motor's shaft.
      const double centreY = Middle(r.top, r.bottom);
      cairo_arc(cr, r.left + 10, centreY, 9, 0, 6.283185307179586);
      FillAndOutline(cr, kGear, present);
      cairo_arc(cr, r.right - 14, centreY, 13, 0, 6.283185307179586);
      FillAndOutline(cr, kGear, present);
      break;
    }
    case EArrangementShape::Roller:
      cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, width - 1, height - 1);
      FillAndOutline(cr, kMetal, present);
      if (present && std::string_view(place.part) == "W1") {
        // The knife on the first roller.
        SetArrangementColor(cr, kBlade);
        cairo_move_to(cr, Middle(r.left, r.right) - 8, r.top);
        cairo_line_to(cr, Middle(r.left, r.right), r.top - 12);
        cairo_line_to(cr, Middle(r.left, r.right) + 8, r.top);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      labelTop = Middle(r.top, r.bottom) - kLabelHeight / 2;
      break;
    case EArrangementShape::RollerCoupling:
      cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, width - 1, height - 1);
      FillAndOutline(cr, kCoupling, present);
      break;
  }
  SetArrangementColor(cr, present ? kInk : kAbsent);
  if (place.shape == EArrangementShape::RollerCoupling) {
    // Beside the link, outside the rollers' span.
    const double outward = std::string_view(place.part) == "WK1" ? -LabelWidth(place.label) / 2 - 6
                                                                 : LabelWidth(place.label) / 2 + 6;
    DrawArrangementLabel(cr, place.label, (outward < 0 ? r.left : r.right) + outward,
                         Middle(r.top, r.bottom) - kLabelHeight / 2);
  } else {
    DrawArrangementLabel(cr, place.label, Middle(r.left, r.right), labelTop);
  }
  cairo_restore(cr);
}

// The places a check box fills, each outlined once while switched off: the couplings and the
// gear of the other sides repeat the check boxes K1, K2 and G1 of M1's side.
bool IsOfferedPlace(std::string_view part) {
  for (const char* offered : CKnifeArrangementSketch::kOfferedParts) {
    if (part == offered) return true;
  }
  return false;
}

struct CairoPicture {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~CairoPicture() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

}  // namespace

CKnifeArrangementSketch::CKnifeArrangementSketch(std::vector<CLunexString> parts)
    : m_parts(std::move(parts)) {}

bool CKnifeArrangementSketch::Has(const char* part) const {
  return std::find(m_parts.begin(), m_parts.end(), CLunexString(part)) != m_parts.end();
}

bool CKnifeArrangementSketch::GetPartRectangle(const CLunexString& part, ElementRectangle& rectangle) {
  const ArrangementPlace* place = FindArrangementPlace(part);
  if (place == nullptr) return false;
  rectangle = place->rectangle;
  return true;
}

bool CKnifeArrangementSketch::DrawToPng(const CLunexString& path, bool expanded) const {
  CairoPicture picture;
  picture.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight);
  picture.cr = cairo_create(picture.surface);
  cairo_t* cr = picture.cr;
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    QNLogTrace::GetInstance().GetStream() << "CKnifeArrangementSketch::DrawToPng() no picture can be made\n";
    return false;
  }
  SetArrangementColor(cr, 0xFFFFFF);
  cairo_paint(cr);

  // Shafts first, so that the parts stand on them.
  cairo_set_line_width(cr, 3.0);
  SetArrangementColor(cr, kInk);
  for (const ArrangementShaft& shaft : kArrangementShafts) {
    if (!Has(shaft.motor) || !Has(shaft.roller)) continue;
    const ArrangementPlace* motor = FindArrangementPlace(shaft.motor);
    const ArrangementPlace* roller = FindArrangementPlace(shaft.roller);
    const double y = Middle(motor->rectangle.top, motor->rectangle.bottom);
    const bool leftSide = motor->rectangle.right < roller->rectangle.left;
    cairo_move_to(cr, leftSide ? motor->rectangle.right : motor->rectangle.left, y);
    cairo_line_to(cr, leftSide ? roller->rectangle.left : roller->rectangle.right, y);
    cairo_stroke(cr);
  }
  for (const ArrangementPlace& place : kArrangementPlaces) {
    const bool present = Has(place.part);
    if (present || (expanded && IsOfferedPlace(place.part))) DrawArrangementPart(cr, place, present);
  }

  const cairo_status_t written = cairo_surface_write_to_png(picture.surface, path.c_str());
  if (written != CAIRO_STATUS_SUCCESS) {
    QNLogTrace::GetInstance().GetStream() << "CKnifeArrangementSketch::DrawToPng() the picture could not be "
                                             "written to "
                                          << path << ": " << cairo_status_to_string(written) << "\n";
    return false;
  }
  return true;
}

bool CKnifeArrangementSketch::GetClickableRectangles(bool /*expanded*/,
                                                     std::vector<ElementRectangle>& rectangles) const {
  rectangles.clear();
  const auto addSide = [&](const char* const(&names)[3]) {
    for (const char* name : names) {
      if (Has(name)) rectangles.push_back(FindArrangementPlace(name)->rectangle);
    }
  };
  addSide(kFirstSideClickables);
  // The mirrored side is M2's, else M4's.
  if (Has("M2")) {
    addSide(kSecondSideClickables);
  } else if (Has("M4")) {
    addSide(kFourthSideClickables);
  }
  return !rectangles.empty();
}
