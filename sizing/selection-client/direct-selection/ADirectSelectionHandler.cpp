// ADirectSelectionHandler.cpp - ownership, selection and the project record of one list.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include <ostream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

namespace {

// The node of the index-th working point below the handler's node.
CLunexString WorkingPointNode(const CLunexString& node, int index) {
  // Load and Save both build the node here, so a change of the key would leave the points of saved
  // projects unread.
  return JoinStoreKey(node, MakeIndexedKey("WORKING_POINT", index));
}

}  // namespace

// The result list exists from the start and is only ever replaced by a new one, so the methods use
// m_results without a null test.
ADirectSelectionHandler::ADirectSelectionHandler()
    : m_results(std::make_unique<CDrives>()), m_searchReport(std::make_unique<CSearchReport>()) {}

// The drives, the selected drive and the filter are copied, so the two handlers can change them
// independently; the axis controller is shared. The details assistant and the search report are
// not taken over: the copy has its own empty report and makes its assistant on the first request.
ADirectSelectionHandler::ADirectSelectionHandler(const ADirectSelectionHandler& other)
    : ADirectSelectionHandler() {
  m_results->Assign(*other.m_results);
  if (other.m_selectedDrive) m_selectedDrive.reset(static_cast<CDrive*>(other.m_selectedDrive->Clone()));
  if (other.m_filter) m_filter.reset(static_cast<ABaseDirectFilter*>(other.m_filter->Clone()));
  m_axis = other.m_axis;
  m_workingPoints = other.m_workingPoints;
  m_stagedControllerList = other.m_stagedControllerList;
}

// Defined here because deleting the owned objects needs their complete types.
ADirectSelectionHandler::~ADirectSelectionHandler() = default;

// The short line is written before the drive is looked at, so a false answer can still have added
// text to the stream.
bool ADirectSelectionHandler::WriteShortDescription(std::ostream& out, const CLunexString& indent) {
  CDetailsAssistent* assistant = GetDetailsAssistant();
  if (assistant == nullptr) return false;
  WriteShortDescriptionLine(out, indent, *assistant);
  if (!m_selectedDrive) return false;
  return m_selectedDrive->WriteLongDescription(out, indent);
}

void ADirectSelectionHandler::SelectDriveAtIndex(const CLunexString& session) {
  const int row = GetSelectedIndex(session);
  if (row < 0 || row >= m_results->GetRowCount() || row == m_selectedIndex) return;
  CDrive* drive = m_results->GetDrive(row);
  if (drive == nullptr) return;
  // The handler keeps a clone, so the selection does not depend on the list, which may be replaced
  // or emptied later.
  SetSelectedDrive(drive);
  m_selectedIndex = row;
}

void ADirectSelectionHandler::DeleteSelectedDrive() { m_selectedDrive.reset(); }

// The page stores the chosen row as text under the session, and the list may have changed since.
// Empty text and a row outside the present list therefore both give -1.
int ADirectSelectionHandler::GetSelectedIndex(const CLunexString& session) {
  const CLunexString key = JoinStoreKey(
      session, CLunexString(ABaseDirectFilter::kDialogRootPrefix) + GetListName() + ".MOTOR_SELECTED");
  const CLunexString text = GetStoreText(key);
  if (text.IsEmpty()) return -1;
  const int32_t row = LeadingInteger(text);
  if (row < 0 || row >= m_results->GetRowCount()) return -1;
  return row;
}

bool ADirectSelectionHandler::Load(const CLunexString& node) {
  DeleteSelectedDrive();
  int32_t count = LeadingInteger(GetStoreText(JoinStoreKey(node, "WORKING_POINT_COUNT")));
  // The count comes from the stored project, so it is capped before it drives the loop. A zero or
  // negative count reads no points.
  if (count > kMaximumWorkingPoints) {
    QNLogTrace::GetInstance().Printf(
        "ADirectSelectionHandler::Load(): %s holds %d working points, %d are read\n", node.c_str(),
        static_cast<int>(count), kMaximumWorkingPoints);
    count = kMaximumWorkingPoints;
  }
  m_workingPoints.clear();
  for (int i = 0; i < count; ++i) {
    const CLunexString pointNode = WorkingPointNode(node, i);
    WorkingPoint point;
    point.xValue = GetStoreText(JoinStoreKey(pointNode, "XVALUE"));
    point.yValue = GetStoreText(JoinStoreKey(pointNode, "YVALUE"));
    point.condition = GetStoreText(JoinStoreKey(pointNode, "CONDITION"));
    m_workingPoints.push_back(point);
  }

  double version = 0;
  // Without a stored version the record is the oldest form (0).
  (void)CQNSStore::GetDouble(JoinStoreKey(node, "__VERSION__"), version);
  // The working points are read before this test, so a record of an older form still delivers
  // them. Its filter, selected drive and results are not read, and the false answer tells the
  // caller.
  if (version < kHandlerVersion) {
    m_results = std::make_unique<CDrives>();
    return false;
  }

  bool result = true;
  // Only the filter decides the answer; if it fails to load, the selection and the results are
  // still read.
  if (ABaseDirectFilter* filter = GetFilter()) result = filter->Load(JoinStoreKey(node, "FILTER"));

  // The result list is about to be replaced. With the old index kept, SelectDriveAtIndex would
  // take the same row number in the new list for the drive already selected.
  m_selectedIndex = -1;
  if (ReadStoreFlag(JoinStoreKey(node, "IS_SELECTION"))) {
    m_selectedDrive = std::make_unique<CDrive>();
    // The DC-bus values are computed anew for the loaded drive. The calculator is given the
    // filter, so the filter must have been loaded before this step.
    if (m_selectedDrive->Load(JoinStoreKey(node, "SELECTED_DRIVE")))
      CalculateDCBusForDrive(m_selectedDrive.get());
  }

  // The results lie directly at the handler's node, beside "FILTER" and "SELECTED_DRIVE", so new
  // keys of the handler must not collide with those of CDrives.
  m_results = std::make_unique<CDrives>();
  // Saved projects may hold no results (the setting to keep them is off); the list is then empty.
  (void)m_results->Load(node);
  return result;
}

bool ADirectSelectionHandler::Save(const CLunexString& node) {
  // The store refuses a write only for a path through a leaf; the filter's answer below tells.
  (void)CQNSStore::SetDouble(JoinStoreKey(node, "__VERSION__"), kHandlerVersion);
  // Only the filter and the selected drive can turn this false; working points and results are
  // written in either case.
  bool result = true;
  if (ABaseDirectFilter* filter = GetFilter()) result = filter->Save(JoinStoreKey(node, "FILTER"));

  SetStoreText(JoinStoreKey(node, "IS_SELECTION"), StoreFlagText(m_selectedDrive != nullptr));
  if (m_selectedDrive && result) result = m_selectedDrive->Save(JoinStoreKey(node, "SELECTED_DRIVE"));

  CLunexString count;
  // Stored as text because Load reads the leading integer of a text.
  count.Format("%d", static_cast<int>(m_workingPoints.size()));
  SetStoreText(JoinStoreKey(node, "WORKING_POINT_COUNT"), count);
  for (size_t i = 0; i < m_workingPoints.size(); ++i) {
    const CLunexString pointNode = WorkingPointNode(node, static_cast<int>(i));
    SetStoreText(JoinStoreKey(pointNode, "XVALUE"), m_workingPoints[i].xValue);
    SetStoreText(JoinStoreKey(pointNode, "YVALUE"), m_workingPoints[i].yValue);
    SetStoreText(JoinStoreKey(pointNode, "CONDITION"), m_workingPoints[i].condition);
  }

  // Always true.
  if (GetStoreText("PROJECT.SETTINGS.SAVESEARCHRESULTS") != "false") (void)m_results->Save(node);
  return result;
}

CLunexString ADirectSelectionHandler::GetPreselectionErrorText(int code) const {
  static constexpr const char* kKeys[3] = {"ERROR_PRESELECTION_M_MAX", "ERROR_PRESELECTION_M_NENN",
                                           "ERROR_PRESELECTION_M_MAX_M_NENN"};
  return TranslatePreselectionError(code, kKeys);
}

CLunexString ADirectSelectionHandler::TranslatePreselectionError(int code, const char* const (&keys)[3]) {
  // Codes are 1-based: code 2 takes keys[1], for this class "ERROR_PRESELECTION_M_NENN". Codes
  // outside 1 to 3 give an empty text.
  if (code < 1 || code > 3) return CLunexString();
  return Translate(keys[code - 1]);
}

CLunexString ADirectSelectionHandler::GetXUnitLabel() const { return Translate("UPM_UNIT"); }

CLunexString ADirectSelectionHandler::GetYUnitLabel() const { return Translate("NM_UNIT"); }

// The filter is made and initialised on the first request and then kept. While CreateFilter gives
// null, each call tries again, so callers must test the result.
ABaseDirectFilter* ADirectSelectionHandler::GetFilter() {
  if (!m_filter) {
    m_filter.reset(CreateFilter());
    // Always true.
    if (m_filter) (void)m_filter->Init("CDirectSelectionController", GetListName());
  }
  return m_filter.get();
}

CDetailsAssistent* ADirectSelectionHandler::GetDetailsAssistant() {
  if (m_detailsAssistant) {
    // The assistant is handed plain pointers, and the selected drive may have been replaced or
    // deleted since the last call. Each request therefore passes the current ones; fetch the
    // assistant through this method after a change of selection.
    m_detailsAssistant->Reinit(m_selectedDrive.get(), GetFilter(), nullptr);
    return m_detailsAssistant.get();
  }
  m_detailsAssistant.reset(CreateDetailsAssistant());
  if (m_detailsAssistant && m_axis != nullptr) {
    m_detailsAssistant->Init(m_selectedDrive.get(), m_axis, GetFilter(), nullptr);
  }
  return m_detailsAssistant.get();
}

void ADirectSelectionHandler::SetAxisController(CAxisDesignController* axis) {
  // A null is ignored, so an axis once set can be exchanged but not removed.
  if (axis != nullptr) m_axis = axis;
}

void ADirectSelectionHandler::SetSelectedDrive(const CDrive* drive) {
  if (drive == nullptr) return;
  // The clone is made before the old drive is deleted, so passing the currently selected drive
  // itself works.
  m_selectedDrive.reset(static_cast<CDrive*>(drive->Clone()));
}

// The calculator lives only for this call and writes into the drive's own DC-bus values. Without a
// calculator or a drive nothing is changed here.
void ADirectSelectionHandler::CalculateDCBusForDrive(CDrive* drive) {
  std::unique_ptr<ABaseDCBusCalculator> calculator(CreateDCBusCalculator(drive, GetFilter()));
  // Values that cannot be computed stay not computed, which the page shows.
  if (calculator && drive != nullptr) (void)calculator->Calculate(drive->GetDCBusValues(), true);
}
