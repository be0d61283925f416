// QNStorageSubmit.cpp - applying a submitted page: described controls, store tables, Z-tables and
// the "*" names, under the allow-list of absolute and script names.
#include "catalogue/store/QNStorageSubmit.h"

#include <string>
#include <string_view>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "foundation/web/WebUtils.h"

namespace {

IQNStorageSubmitHost* g_storageSubmitHost = nullptr;

// The event entry a selection control narrows to its own id.
constexpr const char* kSubmitEventName = "QNSUBMITEVENT";
// Marks a "*." control the page took away; it is not written.
constexpr const char* kSubmitRemovedMark = "_QN_REMOVED";
// Part of a table control's id that its cell names leave out.
constexpr const char* kSubmitContentSuffix = "_CONTENT";

// The maintenance columns of "DLG_OUT_VARS", not kept with a row.
constexpr const char* kSubmitMaintenanceColumns[] = {"DATUM", "CHANGED", "BEMERKUNG"};

// The kinds whose controls are stored as text whatever their "FORMAT" says.
constexpr const char* kSubmitTextKinds[] = {"dbtable", "combobox", "table", "dbcombobox", "textarea"};

bool SubmitEqualsNoCase(const CLunexString& text, const char* other) {
  return text.CompareNoCase(other) == 0;
}

bool SubmitStartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool SubmitEndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The store's key joining: an empty part gives the other one, else both with a "." between.
CLunexString SubmitJoinKey(const CLunexString& a, const CLunexString& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "." + b;
}

bool SubmitIsDecimal(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A child of a node: "[n]" for an index, ".name" for a name (an index bracket around a name would
// read as index 0).
CLunexString SubmitChildPath(const CLunexString& node, const CLunexString& key) {
  if (SubmitIsDecimal(key)) return node + "[" + key + "]";
  return SubmitJoinKey(node, key);
}

// The integer value of the text's leading digits (white space and a sign before them allowed),
// held within the int range; 0 without digits.
int SubmitLeadingInteger(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  constexpr long long kLimit = 2147483648LL;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(value >= kLimit ? kLimit - 1 : value);
}

// A table's id: its control id without "_CONTENT".
CLunexString SubmitTableId(const CQNSOutVarRow& row) {
  CLunexString id = row.Get("VALUE_CTRL_ID");
  id.Replace(kSubmitContentSuffix, "");
  return id;
}

// A combo box bound to a unit list writes the unit the list selects.
CLunexString SubmitComboField(const CLunexString& field) {
  if (SubmitEndsWith(field, ".UNITS")) return field.Left(field.GetLength() - 1);
  return field;
}

// The name comes from the request: control bytes are masked so it stays one log line.
CLunexString SubmitShownName(const CLunexString& name) {
  CLunexString shown = name.substr(0, kMaxLoggedSubmitNameLength);
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  if (name.size() > kMaxLoggedSubmitNameLength) shown += "...";
  return shown;
}

void SubmitLog(const CLunexString& name, const char* reason, const char* subject = "control") {
  QNLogTrace::GetInstance().Printf("[QNStorageSubmit: %s \"%s\" not applied: %s]\n", subject,
                                   SubmitShownName(name).c_str(), reason);
}

// Every row of the record set as column texts.
std::vector<CQNSOutVarRow> SubmitReadRows(CDBRecSet& handle) {
  std::vector<CQNSOutVarRow> rows;
  const int fieldCount = handle.GetNumFields();
  std::vector<CLunexString> names;
  for (int i = 0; i < fieldCount; ++i) names.emplace_back(handle.GetFieldName(i).Str());
  for (; !handle.IsEof(); handle.MoveNext()) {
    CQNSOutVarRow row;
    for (int i = 0; i < fieldCount; ++i) {
      CLunexString text;
      // A field a row does not have gives the empty text.
      (void)handle.GetVal(i, text);
      row.Add(names[i], text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Begins the host's dialog transformer and finishes it when the scope ends (no host: nothing).
class CSubmitTransformerScope {
public:
  CSubmitTransformerScope(IQNStorageSubmitHost* host, const CLunexString& basePath, CFormValueMap& values,
                          const CLunexString& dialogName)
      : m_host(host) {
    if (m_host != nullptr) m_host->BeginDialogTransformer(basePath, values, dialogName);
  }
  ~CSubmitTransformerScope() {
    if (m_host != nullptr) m_host->FinishDialogTransformer();
  }
  CSubmitTransformerScope(const CSubmitTransformerScope&) = delete;
  CSubmitTransformerScope& operator=(const CSubmitTransformerScope&) = delete;

private:
  IQNStorageSubmitHost* m_host;
};

}  // namespace

// ---- the row ----

void CQNSOutVarRow::Add(const CLunexString& column, const CLunexString& text) {
  for (const char* maintenance : kSubmitMaintenanceColumns)
    if (SubmitEqualsNoCase(column, maintenance)) return;
  m_columns.emplace_back(column, text);
}

const CLunexString& CQNSOutVarRow::Get(const char* column) const {
  static const CLunexString kNone;
  for (const auto& [name, text] : m_columns)
    if (SubmitEqualsNoCase(name, column)) return text;
  return kNone;
}

// ---- the host ----

IQNStorageSubmitHost* GetStorageSubmitHost() { return g_storageSubmitHost; }

void SetStorageSubmitHost(IQNStorageSubmitHost* host) { g_storageSubmitHost = host; }

// ---- the submit ----

QNStorageSubmit::QNStorageSubmit(CFormValueMap& values, const CLunexString& basePath)
    : QNStorageSubmit(values, basePath,
                      CQNSubmitServices{nullptr, GetApplicationDBServer(), GetStorageSubmitHost()}) {}

QNStorageSubmit::QNStorageSubmit(CFormValueMap& values, const CLunexString& basePath,
                                 const CQNSubmitServices& services)
    : m_values(values),
      m_basePath(basePath),
      m_store(services.store != nullptr ? *services.store : CQNSStore::Root()),
      m_dbServer(services.dbServer),
      m_host(services.host) {
  Run();
}

void QNStorageSubmit::Run() {
  if (m_values.size() < 3) return;
  if (!IsBaseUsable()) return;
  CLunexString dialogName;
  // Without a current form the name stays empty, which the checks below treat as no form.
  (void)CQNSStore::GetString(SubmitJoinKey(m_basePath, "AKTUELLE_MASKE"), dialogName, m_store);
  {
    // The host's transformer lives until the table controls are applied, also when that step is
    // left by an exception: it holds the submitted values, which the caller owns. It is made
    // before the output variables are read, whose statement may select on what it adds.
    const CSubmitTransformerScope transformer(m_host, m_basePath, m_values, dialogName);
    LoadOutputVariables();
    ApplyTableControls();
  }

  for (const CLunexString& controlId : m_rowOrder) {
    const CLunexString& kind = m_rows[controlId].Get("PROG_VAR_USAGE");
    if (SubmitEqualsNoCase(kind, "table") || SubmitEqualsNoCase(kind, "TABLE_TRANSPOSED") ||
        SubmitEqualsNoCase(kind, "cfgtable"))
      continue;
    const auto submitted = m_values.find(controlId);
    if (submitted == m_values.end()) continue;
    const CLunexString value = submitted->second;
    // ApplyControl logs what it refuses; the other controls are still applied.
    (void)ApplyControl(controlId, value);
  }

  std::vector<CLunexString> starNames;
  for (const auto& [name, value] : m_values)
    if (!name.empty() && name.front() == '*') starNames.push_back(name);
  for (const CLunexString& name : starNames) {
    const auto submitted = m_values.find(name);
    if (submitted == m_values.end()) continue;
    const CLunexString value = submitted->second;
    // ApplyControl logs what it refuses; the other controls are still applied.
    (void)ApplyControl(name, value);
  }
}

void QNStorageSubmit::ApplyTableControls() {
  for (const auto& [controlId, row] : m_rows) {
    const CLunexString& kind = row.Get("PROG_VAR_USAGE");
    if (SubmitEqualsNoCase(kind, "table")) {
      SubmitStoreTable(row);
    } else if (SubmitEqualsNoCase(kind, "ztable")) {
      SubmitZTable(row);
    } else if (SubmitEqualsNoCase(kind, "cfgtable") || SubmitEqualsNoCase(kind, "unittable")) {
      CLunexString builder(kind);
      builder.MakeUpper();
      if (m_host != nullptr)
        m_host->SubmitTableBuilder(builder, row, m_values);
      else
        SubmitLog(controlId, "no table builder without the runtime host");
    }
    if (SubmitEqualsNoCase(kind, "TABLE_TRANSPOSED")) SubmitTransposedTable(row);
  }
}

void QNStorageSubmit::LoadOutputVariables() {
  if (m_dbServer == nullptr) return;
  CDBRecSet handle;
  // A failed query leaves the handle without rows: no output variables are described.
  (void)m_dbServer->SelectStatement("DLG_OUT_VARS", handle, m_basePath, m_values, false);
  for (CQNSOutVarRow& row : SubmitReadRows(handle)) {
    const CLunexString controlId = row.Get("VALUE_CTRL_ID");
    if (controlId.empty()) continue;
    // The first row of an id describes it; a repeated id adds nothing.
    if (m_rows.emplace(controlId, std::move(row)).second) m_rowOrder.push_back(controlId);
  }
}

std::vector<QNStorageSubmit::CLayoutRow> QNStorageSubmit::LoadTableLayout(const CLunexString& descriptionId) {
  std::vector<CLayoutRow> layout;
  if (m_dbServer == nullptr) return layout;
  CDBRecSet handle;
  const CStatementVariableMap variables{{"TABLEID", descriptionId}};
  // A failed query leaves the handle without rows: the table has no submit description.
  (void)m_dbServer->SelectStatement("TABLE_SUBMIT", handle, variables);
  for (const CQNSOutVarRow& row : SubmitReadRows(handle)) {
    CLayoutRow cell;
    cell.controlType = row.Get("control_type");
    cell.columnIndex = SubmitLeadingInteger(row.Get("col_index"));
    cell.value = row.Get("value");
    layout.push_back(std::move(cell));
  }
  return layout;
}

void QNStorageSubmit::SubmitStoreTable(const CQNSOutVarRow& row) {
  const CLunexString node = TargetPath(row);
  const int childCount = CQNSStore::GetCount(node, m_store);
  if (childCount <= 0) return;
  const CLunexString tableId = SubmitTableId(row);
  const std::vector<CLayoutRow> layout = LoadTableLayout(row.Get("DESCRIPTION_ID"));

  // The table's rows: each with the element path its cells are written below and the key its
  // control names carry.
  std::vector<std::pair<CLunexString, CLunexString>> tableRows;
  CLunexString firstKey;
  // A node without keys gives the empty first key.
  (void)CQNSStore::GetKeyAt(node, 0, firstKey, m_store);
  const bool keyedByRowIndex = CQNSStore::Exists(SubmitChildPath(node, firstKey) + ".row_index", m_store);
  for (int i = 0; i < childCount; ++i) {
    const CLunexString position = std::to_string(i);
    if (!keyedByRowIndex) {
      tableRows.emplace_back(node + "[" + position + "]", position);
      continue;
    }
    CLunexString key;
    CLunexString rowKey;
    // The index is below the node's key count; an element without a row index gives the empty key.
    (void)CQNSStore::GetKeyAt(node, i, key, m_store);
    const CLunexString element = SubmitChildPath(node, key);
    (void)CQNSStore::GetString(element + ".row_index", rowKey, m_store);
    tableRows.emplace_back(element, rowKey);
  }

  for (const CLayoutRow& cell : layout) {
    if (SubmitEqualsNoCase(cell.controlType, "image")) continue;
    const CLunexString column = std::to_string(cell.columnIndex);
    for (const auto& [element, rowKey] : tableRows) {
      const CLunexString stem = tableId + "_" + rowKey + "_" + column;
      CLunexString value;
      const bool edit = SubmitEqualsNoCase(cell.controlType, "edit");
      const CLunexString cellName = stem + (edit ? "_EDIT" : "_CHB");
      if ((edit || SubmitEqualsNoCase(cell.controlType, "checkbox")) && TakeSubmitted(cellName, value))
        // A submitted value the store refuses is left out; the other values are still stored.
        (void)CQNSStore::SetValueText(SubmitJoinKey(element, cell.value), CleanSubmitted(cellName, value),
                                      m_store);
      const CLunexString comboName = stem + "_COBX";
      if (m_values.count(comboName) == 0) continue;
      CLunexString target;
      if (!ResolveSubmitReference(SubmitComboField(cell.value), target, m_basePath, element, m_store)) {
        SubmitLog(comboName, "its field names no store path");
        continue;
      }
      // The combo is in the submitted map (tested above), so it is taken. A submitted value the store refuses
      // is left out; the other values are still stored.
      (void)TakeSubmitted(comboName, value);
      (void)CQNSStore::SetValueText(target, CleanSubmitted(comboName, value), m_store);
    }
  }
}

void QNStorageSubmit::SubmitTransposedTable(const CQNSOutVarRow& row) {
  const CLunexString target = TargetPath(row);
  const CLunexString tableId = SubmitTableId(row);
  for (const CLayoutRow& cell : LoadTableLayout(row.Get("DESCRIPTION_ID"))) {
    const CLunexString column = std::to_string(cell.columnIndex);
    CLunexString value;
    const CLunexString cellName = tableId + "_" + column + "_" + column + "_EDIT";
    // A cell not submitted stores the empty value. A submitted value the store refuses is left out; the other
    // values are still stored.
    (void)TakeSubmitted(cellName, value);
    (void)CQNSStore::SetValueText(SubmitJoinKey(target, cell.value), CleanSubmitted(cellName, value),
                                  m_store);
  }
}

void QNStorageSubmit::SubmitZTable(const CQNSOutVarRow& row) {
  if (row.Get("PROG_CONTEXT") != "ST") return;
  const CLunexString controlId = row.Get("VALUE_CTRL_ID");
  IQNObject* object = nullptr;
  if (!CQNSStore::GetObject(SubmitJoinKey(m_basePath, row.Get("PROG_VAR")), object, m_store) ||
      object == nullptr || object->GetTypeId() != kObjTypeZTable) {
    SubmitLog(controlId, "no Z-table at its path");
    return;
  }
  auto* tableRows = dynamic_cast<CDBRecSet*>(object);
  if (tableRows == nullptr) {
    SubmitLog(controlId, "the Z-table holds no rows");
    return;
  }
  const CLunexString tableId = SubmitTableId(row);
  const std::vector<CLayoutRow> layout = LoadTableLayout(row.Get("DESCRIPTION_ID"));
  const int32_t rememberedRow = tableRows->GetPosition();
  for (const CLayoutRow& cell : layout) {
    const char* suffix = nullptr;
    CLunexString field = cell.value;
    if (SubmitEqualsNoCase(cell.controlType, "edit")) {
      suffix = "_EDIT";
    } else if (SubmitEqualsNoCase(cell.controlType, "checkbox")) {
      suffix = "_CHB";
    } else if (SubmitEqualsNoCase(cell.controlType, "combobox")) {
      suffix = "_COBX";
      field = SubmitComboField(field);
    } else {
      continue;
    }
    const CLunexString column = std::to_string(cell.columnIndex);
    int rowCounter = 0;
    for (tableRows->GoTop(); !tableRows->IsEof(); tableRows->MoveNext(), ++rowCounter) {
      CLunexString value;
      const CLunexString cellName =
          tableId + "_" + CLunexString(std::to_string(rowCounter)) + "_" + column + suffix;
      if (TakeSubmitted(cellName, value))
        // An object that refuses the submitted text keeps its value; the other cells are still stored.
        (void)object->SetValueText(field, CleanSubmitted(cellName, value), nullptr);
    }
  }
  tableRows->Move(rememberedRow, kMoveAbsolute);
}

bool QNStorageSubmit::IsBaseUsable() const {
  if (!PathHasRootOrStarSegment(m_basePath)) return true;
  SubmitLog(m_basePath, "it addresses the store's root", "base path");
  return false;
}

bool QNStorageSubmit::ApplyControl(const CLunexString& name, const CLunexString& submitted) {
  if (!IsBaseUsable()) return false;
  if (HasSubmittedControlCharacter(name)) {
    SubmitLog(name, "its name holds a control character");
    return false;
  }
  const CLunexString value = CleanSubmitted(name, submitted);
  if (name.size() > 2 && SubmitStartsWith(name, "*.") && name.find(kSubmitRemovedMark) == std::string::npos) {
    const CLunexString rest = name.Mid(2);
    if (m_basePath.empty()) {
      SubmitLog(name, "no base path to keep it below");
      return false;
    }
    if (PathHasRootSegment(rest)) {
      SubmitLog(name, "the name leads out of the base path");
      return false;
    }
    return StoreSubmittedText(SubmitJoinKey(m_basePath, rest), value);
  }
  if (name.size() > 3 && name[0] == '*' && name[2] == '.') return ApplyPrefixedName(name, value);

  const auto row = m_rows.find(name);
  if (row == m_rows.end()) return false;
  return ApplyDescribedControl(row->second, name, value);
}

bool QNStorageSubmit::ApplyPrefixedName(const CLunexString& name, const CLunexString& value) {
  if (name[1] != '*' && name[1] != 'R') return true;
  if (!IsAllowListed(name)) {
    SubmitLog(name, name[1] == 'R' ? "absolute store paths are not allowed for it"
                                   : "script assignments are not allowed for it");
    return false;
  }
  const CLunexString rest = name.Mid(3);
  if (name[1] == 'R') return StoreSubmittedText(rest, value);

  const size_t lastDot = rest.rfind('.');
  if (lastDot == std::string::npos || lastDot == 0 || lastDot + 1 == rest.size()) {
    SubmitLog(name, "it names no object member");
    return false;
  }
  if (m_host == nullptr) {
    SubmitLog(name, "no script engine without the runtime host");
    return false;
  }
  return m_host->AssignScriptMember(m_basePath, rest.substr(0, lastDot), rest.substr(lastDot + 1), value);
}

bool QNStorageSubmit::ApplyDescribedControl(const CQNSOutVarRow& row, const CLunexString& name,
                                            const CLunexString& value) {
  const CLunexString& kind = row.Get("PROG_VAR_USAGE");
  if (SubmitEqualsNoCase(kind, "MASKE")) return true;
  const CLunexString target = TargetPath(row);

  if (SubmitEqualsNoCase(kind, "table_select") || SubmitEqualsNoCase(kind, "tree_select")) {
    CLunexString selected = value;
    const CLunexString prefix = name + "_";
    if (SubmitStartsWith(selected, prefix)) selected.erase(0, prefix.size());
    if (selected == "null") selected.clear();
    const auto event = m_values.find(kSubmitEventName);
    if (event != m_values.end() && SubmitStartsWith(event->second, name)) event->second = name;
    return CQNSStore::SetString(target, selected, m_store);
  }

  if (SubmitEqualsNoCase(kind, "techval_edit")) {
    const auto unit = m_values.find(row.Get("UNIT_CTRL_ID"));
    const CLunexString unitText = unit != m_values.end() ? unit->second : CLunexString();
    return CQNSStore::SetTechVal(target, StrToDouble(value.c_str()), unitText, row.Get("FORMAT"), m_store);
  }

  const CLunexString& format = row.Get("FORMAT");
  bool asText = SubmitEqualsNoCase(format, "string");
  for (const char* textKind : kSubmitTextKinds) asText = asText || SubmitEqualsNoCase(kind, textKind);
  if (asText) return CQNSStore::SetString(target, value, m_store);
  if (SubmitEqualsNoCase(format, "integer"))
    return CQNSStore::SetInt(target, SubmitLeadingInteger(value), m_store);
  if (format.empty()) return CQNSStore::SetValueText(target, value, m_store);
  // "double" and every number format.
  return CQNSStore::SetDouble(target, StrToDouble(value.c_str()), m_store);
}

bool QNStorageSubmit::IsAllowListed(const CLunexString& name) const {
  const int count = CQNSStore::GetCount(kSubmitAllowListKey, m_store);
  for (int i = 0; i < count; ++i) {
    CLunexString key;
    CLunexString allowed;
    if (CQNSStore::GetKeyAt(kSubmitAllowListKey, i, key, m_store) &&
        CQNSStore::GetString(SubmitChildPath(kSubmitAllowListKey, key), allowed, m_store) && allowed == name)
      return true;
  }
  return false;
}

bool QNStorageSubmit::StoreSubmittedText(const CLunexString& path, const CLunexString& value) {
  return CQNSStore::SetValueText(path, value, m_store);
}

CLunexString QNStorageSubmit::CleanSubmitted(const CLunexString& name, const CLunexString& value) const {
  CLunexString text = value;
  if (const size_t dropped = DropSubmittedControlCharacters(text); dropped != 0) {
    QNLogTrace::GetInstance().Printf("[QNStorageSubmit: control \"%s\": %zu control characters dropped]\n",
                                     SubmitShownName(name).c_str(), dropped);
  }
  return text;
}

CLunexString QNStorageSubmit::TargetPath(const CQNSOutVarRow& row) const {
  return SubmitJoinKey(SubmitJoinKey(m_basePath, row.Get("PROG_VAR")), row.Get("PROG_CONTEXT"));
}

bool QNStorageSubmit::TakeSubmitted(const CLunexString& name, CLunexString& value) {
  const auto submitted = m_values.find(name);
  if (submitted == m_values.end()) return false;
  value = std::move(submitted->second);
  m_values.erase(submitted);
  return true;
}

// ---- references ----

bool ResolveSubmitReference(const CLunexString& field, CLunexString& result, const CLunexString& basePath,
                            const CLunexString& elementPath, QNSStorageMap& store) {
  result.clear();
  if (field.size() >= 2 && field.front() == '$' && field.back() == '$') {
    const CLunexString reference = field.substr(1, field.size() - 2);
    CLunexString first;
    CLunexString rest = reference;
    const size_t dot = reference.find('.');
    if (dot != std::string::npos) {
      first = reference.substr(0, dot);
      rest = reference.substr(dot + 1);
    }
    result = SubmitJoinKey(SubmitJoinKey(basePath, first), rest);
    return true;
  }
  const size_t second = field.empty() || field.front() != '$' ? std::string::npos : field.find('$', 1);
  if (second == std::string::npos) {
    result = SubmitJoinKey(elementPath, field);
    return true;
  }
  CLunexString named;
  if (!CQNSStore::GetString(SubmitJoinKey(elementPath, field.substr(1, second - 1)), named, store))
    return false;
  // The value is store data a page may have written; it must not lead out of the base path.
  if (PathHasRootSegment(named)) return false;
  result = SubmitJoinKey(basePath, named) + CLunexString(field.substr(second + 1));
  return true;
}
