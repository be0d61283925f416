// BuildKnifePartPictures.cpp - writes the part bitmaps of the rotary knife's arrangement.
//
// The arrangement picture is composed from one bitmap per part at the place its QM_BITMAPS row
// gives (catalog/sql/rotary_knife.sql). The parts are cut from the arrangement sketch of the
// mechanics library: each part from the sketch with every part present (so a coupling or a gear
// shows the shaft running through it), and for each motor the shaft from the motor to its
// roller, "AXLE_<motor>", from the sketch of the motor and the roller alone (so a place without
// a part still shows the shaft), and the outline of each place a check box switches,
// "EMPTY_<part>", from the expanded sketch without those parts. Usage: knife_part_pictures <output folder>.
#include <FreeImage.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mechanics/rotaryknife/CKnifeArrangementSketch.h"

namespace {

constexpr const char* kKnifeParts[] = {"M1",  "K11", "G1",  "K12", "W1",  "K22", "G2",  "K21", "M2",  "M3",
                                       "K31", "G3",  "K32", "W2",  "K42", "G4",  "K41", "M4",  "WK1", "WK2"};

// A motor's shaft: its motor, its roller and the strip between them (left, top, right, bottom).
struct KnifeAxle {
  const char* motor;
  const char* roller;
  ElementRectangle strip;
};
constexpr KnifeAxle kKnifeAxles[] = {{"M1", "W1", {80, 46, 204, 54}},
                                     {"M2", "W1", {420, 46, 544, 54}},
                                     {"M3", "W2", {80, 130, 204, 138}},
                                     {"M4", "W2", {420, 130, 544, 138}}};

// Draws the sketch of the parts and loads it; null when either fails.
FIBITMAP* DrawKnifeSketch(const std::vector<CLunexString>& parts, const std::string& scratch) {
  if (!CKnifeArrangementSketch(parts).DrawToPng(scratch, false)) return nullptr;
  return FreeImage_Load(FIF_PNG, scratch.c_str(), 0);
}

bool SaveKnifePart(FIBITMAP* sketch, const ElementRectangle& place, const std::string& file) {
  FIBITMAP* cut = FreeImage_Copy(sketch, place.left, place.top, place.right, place.bottom);
  FIBITMAP* opaque = cut != nullptr ? FreeImage_ConvertTo24Bits(cut) : nullptr;
  const bool saved = opaque != nullptr && FreeImage_Save(FIF_BMP, opaque, file.c_str(), BMP_DEFAULT) != FALSE;
  if (opaque != nullptr) FreeImage_Unload(opaque);
  if (cut != nullptr) FreeImage_Unload(cut);
  if (!saved) std::fprintf(stderr, "knife_part_pictures: cannot write %s\n", file.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: knife_part_pictures <output folder>\n");
    return 2;
  }
  FreeImage_Initialise(FALSE);
  const std::string folder = argv[1];
  const std::string scratch = folder + "/knife_sketch.png";
  bool written = true;
  FIBITMAP* whole =
      DrawKnifeSketch(std::vector<CLunexString>(std::begin(kKnifeParts), std::end(kKnifeParts)), scratch);
  if (whole == nullptr) {
    std::fprintf(stderr, "knife_part_pictures: cannot draw the sketch\n");
    return 1;
  }
  for (const char* part : kKnifeParts) {
    ElementRectangle place;
    written = CKnifeArrangementSketch::GetPartRectangle(part, place) &&
              SaveKnifePart(whole, place, folder + "/knife_" + part + ".bmp") && written;
  }
  FreeImage_Unload(whole);
  for (const KnifeAxle& axle : kKnifeAxles) {
    FIBITMAP* shaft = DrawKnifeSketch({axle.motor, axle.roller}, scratch);
    written = shaft != nullptr &&
              SaveKnifePart(shaft, axle.strip, folder + "/knife_AXLE_" + axle.motor + ".bmp") && written;
    if (shaft != nullptr) FreeImage_Unload(shaft);
  }
  // The outlines of the places a check box switches, from the sketch without those parts.
  FIBITMAP* empty = nullptr;
  if (CKnifeArrangementSketch({"M1", "W1"}).DrawToPng(scratch, true))
    empty = FreeImage_Load(FIF_PNG, scratch.c_str(), 0);
  written = empty != nullptr && written;
  for (const char* part : CKnifeArrangementSketch::kOfferedParts) {
    ElementRectangle place;
    written = empty != nullptr && CKnifeArrangementSketch::GetPartRectangle(part, place) &&
              SaveKnifePart(empty, place, folder + "/knife_EMPTY_" + part + ".bmp") && written;
  }
  if (empty != nullptr) FreeImage_Unload(empty);
  std::remove(scratch.c_str());
  FreeImage_DeInitialise();
  return written ? 0 : 1;
}
