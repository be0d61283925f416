// ABaseRotaryKnifeData.h - what both descriptions of a rotary knife's motion share: the knife
// drum's mechanics, the two profiles (minimal and maximal format length), their page display and
// phase tables, and the knife's geometry and time formulas.
//
// The formulas read in fixed units (distance "3", length "4", time "16", speed "20", angle "71",
// one turn 360) and never fail: a division by zero (no knives, zero speed) gives an invalid
// result of value 0.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"

class CLunexStringList;
class CMPChart;
class CQNTechvalue;

class ABaseRotaryKnifeData {
public:
  ABaseRotaryKnifeData();
  // Constructs like the default, then copies both profiles; the derived classes copy the values.
  ABaseRotaryKnifeData(const ABaseRotaryKnifeData& other);
  ABaseRotaryKnifeData& operator=(const ABaseRotaryKnifeData&) = delete;
  virtual ~ABaseRotaryKnifeData() = 0;

  // The profiles from node.MIN_MOTION_PROFILE and node.MAX_MOTION_PROFILE (their results
  // ignored), then the values from node.DATA; answers the values' result.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  // Both profiles and the values at the same places; false when one of them could not be stored.
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  // The two diameters (each unchanged when null) and the number of knives, then WriteToDialog.
  virtual void SetMechanicsValues(const CLunexString& root, const CQNTechvalue* cutterDiameter,
                                  const CQNTechvalue* cylinderDiameter, int knives);
  virtual void ReadFromDialog(const CLunexString& root) = 0;
  virtual void WriteToDialog(const CLunexString& root) = 0;
  virtual void SetDefaults() = 0;
  virtual void OnDialogCommand(const CLunexString& root, const CLunexString& controlId) = 0;
  virtual const CMotionProfile& GetMotionProfile(bool minimal);
  // One row of six texts per linear phase: type/direction and name, distance, time,
  // acceleration, start and end speed. True.
  [[nodiscard]] virtual bool GetReportTable(std::vector<CLunexStringList>& rows, bool minimal);
  virtual void GetValueRows(std::vector<CLunexStringList>& rows) = 0;
  virtual CLunexString GetDialogNode() = 0;
  virtual bool GetDrawingOption(bool minimal);
  [[nodiscard]] virtual bool ValidateProfiles(const CLunexString& root) = 0;

  void ReadDisplayOptions(const CLunexString& root);
  // The eight display options, then the phase tables of the minimal and the maximal profile.
  void WriteDisplayOptions(const CLunexString& root);
  // Curve flags "true", selected phases "0", both profiles empty; mechanics unchanged.
  void ResetDisplayOptions();
  void SetMotionProfile(const CMotionProfile& profile, bool minimal);
  // Both normal images, or only the magnified one of the side the flag names. A picture that
  // cannot be drawn shows the empty picture.
  void UpdateProfileImages(const CLunexString& root, bool magnified);
  // The distance, speed and acceleration curves of the minimal or maximal profile (as
  // GetMotionProfile answers it) into the chart.
  void DrawProfileChart(CMPChart& chart, bool minimal);
  void SetErrorMessage(const CLunexString& root, const CLunexString& message, bool minimal);
  // The text holds the minimal and the maximal requirement text around the first "|||"; without
  // it the whole text serves both.
  void SetValuesText(const CLunexString& root, const CLunexString& text);
  void SetMagnifiedProfileIsMinimal(bool minimal) { m_magnifiedProfileIsMinimal = minimal; }

  const CMotionPhaseData& GetData() const { return m_data; }
  CMotionPhaseData& GetData() { return m_data; }

  static double GetCylinderDiameter(const ABaseRotaryKnifeData& data);
  static CQNTechvalue GetCutterCircumference(const ABaseRotaryKnifeData& data);
  static CQNTechvalue GetArcLength(const CQNTechvalue& circumference, const CQNTechvalue& angle);
  static CQNTechvalue GetCuttingLength(const ABaseRotaryKnifeData& data, const CQNTechvalue& circumference,
                                       const CQNTechvalue& angle);
  static CQNTechvalue GetFreeArcPerKnife(const ABaseRotaryKnifeData& data, const CQNTechvalue& arc,
                                         const CQNTechvalue& circumference);
  // distance / speed; the minimal and maximal format times are the same travel time.
  static CQNTechvalue CalculateTravelTime(const CQNTechvalue& distance, const CQNTechvalue& speed);
  static CQNTechvalue CalculateMinFormatTime(const CQNTechvalue& distance, const CQNTechvalue& speed);
  static CQNTechvalue CalculateMaxFormatTime(const CQNTechvalue& distance, const CQNTechvalue& speed);

protected:
  CMotionPhaseData m_data;
  CMotionProfile m_minProfile;
  CMotionProfile m_maxProfile;
  bool m_magnifiedProfileIsMinimal = false;

private:
  void WritePhaseTable(const CLunexString& root, bool minimal);
  void DrawProfileImage(const CLunexString& root, bool minimal, bool magnified);
};
