// DirectSelectionPage.cpp - the page values of one direct-selection list, its page events, and
// the views of the working points in the printed report, the details page and its curves.
//
// Page values live below the session at "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.<list>."; points
// are numbered from 1 there. The handler reads the page before it reacts to an event and writes
// it back afterwards, except for the events that leave the page.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

// Moves the working points, the filter's fields and the result list between a handler's members
// and the page's store, and reacts to the page's buttons. An event other than "INIT" first reads
// the page into the members, then acts on them, and the page is written back unless the event
// leaves it. "INIT" skips the reading, because the members then hold the values the page has yet
// to show. The same points also feed the printed report, the details lines and the curve display,
// with the conditions "0", "1" and "2" translated through the handler's criteria.
constexpr int kPageWorkingPointCount = 6;
constexpr const char* kDirectSelectionDialog = "IDD_DIRECT_SELECTION";

// The number in the display format of the unit id, without the unit.
CLunexString FormatPointValue(const CLunexString& text, const CLunexString& unitId) {
  return FormatValueWithUnit(GetUnitFormatTable(), unitId, false, false, CVariant(text).ToDouble());
}

CLunexString PointLabelKey(int point) {
  CLunexString key;
  key.Format("PUNKT%d", point);
  return key;
}

// The criterion text key of the condition; "" for a point without condition.
CLunexString DirectCriterionKey(const ADirectSelectionHandler& handler, const CLunexString& condition) {
  if (condition == "0") return handler.GetMaxCriterion();
  if (condition == "1") return handler.GetShortTimeCriterion();
  if (condition == "2") return handler.GetContinuousCriterion();
  return CLunexString();
}

}  // namespace

// The list name is part of the key, so the four lists keep separate values on one page. For
// "LINEAR" and the name "V1" the key ends in "LINEAR.V1".
CLunexString ADirectSelectionHandler::PageKey(const CLunexString& session, const CLunexString& name) const {
  return JoinStoreKey(session,
                      CLunexString(ABaseDirectFilter::kDialogRootPrefix) + GetListName() + "." + name);
}

void ADirectSelectionHandler::ReadPageValues(const CLunexString& session) {
  // The page's own fields: reading them always succeeds; the brake option keeps what it cannot take.
  if (ABaseDirectFilter* filter = GetFilter()) (void)filter->ReadDialog(session);
  // The field names are the axis names in upper case plus the point number: the linear family's
  // "v" and "F" give "V1" and "F1" for the first point. WritePageValues has to build them the same
  // way.
  CLunexString x = GetXName(), y = GetYName();
  x.MakeUpper();
  y.MakeUpper();
  // Only as many points are read as the handler holds, so InitWorkingPoints must have sized the
  // list before.
  for (size_t i = 0; i < m_workingPoints.size(); ++i) {
    const CLunexString number = CLunexString().Format("%d", static_cast<int>(i + 1));
    m_workingPoints[i].xValue = GetStoreText(PageKey(session, x + number));
    m_workingPoints[i].yValue = GetStoreText(PageKey(session, y + number));
    m_workingPoints[i].condition = GetStoreText(PageKey(session, "CONDITION" + number));
  }
}

void ADirectSelectionHandler::WritePageValues(const CLunexString& session) {
  // The page's own fields: writing them always succeeds.
  if (ABaseDirectFilter* filter = GetFilter()) (void)filter->WriteDialog(session);
  CLunexString x = GetXName(), y = GetYName();
  x.MakeUpper();
  y.MakeUpper();
  for (size_t i = 0; i < m_workingPoints.size(); ++i) {
    const CLunexString number = CLunexString().Format("%d", static_cast<int>(i + 1));
    // The page gets the number in display format while the member keeps its own text. The next
    // ReadPageValues then takes over the displayed text.
    SetStoreText(PageKey(session, x + number), FormatPointValue(m_workingPoints[i].xValue, GetXUnitId()));
    SetStoreText(PageKey(session, y + number), FormatPointValue(m_workingPoints[i].yValue, GetYUnitId()));
    SetStoreText(PageKey(session, "CONDITION" + number), m_workingPoints[i].condition);
  }
  // The result table goes out with every write of the page, so changed rows need no separate call.
  WriteMotorList(session);
}

void ADirectSelectionHandler::InitWorkingPoints(const CLunexString& session) {
  // A list of another length is replaced by six empty points and its values are lost; a list of
  // six keeps them, which lets a reopened page show the earlier input.
  if (m_workingPoints.size() != kPageWorkingPointCount)
    m_workingPoints.assign(kPageWorkingPointCount, WorkingPoint());
  for (int point = 1; point <= kPageWorkingPointCount; ++point) WriteConditionItems(session, point);
}

void ADirectSelectionHandler::WriteConditionItems(const CLunexString& session, int point) {
  const CLunexString items = PageKey(session, CLunexString().Format("CONDITION%d_ITEMS", point));
  const CLunexString criteria[3] = {GetMaxCriterion(), GetShortTimeCriterion(), GetContinuousCriterion()};
  // The item number doubles as the id that comes back as the point's condition, so the order
  // maximum, short-time, continuous must match DirectCriterionKey: item 2 is the continuous
  // criterion.
  for (int item = 0; item < 3; ++item) {
    const CLunexString itemKey = MakeIndexedKey(items, item);
    SetStoreText(JoinStoreKey(itemKey, "id"), CLunexString().Format("%d", item));
    SetStoreText(JoinStoreKey(itemKey, "text"), Translate(criteria[item] + "_WEB"));
  }
}

// Marks the row on the page only; m_selectedDrive changes when SelectDriveAtIndex is called
// afterwards, as FinishSearch does.
void ADirectSelectionHandler::SelectFirstDrive(const CLunexString& session) {
  if (m_results->GetRowCount() > 0) SetStoreText(PageKey(session, "MOTOR_SELECTED"), "0");
}

// Finds the selected drive again by comparing contents, since the rows of a new search are other
// objects. The first equal row wins, and false leaves the page's mark as it was.
bool ADirectSelectionHandler::ReselectDrive(const CLunexString& session) {
  if (!m_selectedDrive || m_results->GetRowCount() == 0) return false;
  for (int row = 0; row < m_results->GetRowCount(); ++row) {
    if (m_results->GetDrive(row) != nullptr && m_results->GetDrive(row)->IsEqual(m_selectedDrive.get())) {
      SetStoreText(PageKey(session, "MOTOR_SELECTED"), CLunexString().Format("%d", row));
      return true;
    }
  }
  return false;
}

void ADirectSelectionHandler::WriteMotorList(const CLunexString& session) {
  m_results->WriteTable(PageKey(session, "MOTORS"), true);
}

void ADirectSelectionHandler::RemoveMotorList(const CLunexString& session) {
  const CLunexString key = PageKey(session, "MOTORS");
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(key)) (void)CQNSStore::Remove(key);
}

void ADirectSelectionHandler::ResetWorkingPointsChanged(const CLunexString& session) {
  SetStoreText(PageKey(session, "WORKING_POINTS_CHANGED"), "false");
}

bool ADirectSelectionHandler::AreWorkingPointsChanged(const CLunexString& session) const {
  // Anything but the exact text "false" counts as changed, an empty text included, so in doubt the
  // drive is tested again.
  return GetStoreText(PageKey(session, "WORKING_POINTS_CHANGED")) != "false";
}

bool ADirectSelectionHandler::OnDialogEvent(bool& handled, const CLunexString& session,
                                            const CLunexString& event, const CLunexString& dialog) {
  // Events of other dialogs are no error: the answer is true, and handled stays as the caller set
  // it.
  if (dialog != kDirectSelectionDialog) return true;
  ABaseDirectFilter* filter = GetFilter();
  if (event == "INIT") {
    // A library failure leaves combos as they were and is logged by the wrapper.
    if (filter != nullptr) (void)filter->FillControls(session, false);
    InitWorkingPoints(session);
    // With a selected drive the changed mark is left alone, so points edited before the page was
    // reopened still force a test. Without one there is nothing to compare, and the mark is reset.
    if (m_selectedDrive)
      // A selection that is no longer among the results is simply not marked.
      (void)ReselectDrive(session);
    else
      ResetWorkingPointsChanged(session);
  } else {
    // Has to come before the branches, because the speed check, the search and TestDrive work on
    // the members and not on the page.
    ReadPageValues(session);
    if (event.find("_COMBO") != CLunexString::npos || event.find("_CHECK") != CLunexString::npos) {
      // A library failure leaves combos as they were and is logged by the wrapper.
      if (filter != nullptr) (void)filter->OnComboChanged(session, event, false);
    } else if (IsPresetButton(event)) {
      // A library failure leaves combos as they were and is logged by the wrapper.
      if (filter != nullptr) (void)filter->ResetControls(session, false);
    } else if (event == "IDC_ANTRIEB_SUCHEN_BUTTON") {
      // The coming results belong to the points just read, so the mark is reset before the search.
      ResetWorkingPointsChanged(session);
      CLunexString errorText;
      if (CheckSpeeds(errorText, session)) {
        RunSearch();
        if (m_results->GetRowCount() == 0) WriteFailureReport(session);
      } else {
        SetErrorMessage(errorText);
      }
    } else if (event == "IDC_WEITER_BUTTON") {
      // The row marked on the page is taken over first, so that the checks below judge the drive
      // the user sees selected.
      SelectDriveAtIndex(session);
      if (!m_selectedDrive) {
        SetSubmitEventDoNothing();
        SetAcceptCurrentDrive(false);
        // TestDrive runs only when the points changed since the search, which spares a library
        // request for an unchanged page. Without a drive, or with one that fails, the submit event
        // is turned off and the drive is not accepted.
        SetErrorMessage(Translate("MSG_SelectDrive"));
      } else if (AreWorkingPointsChanged(session) && !TestDrive()) {
        SetErrorMessage(Translate("MSG_CurrentDriveWithChangedWorkingPoints"));
        SetAcceptCurrentDrive(false);
        SetSubmitEventDoNothing();
      } else {
        SetAcceptCurrentDrive(true);
        if (IDirectSelectionServices* services = GetDirectSelectionServices())
          services->FinishSelection(session);
      }
    } else if (event == "IDC_DETAILS_BUTTON") {
      SelectDriveAtIndex(session);
      if (!m_selectedDrive) {
        // The details button has the same two checks as the continue button but leaves the accept
        // mark alone, since looking at details decides nothing.
        SetSubmitEventDoNothing();
      } else if (AreWorkingPointsChanged(session) && !TestDrive()) {
        SetErrorMessage(Translate("MSG_CurrentDriveWithChangedWorkingPoints"));
        SetSubmitEventDoNothing();
      }
    } else if (event == "IDC_ZURUECK_BUTTON") {
      SetCurrentStage("SELECTION_PROJECT_LIST");
    }
  }
  // The three events excluded here leave the page, so its values are not written back, even when
  // the continue button was refused above.
  if (event != "EXIT" && event != "IDC_WEITER_BUTTON" && event != "IDC_ZURUECK_BUTTON")
    WritePageValues(session);
  handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  return true;
}

bool ADirectSelectionHandler::WriteReportTable(std::vector<CLunexStringList>& rows,
                                               const CLunexString& section) const {
  // Title and rows must keep the same four columns: label, y value, x value, condition. Any other
  // section gives false and leaves the rows untouched.
  if (section == "Title Working Points") {
    CLunexStringList row;
    row.Add(Translate("IDC_WORKING_POINT_LABEL"));
    row.Add(GetYName() + GetYUnitLabel());
    row.Add(GetXName() + GetXUnitLabel());
    row.Add(Translate("IDC_DIRECT_BEDINGUNG_LABEL"));
    rows.push_back(row);
    return true;
  }
  if (section != "Working Points") return false;
  for (size_t i = 0; i < m_workingPoints.size(); ++i) {
    const WorkingPoint& point = m_workingPoints[i];
    const CLunexString criterion = DirectCriterionKey(*this, point.condition);
    CLunexStringList row;
    row.Add(Translate(PointLabelKey(static_cast<int>(i + 1))));
    row.Add(FormatPointValue(point.yValue, GetYUnitId()));
    row.Add(FormatPointValue(point.xValue, GetXUnitId()));
    row.Add(criterion.IsEmpty() ? CLunexString() : Translate(criterion));
    rows.push_back(row);
  }
  return true;
}

// Gives three lines per point, with ids that carry its number: the second point yields
// "DID_PUNKT2_X", "DID_PUNKT2_Y" and "DID_PUNKT2_CONDITION". A point without condition still gets
// its third line, with an empty value.
void ADirectSelectionHandler::WriteWorkingPointTable(DetailsLineList& lines) const {
  constexpr int kDetailsValueStyle = 4;
  for (size_t i = 0; i < m_workingPoints.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const WorkingPoint& point = m_workingPoints[i];
    const CLunexString label = Translate(PointLabelKey(number));
    const CLunexString criterion = DirectCriterionKey(*this, point.condition);
    const DetailsLine pointLines[3] = {
        {kDetailsValueStyle, CLunexString().Format("DID_PUNKT%d_X", number),
         CLunexString().Format("%s (%s):", label.c_str(), GetXName().c_str()),
         FormatPointValue(point.xValue, GetXUnitId()), GetXUnitLabel()},
        {kDetailsValueStyle, CLunexString().Format("DID_PUNKT%d_Y", number),
         CLunexString().Format("%s (%s):", label.c_str(), GetYName().c_str()),
         FormatPointValue(point.yValue, GetYUnitId()), GetYUnitLabel()},
        {kDetailsValueStyle, CLunexString().Format("DID_PUNKT%d_CONDITION", number),
         CLunexString().Format("%s (%s):", label.c_str(), Translate("IDC_DIRECT_BEDINGUNG_LABEL").c_str()),
         criterion.IsEmpty() ? CLunexString() : Translate(criterion), CLunexString()},
    };
    for (const DetailsLine& line : pointLines) lines.AddLine(line);
  }
}

void ADirectSelectionHandler::GetCurvePoints(SpeedValuePoints& points, int curveKind) const {
  points.clear();
  // Curve kinds 2, 3 and 4 stand for the conditions "0", "1" and "2"; any other kind leaves the
  // list empty. Points without condition therefore appear on no curve.
  const char* condition = curveKind == 2 ? "0" : curveKind == 3 ? "1" : curveKind == 4 ? "2" : nullptr;
  if (condition == nullptr) return;
  for (const WorkingPoint& point : m_workingPoints) {
    if (point.condition == condition)
      points.emplace_back(CVariant(point.xValue).ToDouble(), CVariant(point.yValue).ToDouble());
  }
}
