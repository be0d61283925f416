// ApplicationSelectionPage.cpp - the axis's application-selection page "IDD_APPLICATION_SELECTION".
//
// The user picks a mechanics kind and a motion-profile kind; only pairs of the application
// database pass, and the pair's motor-selection class completes the axis. Events of other pages
// (and "IDC_SAVE_UNFINISHED_BUTTON" of this one) go on to the axis's controllers.
#include "mechanics/axis/CAxisDesignController.h"

#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/axis/IMotionProfileKind.h"
#include "mechanics/axis/IMotorSelection.h"

namespace {

// Turns the events of the application-selection page into a choice of mechanics, motion profile
// and motor selection for the axis. State passes through store variables kept below the session
// key: INIT writes the current choice and the permitted pairs there, and the continue button reads
// the user's choice back. That choice is first checked, then applied by creating the controllers,
// and only then are the type variables written, because they are read from the new controllers. An
// event that is still unhandled goes to the controllers in turn.
constexpr const char* kPageKey = "DLGDATA.DLGVARS.IDD_APPLICATION_SELECTION";

// A page variable below the session.
CLunexString PageKey(const CLunexString& session, const char* name) {
  return JoinStoreKey(session, JoinStoreKey(kPageKey, name));
}

// Leaves out the page name, so variables such as SELECTION_TYPE or SEARCH_LIST_TYPE lie beside the
// node of the page and not inside it.
CLunexString DialogVariableKey(const CLunexString& session, const char* name) {
  return JoinStoreKey(session, JoinStoreKey("DLGDATA.DLGVARS", name));
}

// NO_APPLICATION_CHANGING "true" in any case: an existing axis is being edited.
bool IsApplicationChangeLocked(const CLunexString& session) {
  CLunexString text = GetStoreText(DialogVariableKey(session, "NO_APPLICATION_CHANGING"));
  // Only the word itself locks the choice: "TRUE" does, "1" or "yes" does not.
  return text.MakeLower() == "true";
}

// Touches store variables only; the controllers the axis already has stay in place. It also serves
// INIT when the axis lacks one of its three controllers.
void ResetPageChoice(const CLunexString& session) {
  SetStoreText(PageKey(session, "MECHANICS"), "");
  SetStoreText(PageKey(session, "MOTION_PROFILE"), "");
  SetStoreText(PageKey(session, "RESET_EVENT"), "Reset();");
  SetStoreText(PageKey(session, "UNFINISHED_DISABLED"), "false");
}

// "<id>|<partner>,<partner>||" for every id of the kind.
CLunexString MakeCombinationList(IApplicationShell* shell, bool motionProfiles) {
  CLunexString list;
  if (shell == nullptr) return list;
  CLunexStringList ids;
  // The flag picks the kind that is listed, and the partners then come from the opposite kind.
  shell->GetApplicationKinds(motionProfiles, ids);
  for (int i = 0; i < ids.GetSize(); ++i) {
    CLunexStringList partners;
    shell->GetApplicationPartners(ids[i], motionProfiles, partners);
    list += ids[i] + "|";
    // The comma goes before each partner but the first: id A with partners X and Y gives
    // "A|X,Y||", and an id without partners gives "A|||".
    for (int j = 0; j < partners.GetSize(); ++j) list += (j > 0 ? "," : "") + partners[j];
    list += "||";
  }
  return list;
}

// Without a shell the pair counts as unknown. Both the check and the apply step look the pair up
// here, so they follow the same rule.
bool FindMotorSelectionClass(const CLunexString& mechanics, const CLunexString& motionProfile,
                             CLunexString& motorSelection) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr && shell->GetMotorSelectionClass(mechanics, motionProfile, motorSelection);
}

}  // namespace

// The page gets its own events first, then mechanics, motion profile and motor selection in that
// order until one sets handled. The result is true in every case; whether the event was consumed
// shows only in handled.
bool CAxisDesignController::OnDialogEvent(bool& handled, const CLunexString& session,
                                          const CLunexString& event, const CLunexString& dialog) {
  if (dialog == "IDD_APPLICATION_SELECTION") HandleApplicationSelectionEvent(handled, session, event);
  for (CBaseController* controller : {m_mechanics.get(), m_motionProfile.get(), m_motorSelection.get()}) {
    // Tested before each call, so an event that arrives already handled, or that the page has just
    // consumed, reaches no controller.
    if (handled) break;
    // The event is handed on; each controller shows its own failures on its page.
    if (controller != nullptr) (void)controller->OnDialogEvent(handled, session, event, dialog);
  }
  return true;
}

void CAxisDesignController::HandleApplicationSelectionEvent(bool& handled, const CLunexString& session,
                                                            const CLunexString& event) {
  // Clears the message of an earlier attempt, so that after this event only a failure of its own
  // can show.
  SetErrorMessage("");
  if (event == "INIT") {
    WriteInitialSelection(session);
  } else if (event == "IDC_WEITER_BUTTON") {
    // Read before the controllers are replaced; CreateControllers receives it as its keep
    // argument.
    const bool keep = IsApplicationChangeLocked(session);
    // The order matters: applying makes no registration checks of its own and relies on the check
    // having passed.
    if (CheckApplicationSelection(session) && ApplyApplicationSelection(session, keep)) {
      WriteSearchListType(session);
      WriteMotionProfileType(session);
    } else {
      // Reached when either the check or the creation fails. The two type variables then keep
      // their former values.
      SetSubmitEventDoNothing();
    }
  } else if (event == "IDC_ZURUECK_BUTTON") {
    SetCurrentStage("SELECTION_PROJECT_LIST");
  } else if (event == "IDC_RESET_BUTTON") {
    ResetPageChoice(session);
  } else if (event == "IDC_ABBRECHEN_BUTTON") {
    // Without a shell nothing is closed, yet the event still counts as handled below.
    if (IApplicationShell* shell = GetApplicationShell()) shell->CloseCurrentAxis(session);
  }
  // Saving an unfinished axis is the controllers' business.
  if (event != "IDC_SAVE_UNFINISHED_BUTTON") handled = true;
}

// Prepares the page for display. The stored choice is taken from the controllers, not from what
// the page held before, so a choice that was never applied is overwritten.
void CAxisDesignController::WriteInitialSelection(const CLunexString& session) {
  // Emptied first, because only a locked axis fills these two again further down.
  SetStoreText(PageKey(session, "MECHANICS_SELECTED"), "");
  SetStoreText(PageKey(session, "MP_SELECTED"), "");
  // All three are required: an axis with mechanics and a motion profile but no motor selection
  // starts with an empty choice.
  if (m_mechanics != nullptr && m_motionProfile != nullptr && m_motorSelection != nullptr) {
    const CLunexString mechanics = m_mechanics->GetClassName();
    const CLunexString motionProfile = m_motionProfile->GetClassName();
    SetStoreText(PageKey(session, "RESET_EVENT"), "CheckReset(this);");
    SetStoreText(PageKey(session, "UNFINISHED_DISABLED"), "false");
    SetStoreText(PageKey(session, "MECHANICS"), mechanics);
    SetStoreText(PageKey(session, "MOTION_PROFILE"), motionProfile);
    if (IsApplicationChangeLocked(session)) {
      SetStoreText(PageKey(session, "MECHANICS_SELECTED"), mechanics);
      SetStoreText(PageKey(session, "MP_SELECTED"), motionProfile);
    }
  } else {
    ResetPageChoice(session);
  }
  SetStoreText(DialogVariableKey(session, "RESET_MESSAGE"), GetAppText("MSG_ResetFullProfile"));
  SetStoreText(PageKey(session, "MESSAGE_MECHANICS_CHANGED"), GetAppText("MSG_MechanicsChanged"));
  SetStoreText(PageKey(session, "MESSAGE_MP_CHANGED"), GetAppText("MSG_ProfileChanged"));
  SetStoreText(PageKey(session, "MESSAGE_BOTH_CHANGED"), GetAppText("MSG_BothChanged"));
  FillCombinations(session);
}

// Reports the first failure only, mechanics before motion profile and empty before unregistered.
// With both fields empty the user sees MSG_NoMechanicsController. The pair is looked up last
// because that needs two usable ids.
bool CAxisDesignController::CheckApplicationSelection(const CLunexString& session) {
  const CLunexString mechanics = GetStoreText(PageKey(session, "MECHANICS"));
  const CLunexString motionProfile = GetStoreText(PageKey(session, "MOTION_PROFILE"));
  const char* failure = nullptr;
  CLunexString motorSelection;
  if (mechanics.IsEmpty()) {
    failure = "MSG_NoMechanicsController";
  } else if (!IsMechanicsControllerRegistered(mechanics)) {
    failure = "MSG_MechanicsControllerNotImplemented";
  } else if (motionProfile.IsEmpty()) {
    failure = "MSG_NoMotionProfileController";
  } else if (!IsMotionProfileControllerRegistered(motionProfile)) {
    failure = "MSG_MotionProfileControllerNotImplemented";
  } else if (!FindMotorSelectionClass(mechanics, motionProfile, motorSelection) ||
             !IsMotorSelectionControllerRegistered(motorSelection)) {
    // Two cases share this text: the database has no such pair, or it names a class that is not
    // registered.
    failure = "MSG_NoMotorSelectionController";
  }
  if (failure == nullptr) return true;
  SetErrorMessage(GetAppText(failure));
  return false;
}

// Reads the choice from the store again, so it must run on the same values the check has just
// passed.
bool CAxisDesignController::ApplyApplicationSelection(const CLunexString& session, bool keep) {
  const CLunexString mechanics = GetStoreText(PageKey(session, "MECHANICS"));
  const CLunexString motionProfile = GetStoreText(PageKey(session, "MOTION_PROFILE"));
  CLunexString motorSelection;
  // Looked up before any id is set, so a pair without a class leaves the three ids of the axis as
  // they were.
  if (!FindMotorSelectionClass(mechanics, motionProfile, motorSelection)) return false;
  SetString("MECHANIC_ID", mechanics);
  SetString("MOTION_PROFILE_ID", motionProfile);
  SetString("MOTOR_SELECTION_ID", motorSelection);
  return CreateControllers(mechanics, motionProfile, motorSelection, keep);
}

// Writes the pairs in both directions, so partners can be found starting from either field.
void CAxisDesignController::FillCombinations(const CLunexString& session) {
  IApplicationShell* shell = GetApplicationShell();
  SetStoreText(PageKey(session, "MECHANICS_COMBINATIONS"), MakeCombinationList(shell, false));
  SetStoreText(PageKey(session, "MOTION_PROFILE_COMBINATIONS"), MakeCombinationList(shell, true));
}

void CAxisDesignController::WriteSelectionType(const CLunexString& session) {
  SetStoreText(DialogVariableKey(session, "SELECTION_TYPE"), IsDirectSelection() ? "DIRECT" : "FULL_AXIS");
}

// Counterpart of WriteSelectionType and bound to the same two words. Any other text, an empty one
// included, changes neither stage nor controllers.
void CAxisDesignController::ApplySelectionType(const CLunexString& session) {
  const CLunexString selectionType = GetStoreText(DialogVariableKey(session, "SELECTION_TYPE"));
  if (selectionType == "DIRECT") {
    SetCurrentStage("DIRECT_SELECTION");
    // A failure leaves the axis without controllers, which the next page shows.
    (void)CreateDirectSelection();
  } else if (selectionType == "FULL_AXIS") {
    SetCurrentStage("FULL_SELECTION");
    // Each field is written only if its controller exists; otherwise the stored value stays.
    if (m_mechanics != nullptr) SetStoreText(PageKey(session, "MECHANICS"), m_mechanics->GetClassName());
    if (m_motionProfile != nullptr) {
      SetStoreText(PageKey(session, "MOTION_PROFILE"), m_motionProfile->GetClassName());
    }
  }
}

// Must run after the controllers are created. Without a motor selection the variable becomes
// empty, so no type of an earlier selection lingers.
void CAxisDesignController::WriteSearchListType(const CLunexString& session) {
  IMotorSelection* motorSelection = GetMotorSelection();
  SetStoreText(DialogVariableKey(session, "SEARCH_LIST_TYPE"),
               motorSelection != nullptr ? motorSelection->GetSearchListType() : CLunexString());
}

void CAxisDesignController::WriteMotionProfileType(const CLunexString& session) {
  // The cast gives null both for a missing controller and for one that does not implement
  // IMotionProfileKind; either way the type is written as empty text.
  const auto* kind = dynamic_cast<const IMotionProfileKind*>(m_motionProfile.get());
  SetStoreText(DialogVariableKey(session, "MOTION_PROFILE_TYPE"),
               kind != nullptr ? kind->GetProfileKind() : CLunexString());
}
