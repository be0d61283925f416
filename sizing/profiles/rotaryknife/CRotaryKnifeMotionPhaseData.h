// CRotaryKnifeMotionPhaseData.h - the rotary knife described by its duty: cutting angle, the
// shortest and longest format, the highest material speed and one motion law. From these it
// generates the knife tip's two profiles (shortest and longest format), each a cycle of linear
// phases along the knife circle with the cut at material speed in its middle.
//
// The page variables lie below root."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE".
// The generation computes in checked arithmetic: an invalid intermediate value (no knives, a
// law without factors) makes every comparison with it false, and a profile is only built when
// every value of its phases is valid.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CPQCalc.h"
#include "motion/special/ABaseRotaryKnifeData.h"

class CLunexStringList;
class CMotionProfile;
class CQNTechvalue;
class CRotaryKnifeProcessData;

class CRotaryKnifeMotionPhaseData : public ABaseRotaryKnifeData {
public:
  // The four values 0 in their dimensions' default units, the law empty until loaded or reset.
  CRotaryKnifeMotionPhaseData();
  CRotaryKnifeMotionPhaseData(const CRotaryKnifeMotionPhaseData& other);

  // The base's load; a block without a law then gets "LAW_LINEAR".
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // Stores the mechanics; a change of a diameter or of the knife count against values already
  // set (above 0) regenerates both profiles and writes the page.
  void SetMechanics(const CLunexString& root, const CQNTechvalue& cutterDiameter,
                    const CQNTechvalue& cylinderDiameter, int knives);
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override;
  void SetDefaults() override;
  // The update button regenerates both profiles; the magnifier images choose the enlarged one.
  void OnDialogCommand(const CLunexString& root, const CLunexString& controlId) override;
  // Two rows of four texts: the format lengths, the material speed and the cutting angle.
  void GetValueRows(std::vector<CLunexStringList>& rows) override;
  CLunexString GetDialogNode() override;
  [[nodiscard]] bool ValidateProfiles(const CLunexString&) override { return true; }

  // The cutting angle, both format lengths and the material speed, all as used for computing.
  void FillProcessData(CRotaryKnifeProcessData& processData) const;
  // Generates the shortest (minimal) or longest format's profile into the profile, which the
  // caller gives empty. False with the message of the first failing check, or with an empty
  // message for a duty that no sequence covers or whose values are not all valid; then nothing
  // is appended.
  [[nodiscard]] bool BuildProfile(CMotionProfile* profile, CLunexString& errorText, bool minimal) const;
  // BuildProfile for the format length (unit "3") and material speed ("20") given; the stored
  // values are kept.
  [[nodiscard]] bool BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                     double materialSpeed);
  // The checks of the duty in order; false with the text of the first failing one.
  [[nodiscard]] bool Validate(CLunexString& errorText, const CPQCalc& circle, const CPQCalc& cutArc) const;
  CLunexString GetMotionLaw() const;
  // The law choice "MOTION_LAW" with its items below the mode's node, "LAW_LINEAR" selected.
  static void WriteMotionLawList(const CLunexString& root, const CLunexStringList& laws);

private:
  void RegenerateProfiles(const CLunexString& root);
};
