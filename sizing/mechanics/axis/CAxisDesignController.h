// CAxisDesignController.h - one axis of a sizing project: its three page controllers and its page.
//
// The axis owns a mechanics, a motion-profile and a motor-selection controller, creates them by
// class name from the controller registries, pairs them (the motor selection reads the other two),
// loads and saves them below the axis's project node, routes report sections and page events to
// them and answers what the program asks of an axis. It handles the application-selection page
// "IDD_APPLICATION_SELECTION" itself (ApplicationSelectionPage.cpp).
//
// Invariants:
//  1. Each controller is owned by the axis, null when absent, and has the axis as its owner.
//  2. A full axis has all three controllers, a direct selection only the motor-selection
//     controller "CDirectSelectionController"; an axis loaded with an empty motion-profile class
//     has no motion profile. Only CreateControllers, CreateDirectSelection and Load replace them.
//  3. A failed creation leaves no controller at all; the named values stay.
//
// The motor-selection controller is reached through IMotorSelection and the motion-profile
// controller's kind through IMotionProfileKind; a controller without them gives the neutral
// answers. The details assistant is the motor selection's; its printout does not exist yet, so
// printing and the questions about the printout get the answers for an axis without one.
#pragma once

#include <memory>

#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/CBaseController.h"
#include "mechanics/framework/PageUtilities.h"

class CAxisDesignController;
class CDetailsAssistent;
class IMotorSelection;

// Prints (preview false) or previews the printout of an axis; whether it was written. The shell
// installs it: the printouts lie above this library.
using AxisPrinter = bool (*)(CAxisDesignController& axis, bool preview);
void SetAxisPrinter(AxisPrinter printer);

class CAxisDesignController : public CBaseController {
public:
  static const CRuntimeClass kRuntimeClass;

  // No controllers; the name is the translation of "unnamed".
  CAxisDesignController();
  // The named values and a clone of each controller of the other axis, paired again.
  CAxisDesignController(const CAxisDesignController& other);
  ~CAxisDesignController() override;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override;
  // "AXIS_NAME", "AXIS_DATA.*_ID" and each controller's state below "AXIS_DATA.<KIND>". False when
  // a controller's Save fails (the later ones are then not saved).
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // The name and the three classes from below the node, the controllers created anew and loaded.
  // False when the classes cannot be created (the axis then has no controllers), a mechanics or
  // motion-profile Load fails, or there is no motor selection to load.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // "Mechanics" in the name goes to the mechanics, else "Motion Profile" to the motion profile,
  // else "Motor" or "Values" to the motor selection; false for none or a missing controller.
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& section) override;
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  // The axis's <Comment> and <Quantity> lines one tab deeper than the indent, then the motor
  // selection's description; false without a motor selection.
  [[nodiscard]] bool WriteShortDescription(std::ostream& stream, const CLunexString& indent) override;
  // The application-selection page's events; every event it does not consume goes on to the
  // mechanics, motion-profile and motor-selection controllers, in order, while handled is false.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;

  // ---- Controllers ----
  // Creates the controllers of the classes; with keep, controllers whose classes did not change
  // are kept (see the .cpp). False for an empty motor-selection class (nothing changes) and for a
  // failed creation (no controllers are left).
  [[nodiscard]] bool CreateControllers(const CLunexString& mechanics, const CLunexString& motionProfile,
                                       const CLunexString& motorSelection, bool keep);
  // Drops mechanics and motion profile and makes the motor selection a direct selection (kept
  // when it is one already). False when it cannot be created (no controllers are left).
  [[nodiscard]] bool CreateDirectSelection();
  void DeleteControllers();
  static bool IsMechanicsControllerRegistered(const CLunexString& name);
  static bool IsMotionProfileControllerRegistered(const CLunexString& name);
  static bool IsMotorSelectionControllerRegistered(const CLunexString& name);
  CBaseController* GetMechanicsController() const { return m_mechanics.get(); }
  CBaseController* GetMotionProfileController() const { return m_motionProfile.get(); }
  CBaseController* GetMotorSelectionController() const { return m_motorSelection.get(); }

  // ---- Questions asked of an axis ----
  CLunexString GetAxisName() const { return GetText("AxisName"); }
  void SetAxisName(const CLunexString& name) { SetString("AxisName", name); }
  // The motor selection's answers; false or "" without one.
  bool IsDirectSelection() const;
  bool HasSelectedDrive() const;
  CLunexString GetMotorSelectionSummary() const;
  // The motor selection's details assistant (made on first use, refreshed with the selected
  // drive); null without a motor selection or without details.
  CDetailsAssistent* GetDetailsAssistant() const;
  // Clear the session's error line and print (or preview) the axis's printout through the
  // installed printer (SetAxisPrinter); false without one or when the printout fails.
  [[nodiscard]] bool Print(WindowHandle window);
  [[nodiscard]] bool PrintPreview(WindowHandle window);
  // The details printout's layout key; the axis's application key without a details assistant.
  CLunexString GetPrintLayoutKey() const { return GetApplicationKey(); }
  // The details assistant's application type; "" without one.
  CLunexString GetApplicationType() const { return {}; }
  // The axis's row of the project list below the row path: the name and, with a selected drive,
  // the details assistant's texts of it, else the unfinished texts; true.
  [[nodiscard]] bool WriteSummaryRow(const CLunexString& row);

  // ---- The application-selection page (keys below the session) ----
  // The page's checks of the chosen pair; the first failing one sets its message; false then.
  [[nodiscard]] bool CheckApplicationSelection(const CLunexString& session);
  // The chosen pair and its motor-selection class become the axis's classes and controllers.
  [[nodiscard]] bool ApplyApplicationSelection(const CLunexString& session, bool keep);
  // The stage (and, for a direct selection, the controllers) of the page's SELECTION_TYPE.
  void ApplySelectionType(const CLunexString& session);
  void WriteSelectionType(const CLunexString& session);
  void WriteSearchListType(const CLunexString& session);
  void WriteMotionProfileType(const CLunexString& session);
  // The combination lists of the mechanics and motion-profile kinds.
  void FillCombinations(const CLunexString& session);
  // The page's starting values: the axis's pair (chosen already while an existing axis is
  // edited), the page's messages and the combination lists.
  void WriteInitialSelection(const CLunexString& session);

private:
  [[nodiscard]] IMotorSelection* GetMotorSelection() const;
  // Hands the mechanics and motion profile to the motor selection.
  void PairControllers();
  // A new controller of the class with this axis as owner; null (logged) for an unknown class or
  // a failed creation.
  std::unique_ptr<CBaseController> CreateController(const ControllerRegistry& registry,
                                                    const CLunexString& name);
  void HandleApplicationSelectionEvent(bool& handled, const CLunexString& session, const CLunexString& event);

  std::unique_ptr<CBaseController> m_motionProfile;
  std::unique_ptr<CBaseController> m_motorSelection;
  std::unique_ptr<CBaseController> m_mechanics;
};
