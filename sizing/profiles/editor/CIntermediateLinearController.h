// CIntermediateLinearController.h - the phase-list editor of linear motion profiles, shared by the
// standard linear page, the flying cut-off page and the roll-feed page.
//
// It builds linear phases from the single-phase tab (with the checks a user's input must pass),
// recalculates the phase chain, writes the linear phase table and diagram, creates the linear
// assistants, and owns the jerk limit: a switch and a jerk that, while the jerk is above the
// profile's minimal jerk, let the acceleration of each phase rise and fall with that jerk instead
// of jumping. The jerk limit changes the effective travel, the diagram and what the motor search
// sees, and the details button reports it as an RTF document.
//
// All keys lie below P = S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE" whatever the subclass. The page
// fields only remember what the user typed; the phases keep their own values.
//
// Invariants:
//  1. The named values JERK_ENABLED (bool) and JERK (a technical value) are always held.
//  2. The stored jerk is never negative: the page's entry is taken as its absolute value, and a
//     text that is no finite number stores 0.
#pragma once

#include <array>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "profiles/editor/CStandardMotionProfileController.h"

class CLinearMotionPhase;
class IRichTextDocument;

class CIntermediateLinearController : public CStandardMotionProfileController {
public:
  static const CRuntimeClass kRuntimeClass;

  // The page fields in the order the page writes them.
  enum EField {
    kDistance,
    kDistanceTrapeze,
    kDistanceOneThirdTrapeze,
    kDistanceTriangle,
    kDistanceCamImport,
    kSpeed,
    kSpeedTriangle,
    kSpeedTrapeze,
    kAcceleration,
    kAccelerationTriangle,
    kAccelerationTrapeze,
    kFeedForce,
    kFeedForceTrapeze,
    kFeedForceOneThirdTrapeze,
    kFeedForceTriangle,
    kFeedForceCamImport,
    kAdditionalMass,
    kAdditionalMassTrapeze,
    kAdditionalMassOneThirdTrapeze,
    kAdditionalMassTriangle,
    kAdditionalMassCamImport,
    kMinimumJerk,
    kJerk,
    kEffectiveTravel,
    kFieldCount
  };

  // The fields 0 in the default unit of their dimension; the jerk limit off with jerk 0 in the
  // default jerk unit unless the named values already hold them.
  CIntermediateLinearController();
  CIntermediateLinearController(const CIntermediateLinearController& other);
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The base load; a project stored without the jerk limit gets it switched off with jerk 0.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE"; }
  // The key of the phase table below the session path.
  virtual CLunexString GetPhaseTableKey() const = 0;

  // The base reset, the fields 1-21 zeroed in their default units and written, the jerk limit
  // off with jerk 0 in "61", then the jerk section.
  void ResetPage(const CLunexString& session) override;
  void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const override;
  void GetDistanceCurve(CurvePoints& points) const override;
  void GetSpeedCurve(CurvePoints& points) const override;
  void GetAccelerationCurve(CurvePoints& points) const override;
  void GetJerkCurve(CurvePoints& points) const override;
  CLunexString GetDistanceUnitText() const override { return "[m]"; }
  CLunexString GetDistanceLabel() const override;
  CLunexString GetSpeedUnitText() const override { return "[m/s]"; }
  CLunexString GetSpeedLabel() const override;
  CLunexString GetAccelerationUnitText() const override { return "[m/s^2]"; }
  CLunexString GetAccelerationLabel() const override;
  CLunexString GetJerkUnitText() const override { return "[m/s^3]"; }
  CLunexString GetJerkLabel() const override;
  // The rows at S.<GetPhaseTableKey()>[i], the old rows removed first.
  void FillPhaseTable(const CLunexString& session) override;
  // The twelve check-box defaults of the tabs, then the base page.
  void InitPage(const CLunexString& session) override;
  // The jerk section, then the fields.
  void ReadDialog(const CLunexString& session) override;
  // The jerk section, then the base refresh.
  void RefreshPage(const CLunexString& session, const CLunexString& event, int index) override;
  void RecalculateFrom(CMotionProfile& profile, int index) override;
  void ClearUnusedPhaseValues(AMotionPhase& phase) override;
  CLunexString GetSpeedUnit() const override { return "20"; }
  void WriteFieldValues(const CLunexString& session) override;
  void ReadFieldValues(const CLunexString& session) override;
  [[nodiscard]] AMotionPhase* CreatePhaseFromDialog(const CLunexString& session,
                                                    const CQNTechvalue& startSpeed, int index,
                                                    bool editing) override;
  [[nodiscard]] AMotionProfileAssistent* CreateTrapezeAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateOneThirdTrapezeAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateTriangleAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateCamImportAssistent() const override;

  // Whether the solved phase may be built; false, with the message on page 0, for a negative end
  // speed, time or distance. The end-speed message names the largest deceleration (time and
  // acceleration given) or the shortest distance (time and distance given) that would keep the
  // end speed at 0 or above.
  static bool CheckPhaseResult(double startSpeed, double endSpeed, double time, double distance,
                               bool timeGiven, bool distanceGiven, bool accelerationGiven);
  // The MASS (with the axis's moved mass added) and FORCE cells of a phase-table row; nothing
  // for a missing value.
  void WriteMassCell(const CQNTechvalue* mass, const CLunexString& row) const;
  static void WriteForceCell(const CQNTechvalue* force, const CLunexString& row);
  // MID_SHIFTED_MASS of the owning axis's mechanics in "28"; 0 without an axis or a mechanics.
  double GetAxisShiftedMass() const;
  const CQNTechvalue& GetField(EField field) const { return m_fields[field]; }

  // ---- Jerk limit ----
  bool IsJerkEnabled() const override;
  void SetJerkEnabled(bool enabled);
  const CQNTechvalue* GetStoredJerk() const override;
  // The stored jerk's number and, unless the unit is empty, its unit.
  void SetStoredJerk(double value, const CLunexString& unit);
  // On, with a stored jerk, and the profile's minimal jerk below it (both in "61").
  bool IsJerkLimitationEffective() const override;
  // The largest 4·|a|/t of the linear phases, in the default jerk unit; 0 for an empty profile.
  CQNTechvalue GetMinimumJerk() const;
  // The jerk-limited travel while the limit is effective, else the plain travel; in the default
  // length unit.
  CQNTechvalue ComputeEffectiveTravel() const;
  // The span of positions the linear phases reach when each is built up and down with the jerk
  // ("61"), from 0 and speed 0; in the default length unit.
  static CQNTechvalue GetJerkLimitedTravel(const CQNTechvalue& jerk, const CMotionProfile& profile);
  // The diagram series of the profile under the jerk: empty for an empty profile, the single
  // point (0, 0) for a missing or non-positive jerk.
  static void GetJerkLimitedDistanceCurve(const CMotionProfile& profile, const CQNTechvalue* jerk,
                                          CurvePoints& points);
  static void GetJerkLimitedSpeedCurve(const CMotionProfile& profile, const CQNTechvalue* jerk,
                                       CurvePoints& points);
  static void GetJerkLimitedAccelerationCurve(const CMotionProfile& profile, const CQNTechvalue* jerk,
                                              CurvePoints& points);
  // The jerk section of the page: read back (switch, jerk, units) and written (switch, jerk,
  // minimal jerk, law locks; a jerk not above the minimal one switches the limit off with
  // "MSG_JerkTooSmall").
  void ReadJerkFromDialog(const CLunexString& session);
  virtual void WriteJerkValues(const CLunexString& session);
  void WriteEffectiveTravel(const CLunexString& session);
  // The jerk report as a new temporary RTF file, its web path at P.JERK_REPORT; "" there when no
  // file could be written.
  static void WriteJerkReport(const CIntermediateLinearController& controller, const CLunexString& session);
  // The report's text: title, travels and jerks, then each linear phase with its jerk-limited
  // sub-phases while the limit is effective. Nothing without a controller.
  static void WriteJerkDataText(IRichTextDocument& document, const CIntermediateLinearController* controller);
  // The translation of the key with "\t" and "\n" turned into a tab and a line break.
  static CLunexString GetJerkDataText(const CLunexString& key);

protected:
  CQNTechvalue& Field(EField field) { return m_fields[field]; }

private:
  CQNTechvalue* GetStoredJerkValue();
  // JERK_ENABLED false and JERK 0 in the default jerk unit, each only when it is not held.
  void CreateJerkDefaults();

  std::array<CQNTechvalue, kFieldCount> m_fields;
};
