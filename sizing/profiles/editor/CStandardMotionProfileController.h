// CStandardMotionProfileController.h - the page controller of every motion-profile page that
// edits a profile as an ordered list of phases.
//
// A phase enters the list alone, built from the single-phase tab, or as a group that a profile
// assistant (trapeze, one-third trapeze, triangle, CAM import) generates from its tab. The
// controller turns the page's events into changes of the list, rewrites the page after each
// one, draws the profile diagram, hands a copy of the profile to the motor search and stores the
// profile with the project. What depends on the kind of motion (the phase and assistant classes,
// units, labels, the phase table, the dialog ids) is left to the subclasses.
//
// The page and the controller exchange every value as text in the store below the session path
// S of the request; the page's variables lie below B = S.<GetDialogVarsPath()>. A row index
// counts phases, not groups; selecting any row of a group selects the whole group.
//
// Invariants:
//  1. The controller always owns a profile; reset replaces it by a new empty one.
//  2. Input the page or an assistant rejects never changes the profile: the message goes to the
//     page's error line and the list, its groups and their assistants stay as they were.
//  3. No assistant without phases stays in the profile.
//
// Used on the thread that serves catalogue requests only.
#pragma once

#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"
#include "motion/chart/IProfileDiagramSource.h"
#include "motion/controller/CMotionProfileController.h"

class AMotionPhase;
class AMotionProfileAssistent;
class CMotionProfile;

class CStandardMotionProfileController : public CMotionProfileController, public IProfileDiagramSource {
public:
  static const CRuntimeClass kRuntimeClass;

  // An empty profile, the five time fields 0 in the default unit of dimension "4", and each of
  // the three diagram flags that is not held set to true.
  CStandardMotionProfileController();
  // The named values, a copy of the profile and the time fields; the owner stays null.
  CStandardMotionProfileController(const CStandardMotionProfileController& other);
  ~CStandardMotionProfileController() override;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The named values from node.DATA and, only when they were there, the profile below the node;
  // true when both were read.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The named values to node.DATA, then the profile below the node; true when both were written.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // An event of the main dialog clears the error line (unless it is a "_COMBO" change), does its
  // action (insert, edit or delete a phase or group, reset, cancel, else OnOtherEvent), reads the
  // fields back (not after "INIT" or a reset, whose page still posts the old fields) and rewrites
  // the page and its picture (not after "EXIT", "IDC_WEITER_BUTTON" or "IDC_ABBRECHEN_BUTTON").
  // The image dialog draws the large picture unless it is closed. Always true; handled is false
  // only for "IDC_SAVE_UNFINISHED_BUTTON" and is left alone for any other dialog.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  void InitDialog(const CLunexString& session) override { InitPage(session); }
  // Whether the profile holds at least one phase.
  bool HasMotionProfile() const override { return HasPhases(); }
  const CMotionProfile* GetPhaseListProfile() const override { return m_profile.get(); }

  // A new empty profile, the diagram flags true, the time fields 0 in unit "16" and the five
  // NAME keys of the page "".
  virtual void ResetPage(const CLunexString& session);
  // Every phase-list editor has a legend of its own.
  void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const override = 0;
  // The rows of the phase table below B.
  virtual void FillPhaseTable(const CLunexString& session) = 0;
  // The selected row's values or its group's tab, the tab to show, whether the CAM update is
  // allowed and whether the direction may change. An index outside the profile shows the last row.
  virtual void ShowSelection(const CLunexString& session, int index);
  // The item lists, the five directions "UP", DIRECTION_DISABLED "false" and the chart flags.
  virtual void InitPage(const CLunexString& session);
  // The submitted fields back into the controller (ReadFieldValues).
  virtual void ReadDialog(const CLunexString& session);
  // The fields and the phase table; for an event that is no "_COMBO" change also the summary, the
  // selection, the delete question, the selection key and the chart flags.
  virtual void RefreshPage(const CLunexString& session, const CLunexString& event, int index);
  // An event of the main dialog without a handler here; does nothing.
  virtual void OnOtherEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                            const CLunexString& dialog);
  // Recomputes the phases from the index on; −1 recomputes nothing.
  virtual void RecalculateFrom(CMotionProfile& profile, int index) = 0;
  // Zeroes the values that CONSTANT and WAIT phases do not use.
  virtual void ClearUnusedPhaseValues(AMotionPhase& phase) = 0;
  // The unit id of the speeds the page shows and the direction rules compare.
  virtual CLunexString GetSpeedUnit() const = 0;
  virtual bool IsMainDialog(const CLunexString& dialog) const = 0;
  virtual bool IsImageDialog(const CLunexString& dialog) const = 0;
  // The five time fields to B (TIME, TIME_TRAPEZE, TIME_ONETHIRD_TRAPEZE, TIME_TRIANGLE,
  // TIME_CAM_IMPORT) and back; reading then takes over the chart flags.
  virtual void WriteFieldValues(const CLunexString& session);
  virtual void ReadFieldValues(const CLunexString& session);
  // A new phase from the single-phase tab, computed from the start speed, for the index; null,
  // with the page's error message, when the input is rejected. The caller owns it.
  [[nodiscard]] virtual AMotionPhase* CreatePhaseFromDialog(const CLunexString& session,
                                                            const CQNTechvalue& startSpeed, int index,
                                                            bool editing) = 0;
  // A new assistant of the kind, or null; the caller owns it.
  [[nodiscard]] virtual AMotionProfileAssistent* CreateTrapezeAssistent() const = 0;
  [[nodiscard]] virtual AMotionProfileAssistent* CreateOneThirdTrapezeAssistent() const = 0;
  [[nodiscard]] virtual AMotionProfileAssistent* CreateTriangleAssistent() const = 0;
  [[nodiscard]] virtual AMotionProfileAssistent* CreateCamImportAssistent() const = 0;

  // The motor search's copy of the controller's profile: with the session's
  // "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH" "true" every CAM-import group at full resolution, else a
  // plain copy. Nothing for a null controller.
  static void CopyProfileForMotorSearch(const CStandardMotionProfileController* controller,
                                        CMotionProfile& target);
  void CopyProfileTo(CMotionProfile& target) const;
  // MID_AXIS_SLOPE of the owning axis's mechanics; 0 without an axis or a mechanics.
  double GetAxisSlope() const;
  bool HasCamImportPhase() const;
  bool HasPhases() const;

  // The start speed of the phase at the index in the speed unit: the end speed of the phase
  // before, the profile's start speed for index 0 or an empty profile; −1 or past the end is the
  // place after the last phase.
  CQNTechvalue GetStartSpeedAt(int index) const;
  // A clone of the phase, without assistant, inserted at the index (appended for −1 or past the
  // end); its index.
  int InsertPhaseCopy(const AMotionPhase& phase, int index);
  // A clone of the assistant generates its group after the phase before the index; the profile's
  // new selection index.
  int InsertAssistentPhases(const AMotionProfileAssistent& assistant, int index);
  // B.MOTION_PHASE_SELECTED; −1 when it is absent, negative or not below the phase count.
  int GetSelectedPhase(const CLunexString& session) const;
  // B.MOTION_PHASE_SELECTED; an index that is negative or past the end, compared unsigned, stores
  // the last row (−1 for an empty profile).
  void SetSelectedPhase(int index, const CLunexString& session) const;
  // B.DISTANCE_CHECKED, B.SPEED_CHECKED and B.ACCELERATION_CHECKED from the diagram flags and
  // back: a flag is true only for "true" in any case, false also for an absent key.
  void WriteChartFlags(const CLunexString& session) const;
  void ReadChartFlags(const CLunexString& session);
  // The direction of the single-phase tab and of the four assistant tabs below base.
  static void SetDirectionFields(const CLunexString& base, const CLunexString& direction);
  // The phase-table rows S.<D>.MOTION_PHASE[i] from max(index, 0) to the last phase.
  void RemovePhaseRows(int index, const CLunexString& session) const;
  void FillPhaseTypeItems(const CLunexString& session) const;
  // The law list under MOTION_LAW and the three assistant laws, each "LAW_LINEAR".
  void FillMotionLawItems(const CLunexString& session) const;
  // From max(index − 1, 0) on, each CONSTANT phase after an ACCELERATE or BRAKE phase takes the
  // direction of the most recent one.
  static void PropagateDirections(int index, CMotionProfile& profile);
  // The TIME, START_SPEED and END_SPEED cells of the phase-table row; speeds in the speed unit.
  void WriteTimeCell(const CLunexString& row, const CQNTechvalue* value, bool directionUp) const;
  void WriteStartSpeedCell(const CLunexString& row, const CQNTechvalue* value, bool directionUp) const;
  void WriteEndSpeedCell(const CLunexString& row, const CQNTechvalue* value, bool directionUp) const;

  // The event handlers; each returns the selection it leaves or whether it changed the profile.
  int InsertSinglePhase(const CLunexString& session, int selection);
  void EditSinglePhase(const CLunexString& session, int selection);
  bool DeleteSinglePhase(const CLunexString& session, int selection);
  int InsertAssistentGroup(const CLunexString& event, const CLunexString& session, int selection);
  bool EditAssistentGroup(const CLunexString& event, int selection, const CLunexString& session);
  bool DeleteAssistentGroup(const CLunexString& event, int selection, const CLunexString& session);
  // S."DLGDATA.DLGVARS.DELETE_PHASE_MESSAGE": the question for a single phase or for a group.
  void WriteDeleteMessage(const CLunexString& session, int index) const;
  // The diagram as a new temporary picture, 550 × 210 at B.MOTION_PROFILE_IMAGE or (large)
  // 795 × 490 at MOTION_PROFILE_BIG_IMAGE of the linear page; "/QNImages/leer.gif" when it cannot
  // be drawn.
  void DrawProfileImage(const CLunexString& session, bool large);

  CMotionProfile& GetMotionProfile() { return *m_profile; }
  const CMotionProfile& GetMotionProfile() const { return *m_profile; }
  const CQNTechvalue& GetTimeField() const { return m_time; }
  const CQNTechvalue& GetTimeOneThirdTrapezeField() const { return m_timeOneThirdTrapeze; }
  const CQNTechvalue& GetTimeTrapezeField() const { return m_timeTrapeze; }
  const CQNTechvalue& GetTimeTriangleField() const { return m_timeTriangle; }
  const CQNTechvalue& GetTimeCamImportField() const { return m_timeCamImport; }

protected:
  // B: the session path joined with the page's dialog-variables path.
  CLunexString GetDialogBase(const CLunexString& session) const;
  // The page whose error line the insert and edit handlers use: 1 for a rotative page.
  int GetErrorPage() const;

private:
  void CreateDefaultFlags();
  // The insertion place after the selection: −1 (append) for none, the row after a single phase,
  // the row after a group or −1 when the group ends the list.
  int GetInsertPosition(int selection) const;
  // The first row of the group of the row; the row itself for a single phase.
  int GetFirstRowOfGroup(int row) const;
  // The end speed before the group that starts at the row, as the assistant computes from it.
  double GetGroupStartSpeed(int row, const AMotionProfileAssistent& assistant) const;

  std::unique_ptr<CMotionProfile> m_profile;
  CQNTechvalue m_time;
  CQNTechvalue m_timeOneThirdTrapeze;
  CQNTechvalue m_timeTrapeze;
  CQNTechvalue m_timeTriangle;
  CQNTechvalue m_timeCamImport;
};
