// CWinderController.cpp - the winder page's events, its requirement values and its report rows.
#include "profiles/winder/CWinderController.h"

#include <iterator>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// Moves the winder's three values between page, project and report. OnDialogEvent drives the page:
// it reads the entries into one CWinderProfileData block, acts on the buttons, and publishes the
// block again with its summary and the requirement values, while InitDialog publishes without
// reading. The page summary and the printed totals both come from WriteTotalsTable, so they show
// the same figures. Load and Save pair the block with the named values that the base class
// handles.
constexpr const char* kWinderDialog = "IDD_MOTION_PROFILE_WINDER";
// The requirement text separates its values by this, and ends each one with it.
constexpr const char* kRequirementSeparator = "||";
// The report writes the times in seconds and the web's path velocity in metres per minute, the
// unit in which a web speed is commonly given.
constexpr const char* kReportTimeUnit = "16";
constexpr const char* kReportPathVelocityUnit = "21";

std::unique_ptr<CObject> CreateWinderController() { return std::make_unique<CWinderController>(); }

// The number in the unit's display format, a blank and the unit's text.
CLunexString WinderReportValue(const char* unit, double value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false, value);
}

void SetWinderPageText(const CLunexString& key, const CLunexString& text) {
  // A page variable the store refuses (a path through a leaf) is only missing from the page.
  (void)CQNSStore::SetString(key, text);
}

}  // namespace

const CRuntimeClass CWinderController::kRuntimeClass = {"CWinderController", 1, &CreateWinderController};

void RegisterWinderProfileControllers() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CWinderController::kRuntimeClass);
}

CWinderController::CWinderController(const CWinderController& other) : CMotionProfileController(other) {
  // The member has just been constructed with its defaults, so without this copy a clone would
  // start with zeros.
  m_profileData.CopyFrom(&other.m_profileData);
}

bool CWinderController::Load(const CLunexString& node) {
  // A project saved before the winder had its page holds no block: the defaults stay.
  (void)m_profileData.Load(JoinStoreKey(node, "WINDER_PROFILE"));
  return ReadData(node);
}

bool CWinderController::Save(const CLunexString& node) {
  const bool blockSaved = m_profileData.Save(JoinStoreKey(node, "WINDER_PROFILE"));
  // WriteData comes first in the condition because a failed block would otherwise short-circuit it
  // and leave the named values unwritten.
  return WriteData(node) && blockSaved;
}

bool CWinderController::OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                      const CLunexString& dialog) {
  if (dialog != kWinderDialog) return true;
  // Cleared before anything else, so an old refusal disappears and only the check at the end can
  // set a new message.
  SetErrorMessage(session, "");
  if (event == "INIT") {
    SetWinderPageText(JoinStoreKey(session, "DLGDATA.DLGVARS.RESET_MESSAGE"),
                      Translate("MSG_ResetProfileData"));
  } else {
    m_profileData.ReadFromDialog(session);
  }
  // Resetting after the read discards what the page posted, and resetting before the write lets
  // the defaults appear at once.
  if (event == "IDC_RESET_BUTTON") ResetPage();
  if (event != "EXIT") {
    m_profileData.WriteToDialog(session);
    WriteSummaryToDialog(session);
    if (event.Find("COMBO") < 0 && event != "IDC_WEITER_BUTTON") WriteRequirementValues(session);
  }
  // Only the next button checks the values, so a negative brake time of -1 stays in the block
  // through other events. The check follows the write-back, leaving the refused number on the page
  // beside its message.
  if (event == "IDC_WEITER_BUTTON" && !ValidateProfileData(session)) SetSubmitEventDoNothing(session);
  handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  return true;
}

void CWinderController::InitDialog(const CLunexString& session) {
  m_profileData.WriteToDialog(session);
  WriteSummaryToDialog(session);
  WriteRequirementValues(session);
}

// Changes the block alone; the page shows the defaults only once the caller writes the block back.
void CWinderController::ResetPage() { m_profileData.SetDefaults(); }

// Success leaves the error line as it is, so the caller has to clear an earlier message first.
bool CWinderController::ValidateProfileData(const CLunexString& session) {
  CLunexString message;
  const bool valid = m_profileData.Validate(message);
  if (!valid) SetErrorMessage(session, message);
  return valid;
}

void CWinderController::WriteRequirementValues(const CLunexString& session) const {
  CLunexString text;
  GetRequirementsText(text);
  const CLunexString base = JoinStoreKey(session, GetDialogVarsPath());
  const CLunexString separator(kRequirementSeparator);
  size_t position = 0;
  // With "10||250||" the first separator is found at 2, MIN_SPEED gets "10" and the search resumes
  // at 4; MAX_SPEED then gets "250" and the position becomes 9, where no separator follows and the
  // loop ends. Pieces beyond the tenth are ignored.
  for (const char* key : kRequirementKeys) {
    const size_t end = text.find(separator, position);
    if (end == CLunexString::npos) break;
    SetWinderPageText(JoinStoreKey(base, key), text.substr(position, end - position));
    position = end + separator.size();
  }
}

bool CWinderController::WriteTotalsTable(ReportRows& rows) const {
  rows.push_back({Translate("Acceleration Time"),
                  WinderReportValue(kReportTimeUnit, m_profileData.GetAccelerationTime(kReportTimeUnit)),
                  Translate("Brake Time"),
                  WinderReportValue(kReportTimeUnit, m_profileData.GetBrakeTime(kReportTimeUnit))});
  // The two empty texts keep the row at four cells, which WriteSummaryToDialog indexes without
  // checking the length.
  rows.push_back(
      {Translate("Path Velocity"),
       WinderReportValue(kReportPathVelocityUnit, m_profileData.GetVelocity(kReportPathVelocityUnit)), "",
       ""});
  return true;
}

bool CWinderController::WritePhaseTable(ReportRows& /*rows*/) const { return false; }

bool CWinderController::WriteTableTitles(ReportRows& /*rows*/) const { return false; }

bool CWinderController::WriteReportTable(const CLunexString& title, ReportRows& rows) const {
  if (title == "Motion Profile Total" || title == "Motion Profile Winder" || title == "Feed Table Total")
    return WriteTotalsTable(rows);
  // These titles are recognised but still answer false, so the caller cannot tell them from an
  // unknown title.
  if (title == "Title Motion Profile" || title == "Title Feed Table") return WriteTableTitles(rows);
  if (title == "Motion Profile" || title == "Feed Table Data") return WritePhaseTable(rows);
  return false;
}

void CWinderController::WriteSummaryToDialog(const CLunexString& session) const {
  ReportRows rows;
  (void)WriteTotalsTable(rows);  // always true
  const CLunexString table = JoinStoreKey(JoinStoreKey(session, GetDialogVarsPath()), "SUMMARY");
  static constexpr const char* kCells[] = {"LABEL1", "VALUE1", "LABEL2", "VALUE2"};
  // Row 0 carries the two times and row 1 the velocity, whose empty LABEL2 and VALUE2 are written
  // as well.
  for (size_t row = 0; row < rows.size(); ++row) {
    const CLunexString rowKey = MakeIndexedKey(table, static_cast<int>(row));
    for (size_t cell = 0; cell < std::size(kCells); ++cell)
      SetWinderPageText(JoinStoreKey(rowKey, kCells[cell]), rows[row][cell]);
  }
}
