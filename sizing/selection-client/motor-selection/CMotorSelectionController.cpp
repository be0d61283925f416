// CMotorSelectionController.cpp - construction, copy, the project record, the selection and the
// values of the axis's other controllers.
#include "selection-client/motor-selection/CMotorSelectionController.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/internal/SearchSettings.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/search/ABaseDCBusCalculator.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

namespace {

// The key of the drive's cache in the search data; "" for a drive that has none (GetAttribute
// would answer "-").
CLunexString DriveCacheId(const CDrive& drive) {
  // A drive without the attribute gets an empty id here, so callers can test IsEmpty instead of
  // filing or finding a cache under the text "-".
  return drive.HasAttribute("DRIVE_CACHE_DATA_ID") ? drive.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)
                                                   : CLunexString();
}

}  // namespace

CMotorSelectionController::CMotorSelectionController() { Init(); }

// The base classes copy the named values first. Init then creates the empty list and report before
// CopyFrom replaces them. Virtual calls made during construction would reach only this base, whose
// factories return null, so the parts are taken over by cloning and not through Create... calls.
CMotorSelectionController::CMotorSelectionController(const CMotorSelectionController& other)
    : CBaseController(other), IMotorSelection(other) {
  Init();
  CopyFrom(other);
}

CMotorSelectionController::~CMotorSelectionController() {
  // The order in which the owned parts go: results, search data, filter, details assistant,
  // selection, report.
  m_results.reset();
  m_searchData.reset();
  m_filter.reset();
  m_detailsAssistant.reset();
  m_selectedDrive.reset();
  m_searchReport.reset();
}

// Brings every member to the state that the other methods expect: results and report exist and may
// be dereferenced without a check, while filter, search data, selection and assistant are null
// until needed.
void CMotorSelectionController::Init() {
  m_results = std::make_unique<CDrives>();
  m_searchReport = std::make_unique<CSearchReport>();
  m_mechanicsController = nullptr;
  m_motionProfileController = nullptr;
  m_progress = nullptr;
  m_detailsAssistant.reset();
  m_selectedDrive.reset();
  m_searchData.reset();
  m_filter.reset();
  m_searchControllerTypes.Empty();
  m_stagedResultsStarted = false;
}

// Expects that Init has just run. The two controllers are borrowed, so the copy points at the same
// ones as the source until SetControllers gives it others.
void CMotorSelectionController::CopyFrom(const CMotorSelectionController& other) {
  m_mechanicsController = other.m_mechanicsController;
  m_motionProfileController = other.m_motionProfileController;
  m_searchReport = std::make_unique<CSearchReport>();
  m_results = std::make_unique<CDrives>();
  m_results->Assign(*other.m_results);
  m_progress = nullptr;
  // The assistant holds plain pointers to its controller's drive, filter and search data, so it is
  // not taken over. GetDetailsAssistant makes one for the copy on first use.
  m_detailsAssistant.reset();
  m_searchData.reset(other.m_searchData ? other.m_searchData->Clone() : nullptr);
  // A source without a selection leaves this member untouched, which gives the right result only
  // because Init has already emptied it.
  if (other.m_selectedDrive) SetSelectedDrive(other.m_selectedDrive.get());
  m_filter.reset(other.m_filter ? other.m_filter->Clone() : nullptr);
  m_searchControllerTypes = other.m_searchControllerTypes;
  m_stagedResultsStarted = other.m_stagedResultsStarted;
}

// Must run before the first GetFilter call: the filter is initialised with the class names of both
// controllers only at the moment it is created, and a later change here does not repeat that.
void CMotorSelectionController::SetControllers(CBaseController* mechanics, CBaseController* motionProfile) {
  m_mechanicsController = mechanics;
  m_motionProfileController = motionProfile;
}

// GetListKind returns a reference to the local text; the return by value copies it before the
// local goes away.
CLunexString CMotorSelectionController::GetSearchListType() {
  CLunexString kind;
  return GetListKind(kind);
}

// Gives null both without an owner and for an owner of another type, so callers have to check the
// result.
CAxisDesignController* CMotorSelectionController::GetAxisController() const {
  return dynamic_cast<CAxisDesignController*>(GetOwner());
}

// ---- Project, report and page ----

bool CMotorSelectionController::WriteShortDescription(std::ostream& stream, const CLunexString& indent) {
  // Fetching the assistant also refreshes its references, so the line describes the current
  // selection. The line is written even when no drive is selected; only the long description is
  // left out then, and the answer is false.
  CDetailsAssistent* assistant = GetDetailsAssistant();
  if (assistant == nullptr) return false;
  WriteShortDescriptionLine(stream, indent, *assistant);
  const CDrive* drive = HasSelectedDrive() ? GetSelectedDrive() : nullptr;
  return drive != nullptr && drive->WriteLongDescription(stream, indent);
}

bool CMotorSelectionController::Save(const CLunexString& node) {
  // The store refuses a write only for a path through a leaf; the filter's and the drive's
  // answers below tell whether the node takes values.
  (void)CQNSStore::SetDouble(JoinStoreKey(node, "__VERSION__"), kControllerVersion);
  // Starts as true so that a family without a filter does not count as a failed save.
  bool saved = true;
  if (ABaseFilter* filter = GetFilter()) saved = filter->Save(JoinStoreKey(node, "FILTER"));
  (void)CQNSStore::SetBool(JoinStoreKey(node, "IS_SELECTION"), HasSelectedDrive());
  // The && skips the drive once the filter has failed, so a false answer can mean that nothing was
  // written below "SELECTED_DRIVE". The result list that follows is written regardless of this
  // answer.
  if (m_selectedDrive) saved = saved && m_selectedDrive->Save(JoinStoreKey(node, "SELECTED_DRIVE"));
  // Always true.
  if (SaveSearchResultsSetting()) (void)SaveResults(node);
  return saved;
}

// The order matters: the filter comes before the search data, because tracing the data reads it;
// the search data come before the drive, whose cache is computed from them; and the result list
// comes last, because LoadResults needs the finished search data and filter.
bool CMotorSelectionController::Load(const CLunexString& node) {
  m_selectedDrive.reset();
  m_searchData.reset();
  double version = 0;
  // Without a stored version the record is the oldest form (0).
  (void)CQNSStore::GetDouble(JoinStoreKey(node, "__VERSION__"), version);
  // A missing version leaves 0, so both 0 and 4.0 stop here while 5.0 goes on. The list is emptied
  // here because LoadResults, which otherwise replaces it, is not reached. The filter is left as
  // it was.
  if (version < kControllerVersion) {
    m_results = std::make_unique<CDrives>();
    return false;
  }
  ABaseFilter* filter = GetFilter();
  // A filter that does not load keeps its defaults; the search it serves still works.
  if (filter != nullptr) (void)filter->Load(JoinStoreKey(node, "FILTER"));

  // The project keeps no search data: it is built again from the axis as it is now. Data that
  // cannot be built (no motion profile) leave the selection without cache.
  m_searchData.reset(CreateTechnicalSearchData());
  // A local report takes the trace output of loading, so the controller's own search report keeps
  // its content.
  CSearchReport report;
  (void)TraceTechnicalSearchData(report, m_searchData.get(), filter);

  bool selected = false;
  (void)CQNSStore::GetBool(JoinStoreKey(node, "IS_SELECTION"), selected);
  if (selected) {
    m_selectedDrive = std::make_unique<CDrive>();
    if (m_selectedDrive->Load(JoinStoreKey(node, "SELECTED_DRIVE"))) {
      // Null when the search data are missing or of a kind without caches. CalculateDriveCache is
      // still called then, so an override has to accept null search data.
      auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(m_searchData.get());
      std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
          CalculateDriveCache(cached, m_selectedDrive.get(), filter, " ", report));
      const CLunexString id = DriveCacheId(*m_selectedDrive);
      // The search data takes the cache only under an id; otherwise it goes here.
      if (cache && cached != nullptr && !id.IsEmpty()) cached->AddCache(id, cache.release());
      CalculateDCBusForDrive(m_selectedDrive.get(), m_searchData.get());
    }
  }
  return LoadResults(node);
}

// Needs the search data and filter that Load prepares. The old list is replaced before any check,
// so every early return leaves an empty list and not the rows of an earlier project.
bool CMotorSelectionController::LoadResults(const CLunexString& node) {
  m_results = std::make_unique<CDrives>();
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(m_searchData.get());
  ABaseFilter* filter = GetFilter();
  if (cached == nullptr || filter == nullptr) return false;
  // A project saved without its results has no size entry. That is a valid record, so the answer
  // is true with an empty list.
  if (!CQNSStore::Exists(JoinStoreKey(node, "RESULT_ARRAY_SIZE"))) return true;
  const bool loaded = m_results->Load(node);
  CSearchReport report;
  for (int i = 0; i < m_results->GetRowCount(); ++i) {
    CDrive* drive = m_results->GetDrive(i);
    if (drive == nullptr) continue;
    const CLunexString id = DriveCacheId(*drive);
    // Caches are shared by id: if the selected drive was filed by Load and also appears as a row,
    // or two rows carry the same id, the cache is computed once and found again here. Rows without
    // an id get none.
    if (id.IsEmpty() || cached->FindCache(id) != nullptr) continue;
    // AddCache ignores a missing cache.
    cached->AddCache(id, CalculateDriveCache(cached, drive, filter, " ", report));
  }
  return loaded;
}

bool CMotorSelectionController::SaveResults(const CLunexString& node) { return m_results->Save(node); }

// The rows are collected in a local list first, so the context stays unchanged when the family
// answers false, even if it had already added some rows.
bool CMotorSelectionController::WriteReportSection(CReportContext& context, const CLunexString& section) {
  std::vector<CLunexStringList> lines;
  if (!WriteReportRows(lines, section)) return false;
  for (const CLunexStringList& line : lines) {
    ReportRow row;
    for (int text = 0; text < line.GetSize(); ++text) row.push_back(line.GetAt(text));
    context.AddRow(std::move(row));
  }
  return true;
}

bool CMotorSelectionController::WriteReportRows(std::vector<CLunexStringList>& /*rows*/,
                                                const CLunexString& /*section*/) {
  return false;
}

// The comparison is with the whole page name, so a new family's search page has to be added here
// or handled in an override to be recognised.
bool CMotorSelectionController::IsMotorSearchDialog(const CLunexString& dialog) const {
  return dialog == "IDD_MOTORSEARCH_S1" || dialog == "IDD_MOTORSEARCH_LINEAR" ||
         dialog == "IDD_MOTORSEARCH_ROTARY_KNIFE" || dialog == "IDD_MOTORSEARCH_ROTATIVE" ||
         dialog == "IDD_MOTORSEARCH_MAIN_SPINDLE";
}

void CMotorSelectionController::WriteMotorList(const CLunexString& session) {
  m_results->WriteTable(JoinStoreKey(session, kMotorListKey), false);
}

void CMotorSelectionController::RemoveMotorList(const CLunexString& /*session*/) {}

// A missing filter counts as success, because there are no controls that could fail. The
// weight-moment answer comes from the current search data, so it is false until such data exist.
bool CMotorSelectionController::FillFilterControls(const CLunexString& session) {
  ABaseFilter* filter = GetFilter();
  return filter == nullptr || filter->FillControls(session, HasWeightMoment());
}

// Without a filter there is nothing to reject, so the input passes and the message stays as the
// caller set it.
bool CMotorSelectionController::ValidateFilter(CLunexString& message, const CLunexString& session) {
  ABaseFilter* filter = GetFilter();
  return filter == nullptr || filter->Validate(message, session);
}

CLunexString CMotorSelectionController::GetPreselectionErrorText(int code) {
  static constexpr const char* kKeys[3] = {"ERROR_PRESELECTION_M_MAX", "ERROR_PRESELECTION_M_NENN",
                                           "ERROR_PRESELECTION_M_MAX_M_NENN"};
  // Codes start at 1 and the array at 0: code 2 reads kKeys[1], "ERROR_PRESELECTION_M_NENN". The
  // range check keeps 0 and 4 from reading outside the three entries.
  if (code < 1 || code > 3) return CLunexString();
  return Translate(kKeys[code - 1]);
}

// ---- Selection and details ----

void CMotorSelectionController::SetSelectedDrive(const CDrive* drive) {
  if (drive == nullptr) return;
  // The clone is made before reset deletes the old drive, so passing the currently selected drive
  // works. Pointers obtained earlier from GetSelectedDrive are invalid afterwards.
  m_selectedDrive.reset(static_cast<CDrive*>(drive->Clone()));
}

// Call this each time an assistant is needed and do not keep the pointers it hands out: selection,
// filter and search data can be replaced in between, and only this call brings its references up
// to date.
CDetailsAssistent* CMotorSelectionController::GetDetailsAssistant() {
  if (m_detailsAssistant) {
    // Reinit leaves the axis alone. An assistant first made without an axis therefore receives one
    // only through RefreshDetailsAssistant.
    m_detailsAssistant->Reinit(m_selectedDrive.get(), GetFilter(), m_searchData.get());
    return m_detailsAssistant.get();
  }
  m_detailsAssistant.reset(CreateDetailsAssistant());
  CAxisDesignController* axis = GetAxisController();
  if (m_detailsAssistant && axis != nullptr)
    m_detailsAssistant->Init(m_selectedDrive.get(), axis, GetFilter(), m_searchData.get());
  return m_detailsAssistant.get();
}

// The texts are filled only when the answer is true; on false the caller's structure is unchanged.
bool CMotorSelectionController::GetDriveTexts(DriveTexts& texts) {
  if (!HasSelectedDrive()) return false;
  const CDetailsAssistent* assistant = GetDetailsAssistant();
  // An assistant made without an axis is not initialised and holds no drive to name.
  if (assistant == nullptr || !assistant->HasDrive()) return false;
  texts.motor = assistant->GetMotorType();
  texts.series = assistant->GetSeries();
  texts.controller = assistant->GetControllerType();
  texts.additional = assistant->GetAdditionalComponent();
  texts.cooling = assistant->GetCoolingText();
  return true;
}

void CMotorSelectionController::DeleteDetailsAssistant() { m_detailsAssistant.reset(); }

// Differs from GetDetailsAssistant in that an existing assistant is also given the current axis.
// Without an axis it still creates or refreshes the assistant, but does not initialise it.
void CMotorSelectionController::RefreshDetailsAssistant() {
  CDetailsAssistent* assistant = GetDetailsAssistant();
  CAxisDesignController* axis = GetAxisController();
  if (assistant == nullptr || axis == nullptr) return;
  assistant->Init(HasSelectedDrive() ? m_selectedDrive.get() : nullptr, axis, GetFilter(),
                  m_searchData.get());
}

// When the factory gives null, nothing is remembered and the factory is asked again on the next
// call. Callers have to accept null.
ABaseFilter* CMotorSelectionController::GetFilter() {
  if (!m_filter) {
    m_filter.reset(CreateFilter());
    if (m_filter && m_mechanicsController != nullptr && m_motionProfileController != nullptr) {
      // The base's initialisation only sets the defaults; it always succeeds.
      (void)m_filter->Init(m_mechanicsController->GetClassName(), m_motionProfileController->GetClassName());
    }
  }
  return m_filter.get();
}

// The text is overwritten in each case, so a caller's old value never survives a missing filter.
CLunexString& CMotorSelectionController::GetListKind(CLunexString& text) {
  ABaseFilter* filter = GetFilter();
  text = filter != nullptr ? filter->GetListName() : CLunexString();
  return text;
}

// ---- Values of the other two controllers ----

CQNTechvalue CMotorSelectionController::GetProfileValue(const CLunexString& name, const CLunexString& unit) {
  // The cast fails for a null pointer as well as for a controller of another type; both give 0 in
  // the requested unit, which a caller cannot tell from a real value of 0.
  if (const auto* profile = dynamic_cast<const CMotionProfileController*>(m_motionProfileController))
    return profile->GetTechvalue(name, unit);
  return CQNTechvalue(unit, 0.0);
}

CQNTechvalue CMotorSelectionController::GetMechanicsValue(const CLunexString& name,
                                                          const CLunexString& unit) {
  if (const auto* mechanics = dynamic_cast<const CMechanicsController*>(m_mechanicsController))
    return mechanics->GetTechvalue(name, unit);
  return CQNTechvalue(unit, 0.0);
}

bool CMotorSelectionController::IsMechanicsValuePositive(const CLunexString& name) {
  double value = 0;
  // A missing controller, a missing name, 0 and a negative number all answer false, so false does
  // not show that the value exists.
  return m_mechanicsController != nullptr && m_mechanicsController->GetDouble(name, value) && value > 0;
}

bool CMotorSelectionController::GetMechanicsInt(const CLunexString& name, int& value) const {
  return m_mechanicsController != nullptr && m_mechanicsController->GetInt(name, value);
}

// The assignment deletes the old data, together with anything still pointing into them. An
// existing details assistant keeps its old pointer until GetDetailsAssistant or
// RefreshDetailsAssistant runs.
void CMotorSelectionController::SetSearchData(std::unique_ptr<ABaseTechnicalSearchData> searchData) {
  m_searchData = std::move(searchData);
}

// Both parts are read in unit "28" and added: 120 from the mechanics and 15 from the phase give
// 135, and a null phase gives 120. If either part is not a number, the result is 0 and not the
// other part alone.
CQNTechvalue CMotorSelectionController::GetMovedMass(const CPhaseTechnicalValues* phase) {
  CQNTechvalue mass = GetMechanicsValue("MID_SHIFTED_MASS", "28");
  CQNTechvalue additional("28", 0.0);
  if (phase != nullptr) additional = phase->additionalMass;
  // An invalid part (not a number) makes the sum invalid, and an invalid sum is stored as 0: a
  // bound number would not write it back and leave one of the parts in the result.
  const auto checked = [](const CQNTechvalue& value) {
    CPQCalc number(value.GetValue("28"));
    if (std::isnan(number.m_value)) number.m_valid = false;
    return number;
  };
  const CPQCalc sum = checked(mass) + checked(additional);
  return CQNTechvalue("28", sum.m_valid ? sum.m_value : 0.0);
}

// ---- Factories and family answers the base gives when a family has none ----

ABaseTechnicalTester* CMotorSelectionController::CreateTester(ABaseFilter* /*filter*/,
                                                              ABaseTechnicalSearchData* /*searchData*/) {
  // A family that keeps this answer gets no simulated drive, since AddSimulatedDrive adds nothing
  // without a tester.
  return nullptr;
}

ABaseDCBusCalculator* CMotorSelectionController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* /*searchData*/, CDrive* /*drive*/, ABaseFilter* /*filter*/,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  // With null, CalculateDCBusForDrive leaves the drive's DC-bus values as they are.
  return nullptr;
}

ABaseTechnicalSearchDataCache* CMotorSelectionController::CalculateDriveCache(
    ACachedTechnicalSearchData* /*searchData*/, CDrive* /*drive*/, ABaseFilter* /*filter*/,
    const CLunexString& /*indent*/, CSearchReport& /*report*/) {
  // Load and LoadResults accept null and go on, so drives of such a family simply have no cache
  // filed.
  return nullptr;
}

bool CMotorSelectionController::HasWeightMoment() const {
  return m_searchData && m_searchData->HasWeightMoment();
}

void CMotorSelectionController::TraceMechanicsInputs(const CLunexString& /*indent*/,
                                                     CSearchReport& /*report*/) {}

bool CMotorSelectionController::GetRequiredValues(double& /*maximum*/, double& /*rated*/,
                                                  ACachedTechnicalSearchData* /*searchData*/) {
  // Both outputs stay untouched, so callers may read them only after a true answer.
  return false;
}

// Works on a copy of the headers and sets it back as a whole. An empty header list is left empty,
// because adding this title alone would make it the only column. The search for the title makes
// repeated calls harmless: a second call finds "JExt/JM" and returns.
void CMotorSelectionController::AddInertiaRatioHeader(CDrives* drives) {
  if (drives == nullptr || drives->Headers().GetSize() == 0) return;
  if (drives->Headers().Find(kInertiaRatioHeader) >= 0) return;
  CLunexStringList headers;
  drives->GetHeaders(headers);
  // Adding to a list always succeeds.
  (void)headers.Add(kInertiaRatioHeader);
  drives->SetHeaders(headers);
}

void CMotorSelectionController::CalculateDCBusForDrive(CDrive* drive, ABaseTechnicalSearchData* searchData) {
  // The factory is called before the drive is checked, so an override has to accept a null drive
  // as well as the null cache passed here. The unique_ptr takes over the calculator, which is
  // deleted on return.
  std::unique_ptr<ABaseDCBusCalculator> calculator(
      CreateDCBusCalculator(searchData, drive, GetFilter(), nullptr));
  // Values that cannot be computed stay not computed, which the page shows.
  if (calculator && drive != nullptr)
    (void)calculator->CalculateForDrive(drive, drive->GetDCBusValues(), false);
}
