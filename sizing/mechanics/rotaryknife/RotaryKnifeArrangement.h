// RotaryKnifeArrangement.h - which parts a rotary knife's fixed arrangement holds, and what its
// page shows of it.
//
// Beside the first motor M1 and the first roller W1, which are always there, the user switches
// three more motors (M2, M3, M4), a second roller (W2), two roller couplings (WK1, WK2), two
// couplings (K1, K2) and a gear (G1) on and off. The application database lists the allowed
// combinations of the first six switches; the couplings and the gear are free.
//
// Invariants:
//  1. The disabled flags follow the switches (UpdateDisabledFlags runs after every change that
//     the arrangement makes itself): WK1, WK2, M3 and M4 are disabled without W2; W2 is disabled
//     while M3 or M4 and a roller coupling are present.
//  2. A combination the database refuses never replaces the held switches.
//  3. With W2 at least one roller coupling is present after CheckCombination.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"

class CLunexStringList;

class RotaryKnifeArrangement {
public:
  // The default combination.
  RotaryKnifeArrangement() { SetDefault(); }

  // The six database switches of the default combination (all off, logged, when the database
  // holds none), the disabled flags, no couplings and no gear, expanded.
  void SetDefault();
  // The nine switches from node.<name> ("true" sets a switch, anything else clears it), judged
  // as at "INIT" (the message dropped), disabled flags updated. The answer is the judgement;
  // a refused combination is kept as loaded.
  [[nodiscard]] bool Load(const CLunexString& node);
  // The nine switches as "true"/"false" at node.<name>; true.
  [[nodiscard]] bool Save(const CLunexString& node) const;
  // The page's nine check boxes judged for the event; on success they become the switches, on
  // refusal the switches stay and message holds the reason. The answer is the judgement.
  [[nodiscard]] bool TakeCheckBoxes(CLunexString& message, const CLunexString& page,
                                    const CLunexString& event);
  // The nine check boxes and the five disabled flags of the page.
  void WriteCheckBoxes(const CLunexString& page) const;
  // Without W2 the roller couplings go; with W2 and none, one comes (WK2 when the event cleared
  // WK1, else WK1). Then the database judges; false with message = the text of
  // "ERROR_RKCOMBINATION_NOT_POSSIBLE" when it refuses.
  [[nodiscard]] bool CheckCombination(const CLunexString& event, CLunexString& message);
  void UpdateDisabledFlags();

  // The picture's web path, or the empty picture when none could be drawn.
  void WriteMechanicsImage(const CLunexString& page) const;
  // "/QNImage/RKMinus.gif" expanded, "/QNImage/RKPlus.gif" collapsed.
  void WritePlusMinusImage(const CLunexString& page) const;
  // "false" expanded, "true" collapsed.
  void WriteHideCheckBoxes(const CLunexString& page) const;
  // The image map of the couplings and the gear as script text.
  void WriteImageScript(const CLunexString& page) const;
  // The clickable areas of the current picture; true when there is one.
  [[nodiscard]] bool GetImageAreas(std::vector<ElementRectangle>& areas) const;
  // Coupling 2, gear, coupling 1 (each when present), mirrored once more when M2 or M4 is
  // present; true when there is one.
  [[nodiscard]] bool GetImageTitles(CLunexStringList& titles) const;
  // The names of the parts the picture is composed from.
  std::vector<CLunexString> GetPictureParts() const;
  // The parts of the installed drawing's picture: those above, each motor's shaft
  // "AXLE_M<motor>" and, expanded, the outline "EMPTY_<part>" of each place switched off.
  std::vector<CLunexString> GetDrawnParts() const;

  int GetNumberOfMotors() const { return 1 + m_motor2 + m_motor3 + m_motor4; }
  int GetNumberOfRollers() const { return m_roller2 ? 2 : 1; }
  int GetNumberOfRollerCouplings() const { return m_roller2 ? m_rollerCoupling1 + m_rollerCoupling2 : 0; }
  // Chain positions from the knife: coupling 2, then the gear, then coupling 1.
  int GetGearIndex() const { return m_coupling2 ? 1 : 0; }
  int GetCouplingIndex(int coupling) const { return coupling == 1 ? m_coupling2 + m_gear : 0; }
  bool HasGear() const { return m_gear; }
  bool HasCoupling(int coupling) const { return coupling == 1 ? m_coupling1 : m_coupling2; }

  bool m_motor2 = false;
  bool m_motor3 = false;
  bool m_motor4 = false;
  bool m_roller2 = false;
  bool m_rollerCoupling1 = false;
  bool m_rollerCoupling2 = false;
  bool m_coupling2 = false;
  bool m_coupling1 = false;
  bool m_gear = false;
  bool m_rollerCoupling1Disabled = false;
  bool m_rollerCoupling2Disabled = false;
  bool m_motor3Disabled = false;
  bool m_motor4Disabled = false;
  bool m_roller2Disabled = false;
  bool m_expanded = true;

private:
  // The switches from base.<name><suffix>.
  void ReadSwitches(const CLunexString& base, const char* suffix);
  void WriteSwitches(const CLunexString& base, const char* suffix) const;
  void CopySwitches(const RotaryKnifeArrangement& other);
};
