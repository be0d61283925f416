// CSCritProfileServer.cpp - loading search profiles, their criteria and control descriptions.
#include "catalogue/dataserver/CSCritProfileServer.h"

#include <algorithm>
#include <array>

#include "catalogue/dataserver/CDataDescriptionServer.h"
#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/internal/DataServerSql.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/NumberText.h"

namespace {

// Turns rows of the search-profile tables into criteria kept in memory under the profile's name.
// GetProfile caches a profile and lets LoadCriteria fill it; LoadCriteria copies the result rows
// out first, then asks GetClassValue for each criterion's attribute in the profile's class, which
// decides the numeric flag and is handed on when a range has to be fetched. Control descriptions
// are a separate step: LoadControlDescriptions needs rows attached to the criterion beforehand,
// fills them and builds the submit order, whose pointers lead into those shared rows.
constexpr const char* kSCritCriteriaQuery =
    "SELECT * FROM QNTR_SEARCHPROFILES WHERE QNCR_ID='@s' ORDER BY QNCR_SORT";
// GetClassValue reads only the first row, so with several classes this sort decides which one
// supplies the values.
constexpr const char* kSCritClassQuery =
    "SELECT QNCR_CLASS FROM QNTR_CLASS_SEARCHPROFILES WHERE QNCR_ID_SEARCHPROFILES='@s' ORDER BY QNCR_SORT";
constexpr const char* kSCritControlQuery = "SELECT * FROM CTRLDESCRIPTIONS WHERE ID='@s' ORDER BY SORT";

// The columns of a criterion row, in the order of SCritColumn.
constexpr std::array<const char*, 13> kSCritColumns = {
    "QNCR_ATTRIBUTE", "QNCR_MANDATORY",           "QNCR_EXACTMATCH", "QNCR_SUBMITREQ_ONCHANGE", "QNCR_SORT",
    "QNCR_CTRL",      "QNCR_ID_CTRLDESCRIPTIONS", "QNCR_RANGE",      "QNCR_SQLRANGE",           "QNCR_METRIC",
    "QNCR_DEFVALUE",  "QNCR_MAXDISTANCE",         "QNCR_ID"};
// Each enumerator is an index into kSCritColumns, so both lists must change together: kSCritRange
// is 7 and picks "QNCR_RANGE", the eighth name.
enum SCritColumn : size_t {
  kSCritAttribute,
  kSCritMandatory,
  kSCritExactMatch,
  kSCritSubmit,
  kSCritSort,
  kSCritCtrl,
  kSCritCtrlId,
  kSCritRange,
  kSCritSqlRange,
  kSCritMetric,
  kSCritDefValue,
  kSCritMaxDistance,
  kSCritId
};

CLunexString SCritText(CDBRecSet& handle, int field) {
  CLunexString text;
  // A field a row does not have gives the empty text.
  if (field >= 0) (void)handle.GetVal(field, text);
  return text;
}

}  // namespace

// Compares as numbers, not as text: "9" comes before "10". The comparison must stay strict,
// because std::sort requires a strict weak ordering.
bool SSCritSubmitOrder::operator()(const CSCritControlRow* first, const CSCritControlRow* second) const {
  return ValueOf(*first) < ValueOf(*second);
}

// A row without the column counts as 0, which also keeps it out of BuildSubmitOrder, where only
// values above 0 enter.
double SSCritSubmitOrder::ValueOf(const CSCritControlRow& row) const {
  const auto found = row.find(m_column);
  return found == row.end() ? 0.0 : StrToDouble(found->second.c_str());
}

// The submit order is left out on purpose; a copy that needs one calls BuildSubmitOrder itself. A
// new field must be added here and in the assignment, or copies lose it.
CQNStdSearchCrit::CQNStdSearchCrit(const CQNStdSearchCrit& other)
    : m_flags(other.m_flags),
      m_attribute(other.m_attribute),
      m_controlDescriptionId(other.m_controlDescriptionId),
      m_controlKind(other.m_controlKind),
      m_range(other.m_range),
      m_sqlRange(other.m_sqlRange),
      m_metric(other.m_metric),
      m_maxDistance(other.m_maxDistance),
      m_defaultValue(other.m_defaultValue),
      m_sort(other.m_sort),
      m_controlRows(other.m_controlRows) {}

CQNStdSearchCrit& CQNStdSearchCrit::operator=(const CQNStdSearchCrit& other) {
  // Without this check, assigning a criterion to itself would clear its submit order below.
  if (&other == this) return *this;
  m_flags = other.m_flags;
  m_attribute = other.m_attribute;
  m_controlDescriptionId = other.m_controlDescriptionId;
  m_controlKind = other.m_controlKind;
  m_range = other.m_range;
  m_sqlRange = other.m_sqlRange;
  m_metric = other.m_metric;
  m_maxDistance = other.m_maxDistance;
  m_defaultValue = other.m_defaultValue;
  m_sort = other.m_sort;
  m_controlRows = other.m_controlRows;
  // The old pointers lead into the rows held before the assignment, which may be gone once
  // m_controlRows has been replaced.
  m_submitOrder.clear();
  return *this;
}

bool CQNStdSearchCrit::SetRange(IQNObject* object) {
  // The cast gives null for a null object and for one of another class, so either also clears a
  // range set earlier.
  m_range = dynamic_cast<CQNRange*>(object);
  return true;
}

// The result is emptied first, also when no rows are attached. Its pointers lead into the shared
// rows and hold only until that vector is resized.
int CQNStdSearchCrit::SelectRows(std::vector<CSCritControlRow*>& result, const CLunexString& functionName) {
  result.clear();
  if (m_controlRows == nullptr) return 0;
  for (CSCritControlRow& row : *m_controlRows) {
    // Looked up with find, because operator[] would add an empty "FUNCTION" column to the shared
    // row.
    const auto found = row.find("FUNCTION");
    if (found != row.end() && found->second == functionName) result.push_back(&row);
  }
  return static_cast<int>(result.size());
}

bool CQNStdSearchCrit::BuildSubmitOrder() {
  m_submitOrder.clear();
  if (m_controlRows == nullptr) return false;
  const SSCritSubmitOrder order;
  for (CSCritControlRow& row : *m_controlRows) {
    // Rows with no number, 0 or a negative number stay out: values 2, 0 and 1 give the order 1, 2.
    if (order.ValueOf(row) > 0.0) m_submitOrder.push_back(&row);
  }
  std::sort(m_submitOrder.begin(), m_submitOrder.end(), order);
  // True means that rows are attached; the order itself can still be empty.
  return true;
}

CSCritProfileServer::CSCritProfileServer(CDataServer* dataServer) : m_dataServer(dataServer) {}

CSCritProfile* CSCritProfileServer::FindProfile(const CLunexString& name) {
  const auto found = m_profiles.find(name);
  return found == m_profiles.end() ? nullptr : found->second;
}

CSCritProfile* CSCritProfileServer::GetProfile(const CLunexString& name) {
  if (CSCritProfile* found = FindProfile(name)) return found;
  auto* profile = new CSCritProfile();
  // Entered before loading, so the entry exists whatever LoadCriteria answers, and later calls get
  // this same profile.
  m_profiles[name] = profile;
  // A profile whose criteria cannot be read stays cached without rows, so it is not queried again.
  (void)LoadCriteria(name, *profile);
  return profile;
}

bool CSCritProfileServer::GetClassValue(const CLunexString& profileName, const CLunexString& valuePath,
                                        CVariant& result) {
  if (m_dataServer == nullptr) return false;
  CDBRecSet handle;
  if (m_dataServer->SelectRows(m_dataServer->GetStandardDB(),
                               FillSql(kSCritClassQuery, {SqlInside(profileName)}), handle) < 1) {
    return false;
  }
  CLunexString classId;
  // The query gave a row, whose first field is the class id.
  (void)handle.GetVal(0, classId);
  CQNContainer* container = m_dataServer->GetContainer(classId);
  if (container == nullptr) return false;
  // An attribute the class does not have gives the empty value.
  (void)container->GetValue(valuePath, result, nullptr);
  return true;
}

// Appends without clearing, so a second call with the same profile would double its criteria;
// GetProfile calls it only for a profile it has just made.
bool CSCritProfileServer::LoadCriteria(const CLunexString& profileName, CSCritProfile& profile) {
  if (m_dataServer == nullptr) return false;
  CDBRecSet handle;
  if (m_dataServer->SelectRows(m_dataServer->GetStandardDB(),
                               FillSql(kSCritCriteriaQuery, {SqlInside(profileName)}), handle) < 1) {
    return false;
  }
  std::array<int, kSCritColumns.size()> fields{};
  // Column numbers are looked up once for the whole result. The readers treat a negative number as
  // a missing column and give empty text, false or 0.
  for (size_t column = 0; column < kSCritColumns.size(); ++column)
    fields[column] = handle.GetFieldNr(kSCritColumns[column]);
  const auto boolOf = [&](SCritColumn column) {
    return fields[column] >= 0 && handle.GetBool(fields[column]);
  };
  const auto doubleOf = [&](SCritColumn column) {
    return fields[column] >= 0 ? handle.GetDouble(fields[column]) : 0.0;
  };
  // The rows are read first: the class values below run queries of their own.
  struct CSCritRow {
    CQNStdSearchCrit criterion;
    CLunexString rangeName;
  };
  std::vector<CSCritRow> rows;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    CSCritRow row;
    CQNStdSearchCrit& criterion = row.criterion;
    criterion.m_attribute = SCritText(handle, fields[kSCritAttribute]);
    criterion.SetFlag(CQNStdSearchCrit::kFlagMandatory, boolOf(kSCritMandatory));
    criterion.SetFlag(CQNStdSearchCrit::kFlagExactMatch, boolOf(kSCritExactMatch));
    criterion.SetFlag(CQNStdSearchCrit::kFlagSubmitOnChange, boolOf(kSCritSubmit));
    criterion.m_sort = doubleOf(kSCritSort);
    criterion.m_controlKind = SCritText(handle, fields[kSCritCtrl]);
    criterion.m_controlDescriptionId = SCritText(handle, fields[kSCritCtrlId]);
    row.rangeName = SCritText(handle, fields[kSCritRange]);
    criterion.m_sqlRange = SCritText(handle, fields[kSCritSqlRange]);
    criterion.m_metric = SCritText(handle, fields[kSCritMetric]);
    criterion.m_defaultValue = SCritText(handle, fields[kSCritDefValue]);
    criterion.m_maxDistance = doubleOf(kSCritMaxDistance);
    rows.push_back(row);
  }
  for (CSCritRow& row : rows) {
    CVariant value;
    // Without a class value the criterion keeps its defaults.
    (void)GetClassValue(profileName, row.criterion.m_attribute, value);
    // The numeric flag is taken from the plain value: for an object that is its "RAW" value,
    // otherwise the class value itself. If "RAW" gives nothing, the flag is tested on an empty
    // variant.
    CVariant decisive = value;
    if (value.GetType() == CVariant::kTypeObject && value.GetObject() != nullptr) {
      decisive = CVariant();
      // An object without a raw value gives the empty decisive value.
      (void)value.GetObject()->GetValue("RAW", decisive, nullptr);
    }
    row.criterion.SetFlag(CQNStdSearchCrit::kFlagNumeric, decisive.TestStateFlags(CVariant::kFlagNumeric));
    if (!row.rangeName.empty()) {
      CDataDescriptionServer* descriptions = m_dataServer->GetDataDescriptionServer();
      IQNObject* range = nullptr;
      if (descriptions != nullptr) {
        // Find is tried first; Get runs only when it answers null, and receives the class value as
        // it was read, not the "RAW" value taken from it.
        range = descriptions->Find(kObjTypeRange, row.rangeName);
        if (range == nullptr) range = descriptions->Get(kObjTypeRange, row.rangeName, &value);
      }
      // SetRange always succeeds: an object that is no range leaves the criterion without one.
      (void)row.criterion.SetRange(range);
    }
    profile.push_back(row.criterion);
  }
  return true;
}

bool CSCritProfileServer::LoadControlDescriptions(CQNStdSearchCrit& criterion) {
  // A criterion that names no control description counts as done; its rows and submit order stay
  // untouched.
  if (criterion.m_controlDescriptionId.empty()) return true;
  if (m_dataServer == nullptr) return false;
  CDBRecSet handle;
  const int32_t count = m_dataServer->SelectRows(
      m_dataServer->GetStandardDB(),
      FillSql(kSCritControlQuery, {SqlInside(criterion.m_controlDescriptionId)}), handle);
  CSCritControlRows* rows = criterion.GetControlRows();
  if (count < 1 || rows == nullptr) return false;
  // Resizing can move the rows, so pointers into them taken earlier must not be used afterwards.
  if (rows->size() < static_cast<size_t>(count)) rows->resize(static_cast<size_t>(count));
  size_t position = 0;
  const int fieldCount = handle.GetNumFields();
  // Row n of the result fills element n of the vector. The size check ends the loop if the result
  // holds more rows than the vector.
  for (handle.GoTop(); !handle.IsEof() && position < rows->size(); handle.Next(), ++position) {
    for (int field = 0; field < fieldCount; ++field) {
      CLunexString text;
      // A field a row does not have gives the empty text.
      (void)handle.GetVal(field, text);
      (*rows)[position][CLunexString(handle.GetFieldName(field))] = text;
    }
  }
  // Built last, because the order needs the final place of each row and its "STOREVALUE" text.
  return criterion.BuildSubmitOrder();
}
