// CRelativePowerOnTimeController.cpp - the quick-profile page: its data object, its events and
// its pictures.
#include "motor-search/pot/CRelativePowerOnTimeController.h"

#include <memory>
#include <stdexcept>

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/OnTimeChart.h"
#include "motion/pot/APOTData.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "results/legends/DiagramLegends.h"

namespace {

// The error line of the quick-profile page.
constexpr int kPOTPage = 2;

std::unique_ptr<CObject> CreateRelativePowerOnTimeController() {
  return std::make_unique<CRelativePowerOnTimeController>();
}

// Events of other dialogs reach this controller too; OnDialogEvent uses this to let them pass
// untouched. A new quick-profile dialog has to be added here and in IsOfDialogClass.
bool IsPOTDialog(const CLunexString& dialog) {
  return dialog == CRelativePowerOnTimeController::kLinearDialog ||
         dialog == CRelativePowerOnTimeController::kRotativeDialog ||
         dialog == CRelativePowerOnTimeController::kRotaryDriveDialog;
}

// Whether the data are of the class the dialog shows.
bool IsOfDialogClass(const APOTData& data, const CLunexString& dialog) {
  if (dialog == CRelativePowerOnTimeController::kLinearDialog)
    return dynamic_cast<const CPOTLinearData*>(&data) != nullptr;
  if (dialog == CRelativePowerOnTimeController::kRotativeDialog)
    return dynamic_cast<const CPOTRotativeData*>(&data) != nullptr;
  if (dialog == CRelativePowerOnTimeController::kRotaryDriveDialog)
    return dynamic_cast<const CPOTRotaryDriveData*>(&data) != nullptr;
  // An unknown dialog matches no class, which makes MatchDataObjectToDialog replace the data.
  return false;
}

// Builds the store key of a page variable: the root, then the dialog's variable group and the name
// joined by a dot.
CLunexString VarsKey(const CLunexString& root, const char* name) {
  return JoinStoreKey(root, CLunexString(CRelativePowerOnTimeController::kDialogVars) + "." + name);
}

// For the project and printout methods, which report missing data by log and return value, whereas
// the page methods throw through GetSafeDataObject.
void LogMissingData() {
  QNLogTrace::GetInstance().GetStream() << CRelativePowerOnTimeController::kMissingDataMessage << "\n";
}

}  // namespace

const CRuntimeClass CRelativePowerOnTimeController::kRuntimeClass = {
    CRelativePowerOnTimeController::kClassName, 1, &CreateRelativePowerOnTimeController};

void RegisterRelativePowerOnTimeController() {
  // Entered among the motion-profile controllers, because this page takes the place of the motion
  // profile on its axis.
  RegisterControllerClass(GetMotionProfileControllerRegistry(),
                          CRelativePowerOnTimeController::kRuntimeClass);
}

CRelativePowerOnTimeController::CRelativePowerOnTimeController(const CRelativePowerOnTimeController& other)
    : CMotionProfileController(other), IPOTDataProvider(other), IPOTDataHolder(other) {
  // A deep copy: the two pages own separate profiles, so an edit in one does not reach the other.
  // A page without data is copied without data, and the copy creates its own on first use.
  if (other.m_dataObject != nullptr) m_dataObject.reset(dynamic_cast<APOTData*>(other.m_dataObject->Clone()));
}

// Defined here because destroying the owned data object needs the complete APOTData type, which
// this file includes.
CRelativePowerOnTimeController::~CRelativePowerOnTimeController() = default;

// No new object is made here; the next FindDataObject creates one with its starting values.
// Pointers handed out earlier by FindDataObject or GetPOTData are invalid afterwards.
void CRelativePowerOnTimeController::ResetData() { m_dataObject.reset(); }

// ---- The data object ----

CPOTMotorSelectionController* CRelativePowerOnTimeController::GetPOTController() const {
  // Looked up through the owning axis on every call and not stored, so a replaced motor selection
  // is noticed. Null without an axis or when its motor selection does not work with quick
  // profiles.
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  return axis != nullptr ? dynamic_cast<CPOTMotorSelectionController*>(axis->GetMotorSelectionController())
                         : nullptr;
}

// The controller of the axis decides the class of the data, so the page itself needs no knowledge
// of the mechanics. Without such a controller the result is null, and the next call tries again.
APOTData* CRelativePowerOnTimeController::FindDataObject() {
  if (m_dataObject == nullptr) {
    if (CPOTMotorSelectionController* controller = GetPOTController())
      m_dataObject.reset(controller->CreatePOTData());
  }
  return m_dataObject.get();
}

// For page code that cannot go on without data. The exception is a runtime_error because that is
// the type OnDialogEvent catches.
APOTData* CRelativePowerOnTimeController::GetSafeDataObject() {
  APOTData* data = FindDataObject();
  if (data == nullptr) throw std::runtime_error(kMissingDataMessage);
  return data;
}

const APOTData* CRelativePowerOnTimeController::GetPOTData() const {
  // Creating the missing object is the page's lazy start, not a change of what it holds.
  return const_cast<CRelativePowerOnTimeController*>(this)->FindDataObject();
}

// The controller has the say; only without one does the class of the held data decide. No object
// is created for the question, and with neither controller nor data the answer is false.
bool CRelativePowerOnTimeController::IsLinearDrive() const {
  if (const CPOTMotorSelectionController* controller = GetPOTController()) return controller->IsLinearDrive();
  return dynamic_cast<const CPOTLinearData*>(m_dataObject.get()) != nullptr;
}

// Brings the held data in line with the opened dialog: missing data are created, fitting data only
// get their moved mass refreshed, and data of another class are replaced. It throws when an object
// is needed and no controller can supply one.
bool CRelativePowerOnTimeController::MatchDataObjectToDialog(const CLunexString& dialog) {
  if (m_dataObject == nullptr) return GetSafeDataObject() != nullptr;
  CPOTMotorSelectionController* controller = GetPOTController();
  if (controller != nullptr) controller->UpdatePOTData(m_dataObject.get());
  if (IsOfDialogClass(*m_dataObject, dialog)) return true;
  // The mechanics of the axis changed: a new object of the controller's class keeps only what
  // every quick profile has in common.
  const std::unique_ptr<APOTData> old = std::move(m_dataObject);
  // The move above has left m_dataObject empty, which is what makes this call create a new object;
  // otherwise it would return the old one.
  APOTData* fresh = GetSafeDataObject();
  // Carried over are the six shares and the acceleration and brake times with their given flags.
  // Speeds and moments are not, as they depend on the class of the data; HandleEvent computes the
  // loads right afterwards.
  fresh->SetAccelerationOnTime(old->GetAccelerationOnTime());
  fresh->SetBrakeOnTime(old->GetBrakeOnTime());
  fresh->SetWorkOnTime(old->GetWorkOnTime());
  fresh->SetSpeedGearOnTime(old->GetSpeedGearOnTime());
  fresh->SetWaitWithPowerOnTime(old->GetWaitWithPowerOnTime());
  fresh->SetWaitWithoutPowerOnTime(old->GetWaitWithoutPowerOnTime());
  fresh->SetAccelerateTimeGiven(old->IsAccelerateTimeGiven());
  fresh->SetBrakeTimeGiven(old->IsBrakeTimeGiven());
  fresh->SetAccelerateTime(old->GetAccelerateTime());
  fresh->SetBrakeTime(old->GetBrakeTime());
  return true;
}

// Passes the page's data to the controller, which writes the phase moments into them. False
// without a controller or when it refuses the class of the data; throws when there are no data.
bool CRelativePowerOnTimeController::CalculateLoads() {
  APOTData* data = GetSafeDataObject();
  CPOTMotorSelectionController* controller = GetPOTController();
  return controller != nullptr && controller->CalculatePOTLoads(data);
}

// ---- The project and the printout ----

bool CRelativePowerOnTimeController::Load(const CLunexString& node) {
  // The object must exist before it can read the node, and its class comes from the motor
  // selection. The axis therefore needs its motor selection in place before this page is loaded.
  APOTData* data = FindDataObject();
  if (data == nullptr) {
    LogMissingData();
    return false;
  }
  return data->Load(node);
}

bool CRelativePowerOnTimeController::Save(const CLunexString& node) {
  // A page that was never opened gets its object here, so the project then stores the starting
  // values.
  APOTData* data = FindDataObject();
  if (data == nullptr) {
    LogMissingData();
    return false;
  }
  return data->Save(node);
}

void CRelativePowerOnTimeController::GetReportTableRows(std::vector<CLunexStringList>& rows) {
  // Without data the rows stay as the caller passed them; the printout goes on and the log tells
  // why the table is missing.
  if (const APOTData* data = FindDataObject()) {
    data->GetTableRows(rows);
  } else {
    LogMissingData();
  }
}

void CRelativePowerOnTimeController::GetReportTableTitles(CLunexStringList& titles) {
  if (const APOTData* data = FindDataObject()) {
    data->GetTableTitles(titles);
  } else {
    LogMissingData();
  }
}

// ---- The page ----

bool CRelativePowerOnTimeController::OnDialogEvent(bool& handled, const CLunexString& session,
                                                   const CLunexString& event, const CLunexString& dialog) {
  // Leaves handled unchanged, so another controller can still take the event.
  if (!IsPOTDialog(dialog)) return true;
  try {
    // False comes from a failed validation on IDC_WEITER_BUTTON; the submit is then cancelled and
    // the user stays on the page.
    if (!HandleEvent(session, event, dialog)) SetSubmitEventDoNothing(session);
  } catch (const std::runtime_error& error) {
    // An axis without a power-on-time controller: the page shows what it holds, nothing more.
    QNLogTrace::GetInstance().GetStream() << error.what() << "\n";
  }
  // Set after an exception as well. IDC_SAVE_UNFINISHED_BUTTON is processed here like other events
  // but reported as not handled, so that it can be acted on elsewhere.
  handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  return true;
}

// One event runs in a fixed order: clear the error, bring the data up to date, compute the loads,
// write the page, validate. Computing has to follow the reading, or the moments would belong to
// the previous input.
bool CRelativePowerOnTimeController::HandleEvent(const CLunexString& session, const CLunexString& event,
                                                 const CLunexString& dialog) {
  // Cleared first, so a message from an earlier validation does not outlive the corrected input.
  SetPageErrorMessage(kPOTPage, "");
  if (event == "IDC_RESET_BUTTON") {
    // The page is not read in this branch, as that would put the old input back. CalculateLoads
    // below then creates the new object, and InitDialog shows its values.
    ResetData();
  } else if (event == "INIT") {
    if (dialog == kLinearDialog)
      SetStoreText(VarsKey(session, "HIDE_EFFECTIVE_TRAVEL"), HidesEffectiveTravel() ? "true" : "false");
    SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.RESET_MESSAGE"), GetAppText("MSG_ResetProfileData"));
    (void)MatchDataObjectToDialog(dialog);
  } else {
    // Covers EXIT and IDC_WEITER_BUTTON too, so the last input is kept when the page is left.
    ReadFromPage(session);
  }
  // Data of a class the controller does not work with keep their loads.
  (void)CalculateLoads();
  // On EXIT the data are still read and computed, but the pictures and values of a closing page
  // are not made again.
  if (event != "EXIT") InitDialog(session);
  // Validation runs for this one button; other events accept incomplete input, so the user can
  // fill the page step by step.
  return event != "IDC_WEITER_BUTTON" || GetSafeDataObject()->Validate();
}

// Expects the loads to be computed already, since it only shows what the data hold. The pictures
// are drawn anew on each call, under new temporary names.
void CRelativePowerOnTimeController::InitDialog(const CLunexString& session) {
  WriteProfileImage(session);
  WritePhaseImages(session);
  WriteToPage(session);
}

void CRelativePowerOnTimeController::ReadFromPage(const CLunexString& root) {
  GetSafeDataObject()->ReadFromDialog(root);
}

// Throws without data, before the requirements text is written.
void CRelativePowerOnTimeController::WriteToPage(const CLunexString& root) {
  GetSafeDataObject()->WriteToDialog(root);
  CLunexString text;
  GetRequirementsText(text);
  WriteValuesText(root, text);
}

void CRelativePowerOnTimeController::WriteProfileImage(const CLunexString& root) {
  const APOTData* data = FindDataObject();
  // The temporary name is registered with the application's temporary files, which remove it.
  const CLunexString file = data != nullptr ? MakeTempPngFileName() : CLunexString();
  // Any failed step, be it no data, no file name or no drawing, ends in the empty picture, so the
  // page never refers to a file that was not drawn.
  const bool drawn = !file.IsEmpty() && RenderOnTimeChart(kProfileRect, this, file);
  SetStoreText(VarsKey(root, "PROFILE_IMAGE"), drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
}

void CRelativePowerOnTimeController::WritePhaseImages(const CLunexString& root) {
  const MotionChartColors colors = GetMotionChartColors();
  // The swatches take their colours from the motion chart's bar colours, so the inputs beside them
  // can be matched to the bars by colour.
  WritePhaseImage(root, colors.accelerationBar, "ACCELERATION_IMAGE");
  WritePhaseImage(root, colors.brakeBar, "BRAKE_IMAGE");
  WritePhaseImage(root, colors.speedGearBar, "SPEED_GEAR_IMAGE");
  WritePhaseImage(root, colors.workBar, "WORK_IMAGE");
  WritePhaseImage(root, colors.waitWithPowerBar, "WAIT_WITH_POWER_IMAGE");
  WritePhaseImage(root, colors.waitWithoutPowerBar, "WAIT_WITHOUT_POWER_IMAGE");
}

void CRelativePowerOnTimeController::WritePhaseImage(const CLunexString& root, const ChartBarColor& color,
                                                     const CLunexString& key) {
  const CLunexString file = MakeTempPngFileName();
  const bool drawn =
      !file.IsEmpty() && RenderColorSwatch(color.gradient ? color.end : color.solid, kSwatchRect, file);
  SetStoreText(JoinStoreKey(root, CLunexString(kDialogVars) + "." + key),
               drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
}

bool CRelativePowerOnTimeController::HidesEffectiveTravel() const {
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  const auto* mechanics =
      axis != nullptr ? dynamic_cast<const CMechanicsController*>(axis->GetMechanicsController()) : nullptr;
  // False without an axis or mechanics, so the field stays visible when nothing is known about the
  // moved parts.
  return mechanics != nullptr && mechanics->IsMovedPartsChoiceZero();
}

void CRelativePowerOnTimeController::DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const {
  DrawOnTimeLegend(canvas, rect);
}
