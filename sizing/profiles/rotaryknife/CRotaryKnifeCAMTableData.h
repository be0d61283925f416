// CRotaryKnifeCAMTableData.h - the rotary knife described by two CAM tables, one for the shortest
// (minimal) and one for the longest (maximal) format, each the knife position over one cycle as a
// CAM design tool writes it. From a side's table, format length and material speed it builds the
// page's coarse profile and the full profile (one phase per table line) the motor search sizes on.
//
// A side's table comes from the file posted in the side's file field
// ("...IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM.MIN.CAM_FILE" or ".MAX.CAM_FILE"). A table that does not
// fit the mechanics or the other side is refused by the loader; a side whose duty does not pass
// the checks is emptied. The page variables lie below
// root."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM".
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CPQCalc.h"
#include "motion/cam/CAMTableData.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/special/ABaseRotaryKnifeData.h"

class CLunexStringList;
class CRotaryKnifeProcessData;

class CRotaryKnifeCAMTableData : public ABaseRotaryKnifeData {
public:
  CRotaryKnifeCAMTableData();
  CRotaryKnifeCAMTableData(const CRotaryKnifeCAMTableData& other);

  // Both tables (node.CAM_DATA_MIN, node.CAM_DATA_MAX), both full profiles (node.FULL_PROFILE_MIN,
  // node.FULL_PROFILE_MAX), then the base; answers the base's result.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  void SetMechanics(const CLunexString& root, const CQNTechvalue& cutterDiameter,
                    const CQNTechvalue& cylinderDiameter, int knives) {
    SetMechanicsValues(root, &cutterDiameter, &cylinderDiameter, knives);
  }
  void ReadFromDialog(const CLunexString& root) override;
  // The six values, the update flags, then the roller-diameter check of both tables, whose
  // message is shown in the minimal side's area.
  void WriteToDialog(const CLunexString& root) override;
  // Values 0, tables and page profiles emptied; the full profiles are kept.
  void SetDefaults() override;
  // Import, delete, update and magnifier of either side.
  void OnDialogCommand(const CLunexString& root, const CLunexString& controlId) override;
  // With "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH" "true" below the session the full profile.
  const CMotionProfile& GetMotionProfile(bool minimal) override;
  // Three rows of four texts: the cutting angles, the format lengths, the material speed.
  void GetValueRows(std::vector<CLunexStringList>& rows) override;
  CLunexString GetDialogNode() override;
  // False, with "ERROR_CAM_BOTH_PROFILES" on the empty side, while a table is missing; false
  // with the roller-diameter message in the minimal side's area when a table no longer fits.
  [[nodiscard]] bool ValidateProfiles(const CLunexString& root) override;

  void FillProcessData(CRotaryKnifeProcessData& processData) const;
  // The side's table from the posted file; its cutting angle and format length taken over.
  [[nodiscard]] bool ImportTable(CLunexString& errorText, const CLunexString& root, bool minimal);
  // The side's page (full false) or full profile built anew; on failure the side is emptied.
  [[nodiscard]] bool BuildSide(CLunexString& errorText, bool minimal, bool full);
  [[nodiscard]] bool BuildSideProfile(CLunexString& errorText, bool minimal, bool full,
                                      CMotionProfile& profile) const;
  // Table, both profiles, cutting angle and format length of the side emptied.
  void DeleteSide(bool minimal);
  [[nodiscard]] bool ValidateSide(CLunexString& errorText, const CPQCalc& circle, const CPQCalc& cutArc,
                                  bool minimal) const;
  [[nodiscard]] bool CheckRollerDiameter(CLunexString& errorText, bool minimal) const;
  // The other side's material speed shown in this side's unit.
  void SyncMaterialSpeedUnit(bool minimal);
  // The side's page profile for the format length ("3") and material speed ("20") given; the
  // stored values are kept.
  [[nodiscard]] bool BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                     double materialSpeed);

  const CAMTableData& GetTable(bool minimal) const { return minimal ? m_minTable : m_maxTable; }
  const CMotionProfile& GetFullProfile(bool minimal) const {
    return minimal ? m_minFullProfile : m_maxFullProfile;
  }

private:
  void BuildBoth(const CLunexString& root, bool minimal);

  CAMTableData m_minTable;
  CAMTableData m_maxTable;
  CMotionProfile m_minFullProfile;
  CMotionProfile m_maxFullProfile;
};
