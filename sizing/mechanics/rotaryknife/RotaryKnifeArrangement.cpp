// RotaryKnifeArrangement.cpp - switches, combination check, store form and page values of the
// rotary knife's arrangement.
#include "mechanics/rotaryknife/RotaryKnifeArrangement.h"

#include <algorithm>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/rotaryknife/CKnifeArrangementSketch.h"

namespace {

// The nine switches in the order they are written and read, with their store names.
struct ArrangementSwitch {
  const char* name;
  bool RotaryKnifeArrangement::*field;
};
// The order matters: GetPictureParts takes the first six entries by index as the switches that
// name picture parts. The names serve as store keys, as page keys with a suffix and as part names,
// so renaming one would leave saved switches unread.
constexpr ArrangementSwitch kArrangementSwitches[] = {
    {"M2", &RotaryKnifeArrangement::m_motor2},
    {"M3", &RotaryKnifeArrangement::m_motor3},
    {"M4", &RotaryKnifeArrangement::m_motor4},
    {"W2", &RotaryKnifeArrangement::m_roller2},
    {"WK1", &RotaryKnifeArrangement::m_rollerCoupling1},
    {"WK2", &RotaryKnifeArrangement::m_rollerCoupling2},
    {"K1", &RotaryKnifeArrangement::m_coupling1},
    {"K2", &RotaryKnifeArrangement::m_coupling2},
    {"G1", &RotaryKnifeArrangement::m_gear},
};

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

// Runs from the constructor, so each default-constructed arrangement asks the application shell.
// The disabled flags depend only on the six switches set before them, so clearing the couplings
// and the gear afterwards does not make them stale.
void RotaryKnifeArrangement::SetDefault() {
  IApplicationShell* shell = GetApplicationShell();
  bool m2 = false, m3 = false, m4 = false, w2 = false, wk1 = false, wk2 = false;
  if (shell == nullptr || !shell->GetDefaultRotaryKnifeCombination(m2, m3, m4, w2, wk1, wk2)) {
    QNLogTrace::GetInstance().GetStream()
        << "RotaryKnifeArrangement::SetDefault() the application database holds no rotary-knife "
           "combination; every part is switched off\n";
  }
  m_motor2 = m2;
  m_motor3 = m3;
  m_motor4 = m4;
  m_roller2 = w2;
  m_rollerCoupling1 = wk1;
  m_rollerCoupling2 = wk2;
  UpdateDisabledFlags();
  m_coupling1 = false;
  m_coupling2 = false;
  m_gear = false;
  m_expanded = true;
}

// Works out the flags from the switches alone, so it can be called at any time. Without W2 the
// four dependent boxes are locked. With W2, M3 and WK1 on, those four are free and W2 is locked
// until M3 is cleared.
void RotaryKnifeArrangement::UpdateDisabledFlags() {
  m_rollerCoupling1Disabled = !m_roller2;
  m_rollerCoupling2Disabled = !m_roller2;
  m_motor3Disabled = !m_roller2;
  m_motor4Disabled = !m_roller2;
  m_roller2Disabled = (m_motor3 || m_motor4) && (m_rollerCoupling1 || m_rollerCoupling2);
}

// Overwrites all nine switches, so none keeps its earlier value. The suffix selects the key: "WK1"
// with "_CHECK" reads WK1_CHECK from a page, with an empty suffix WK1 from a saved node.
void RotaryKnifeArrangement::ReadSwitches(const CLunexString& base, const char* suffix) {
  for (const ArrangementSwitch& entry : kArrangementSwitches) {
    this->*entry.field = GetStoreText(JoinStoreKey(base, CLunexString(entry.name) + suffix)) == "true";
  }
}

// Uses the same table as ReadSwitches, which keeps the written and read keys alike. The disabled
// flags and m_expanded are not among them.
void RotaryKnifeArrangement::WriteSwitches(const CLunexString& base, const char* suffix) const {
  for (const ArrangementSwitch& entry : kArrangementSwitches) {
    SetStoreText(JoinStoreKey(base, CLunexString(entry.name) + suffix), TrueFalse(this->*entry.field));
  }
}

// Leaves the disabled flags and m_expanded alone, so the caller has to run UpdateDisabledFlags
// afterwards.
void RotaryKnifeArrangement::CopySwitches(const RotaryKnifeArrangement& other) {
  for (const ArrangementSwitch& entry : kArrangementSwitches) this->*entry.field = other.*entry.field;
}

// The flags are updated after the check because CheckCombination can itself switch roller
// couplings. This happens for a refused combination too, so flags and switches agree either way.
bool RotaryKnifeArrangement::Load(const CLunexString& node) {
  ReadSwitches(node, "");
  CLunexString message;
  const bool possible = CheckCombination("INIT", message);
  UpdateDisabledFlags();
  return possible;
}

bool RotaryKnifeArrangement::Save(const CLunexString& node) const {
  WriteSwitches(node, "");
  return true;
}

// Changes the roller couplings before the database is asked, and does not undo this on refusal. A
// caller that must keep its switches has to work on a copy, as TakeCheckBoxes does. The message is
// set only on refusal.
bool RotaryKnifeArrangement::CheckCombination(const CLunexString& event, CLunexString& message) {
  if (!m_roller2) {
    m_rollerCoupling1 = false;
    m_rollerCoupling2 = false;
  } else if (!m_rollerCoupling1 && !m_rollerCoupling2) {
    // The user just cleared the only roller coupling: the other one takes its place.
    if (event == "IDC_WK1_CHECK") {
      // With W2 on and WK1 the only coupling, clearing WK1 switches WK2 on. Setting WK1 again here
      // would make the user's click appear to do nothing.
      m_rollerCoupling2 = true;
    } else {
      // Reached for any other event, for example after clearing WK2 as the only coupling, after
      // switching W2 on, or at "INIT".
      m_rollerCoupling1 = true;
    }
  }
  // Without an application shell there is nothing to judge by, and the combination counts as
  // refused.
  IApplicationShell* shell = GetApplicationShell();
  if (shell != nullptr && shell->IsRotaryKnifeCombinationPossible(m_motor2, m_motor3, m_motor4, m_roller2,
                                                                  m_rollerCoupling1, m_rollerCoupling2)) {
    return true;
  }
  message = GetAppText("ERROR_RKCOMBINATION_NOT_POSSIBLE");
  return false;
}

bool RotaryKnifeArrangement::TakeCheckBoxes(CLunexString& message, const CLunexString& page,
                                            const CLunexString& event) {
  // Reading and correction happen on a copy, so a refused combination leaves this object
  // untouched. Only the nine switches are taken back from it, after which the flags are worked out
  // anew.
  RotaryKnifeArrangement posted = *this;
  posted.ReadSwitches(JoinStoreKey(page, kMechanicsVariables), "_CHECK");
  if (!posted.CheckCombination(event, message)) return false;
  CopySwitches(posted);
  UpdateDisabledFlags();
  return true;
}

// Switches and flags go below the page's variables together, so the page never shows new check
// boxes with old locks. M2, K1, K2 and G1 have no disabled flag.
void RotaryKnifeArrangement::WriteCheckBoxes(const CLunexString& page) const {
  const CLunexString base = JoinStoreKey(page, kMechanicsVariables);
  WriteSwitches(base, "_CHECK");
  SetStoreText(JoinStoreKey(base, "WK1_DISABLED"), TrueFalse(m_rollerCoupling1Disabled));
  SetStoreText(JoinStoreKey(base, "WK2_DISABLED"), TrueFalse(m_rollerCoupling2Disabled));
  SetStoreText(JoinStoreKey(base, "W2_DISABLED"), TrueFalse(m_roller2Disabled));
  SetStoreText(JoinStoreKey(base, "M3_DISABLED"), TrueFalse(m_motor3Disabled));
  SetStoreText(JoinStoreKey(base, "M4_DISABLED"), TrueFalse(m_motor4Disabled));
}

// M1 and W1 always come first. With M2, K1 and the gear on, the result is M1, W1, M2, K11, K21,
// G1, G2: the coupling and the gear appear once for each motor present.
std::vector<CLunexString> RotaryKnifeArrangement::GetPictureParts() const {
  std::vector<CLunexString> parts = {"M1", "W1"};
  // The six switches the database judges name parts of their own.
  for (size_t i = 0; i < 6; ++i) {
    if (this->*kArrangementSwitches[i].field) parts.push_back(kArrangementSwitches[i].name);
  }
  // A coupling or the gear is drawn at every motor present: K<motor><coupling>, G<motor>.
  const bool motors[] = {true, m_motor2, m_motor3, m_motor4};
  // Motors are counted from 0 in the array and from 1 in the names, hence motor + 1.
  const auto addPerMotor = [&](bool present, const char* prefix, const char* suffix) {
    if (!present) return;
    for (int motor = 0; motor < 4; ++motor) {
      if (motors[motor]) parts.push_back(prefix + CLunexString(std::to_string(motor + 1)) + suffix);
    }
  };
  addPerMotor(m_coupling1, "K", "1");
  addPerMotor(m_coupling2, "K", "2");
  addPerMotor(m_gear, "G", "");
  return parts;
}

// The second half repeats the titles in reverse order. With both couplings, the gear and M2 on,
// the list is coupling 2, gear, coupling 1, coupling 1, gear, coupling 2. M3 alone adds no second
// half.
bool RotaryKnifeArrangement::GetImageTitles(CLunexStringList& titles) const {
  titles.Clear();
  const CLunexString coupling = GetAppText("TOOLTIP_COUPLING");
  // Adding to a list always succeeds.
  if (m_coupling2) (void)titles.Add(coupling + " 2");
  if (m_gear) (void)titles.Add(GetAppText("TOOLTIP_GEAR"));
  if (m_coupling1) (void)titles.Add(coupling + " 1");
  if (m_motor2 || m_motor4) {
    // The mirrored side of the picture.
    if (m_coupling1) (void)titles.Add(coupling + " 1");
    if (m_gear) (void)titles.Add(GetAppText("TOOLTIP_GEAR"));
    if (m_coupling2) (void)titles.Add(coupling + " 2");
  }
  return titles.GetSize() > 0;
}

// Extends the picture parts for an installed drawing, which is told about the expanded state only
// through the "EMPTY_" names. The built-in sketch gets the plain parts and m_expanded instead.
std::vector<CLunexString> RotaryKnifeArrangement::GetDrawnParts() const {
  std::vector<CLunexString> parts = GetPictureParts();
  // Each motor's shaft to its roller is a part of the drawing of its own.
  const bool motors[] = {true, m_motor2, m_motor3, m_motor4};
  // M1 always has its shaft. With M3 as the only further motor, AXLE_M1 and AXLE_M3 are added.
  for (int motor = 0; motor < 4; ++motor) {
    if (motors[motor]) parts.push_back("AXLE_M" + CLunexString(std::to_string(motor + 1)));
  }
  // The expanded picture outlines the places of the parts switched off, so that each check box
  // can be found in it.
  if (m_expanded) {
    const std::vector<CLunexString> present = GetPictureParts();
    for (const char* offered : CKnifeArrangementSketch::kOfferedParts) {
      // An offered part that is already present gets no outline, so a place is never both drawn
      // and marked empty.
      if (std::find(present.begin(), present.end(), offered) == present.end())
        parts.push_back("EMPTY_" + CLunexString(offered));
    }
  }
  return parts;
}

// Chooses between the installed drawing and the built-in sketch just as WriteMechanicsImage does.
// The two choices must stay alike, or the clickable areas would not fit the picture shown.
bool RotaryKnifeArrangement::GetImageAreas(std::vector<ElementRectangle>& areas) const {
  if (IMechanicsDrawing* drawing = GetMechanicsDrawing())
    return drawing->GetArrangementRectangles(GetDrawnParts(), areas);
  return CKnifeArrangementSketch(GetPictureParts()).GetClickableRectangles(m_expanded, areas);
}

// An empty file name stops the && before anything is drawn. That case and a failed drawing both
// end in the empty picture, so the page variable is written either way.
void RotaryKnifeArrangement::WriteMechanicsImage(const CLunexString& page) const {
  const CLunexString file = MakeTempPngFileName();
  IMechanicsDrawing* installed = GetMechanicsDrawing();
  const bool drawn =
      !file.IsEmpty() &&
      (installed != nullptr ? installed->DrawArrangement(GetDrawnParts(), file)
                            : CKnifeArrangementSketch(GetPictureParts()).DrawToPng(file, m_expanded));
  SetStoreText(MechanicsVariableKey(page, "MECHANICS_IMAGE"),
               drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
}

void RotaryKnifeArrangement::WritePlusMinusImage(const CLunexString& page) const {
  SetStoreText(MechanicsVariableKey(page, "PLUSMINUS_IMAGE"),
               CLunexString("/QNImage/") + (m_expanded ? "RKMinus.gif" : "RKPlus.gif"));
}

void RotaryKnifeArrangement::WriteHideCheckBoxes(const CLunexString& page) const {
  SetStoreText(MechanicsVariableKey(page, "HIDE_CHECKBOXES"), m_expanded ? "false" : "true");
}

// The two answers are dropped on purpose: the script is written even when both lists are empty,
// which replaces the one left from an earlier arrangement.
void RotaryKnifeArrangement::WriteImageScript(const CLunexString& page) const {
  std::vector<ElementRectangle> areas;
  // A picture without couplings or gear has no areas and no titles.
  (void)GetImageAreas(areas);
  CLunexStringList titles;
  (void)GetImageTitles(titles);
  SetStoreText(MechanicsVariableKey(page, "SCRIPT_DATA"), MakeImageMapScript(areas, titles));
}
