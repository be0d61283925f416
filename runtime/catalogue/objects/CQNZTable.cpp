// CQNZTable.cpp - the Z-table's statement building, query and column access.
#include "catalogue/objects/CQNZTable.h"

#include <cmath>
#include <set>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"

namespace {

constexpr const char* kZTableParameters = "__PARAM__";

void SplitZTableName(const CLunexString& name, CLunexString& first, CLunexString& rest) {
  const size_t dot = name.find('.');
  // Without a dot, find gives npos and substr then takes the whole name, so first needs no
  // separate case.
  first = name.substr(0, dot);
  rest = dot == std::string::npos ? CLunexString() : CLunexString(name.substr(dot + 1));
}

// Column names go into the statement unquoted, unlike text values, so they are limited to ASCII
// letters, digits and the underscore. A parameter with any other name adds no condition.
bool IsZTableColumnName(const CLunexString& name) {
  if (name.empty()) return false;
  for (const char ch : name) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (!letter && !(ch >= '0' && ch <= '9') && ch != '_') return false;
  }
  return true;
}

// "NAME=value" pairs separated by ";".
CStatementVariableMap ParseZTableInputVariables(const CLunexString& text) {
  CStatementVariableMap variables;
  size_t start = 0;
  // "A=1;B=x=y;;=3" gives A the value "1" and B the value "x=y", because each pair is split at its
  // first "=". The empty piece and the one without a name are skipped. Blanks are kept, and a
  // repeated name takes its last value.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const CLunexString pair(text.substr(start, end - start));
    const size_t equals = pair.find('=');
    if (equals != std::string::npos && equals > 0) {
      variables[CLunexString(pair.substr(0, equals))] = CLunexString(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return variables;
}

}  // namespace

// The record set is built anew instead of copied, so the rows stay with the source and the copy
// has to run its own query.
CQNZTable::CQNZTable(const CQNZTable& other)
    : CQNContainer(other),
      CDBRecSet(),
      m_inputVariables(other.m_inputVariables),
      m_parameterFormats(other.m_parameterFormats) {}

CQNZTable::CQNZTable(const CQNContainer& container) : CQNContainer(container) {}

IQNObject* CQNZTable::Clone() const { return new CQNZTable(*this); }

bool CQNZTable::IsResultColumn(const CLunexString& column) {
  // Whether a name is a column depends on the rows now held. Before a query has delivered a record
  // set no name is one, and access goes to the container's entries instead.
  return !column.empty() && HasRecSet() && GetFieldNr(column) >= 0;
}

CLunexString& CQNZTable::BuildQuery(CLunexString& out, IQNContext* context) {
  out.Empty();
  // The base class is called by name on purpose: this class's own GetValueText runs Query, which
  // calls BuildQuery again and would recurse.
  const CLunexString statementId = CQNContainer::GetValueText("SQLID", nullptr, context);
  if (statementId.empty()) {
    out = CQNContainer::GetValueText("SQL", nullptr, context);
  } else if (CDBServer* server = GetApplicationDBServer()) {
    CStatementVariableMap variables;
    auto* contextInfo = dynamic_cast<CContextInfo*>(context);
    if (contextInfo != nullptr && contextInfo->GetParameters() != nullptr) {
      // Parameters from the context replace the table's input variables as a whole; the two are
      // not merged.
      variables = *contextInfo->GetParameters();
    } else {
      variables = ParseZTableInputVariables(m_inputVariables);
    }
    CLunexString connectionName;
    out = server->BuildStatement(statementId, server->GetStandardDB(), variables, connectionName);
  }

  CQNContainer* parameters = GetParameterContainer();
  if (parameters == nullptr) return out;
  CLunexString conditions;
  for (const auto& [name, value] : parameters->GetEntries()) {
    // The outer statement filters on these names, so a parameter works only if the inner statement
    // delivers a column of that name. "ID" belongs to the container itself and is not a filter.
    if (name == "ID" || !IsZTableColumnName(name) || !value.TestStateFlags(CVariant::kFlagPresent)) continue;
    const CLunexString text = value.ToString(-1);
    // A parameter without text puts no restriction on the rows; it does not search for empty
    // fields.
    if (text.empty()) continue;
    // A number that is infinite or not a number has no plain SQL literal, so it is quoted like
    // text.
    const bool numeric = value.TestStateFlags(CVariant::kFlagNumeric) && std::isfinite(value.ToDouble());
    if (!conditions.empty()) conditions += " AND ";
    conditions += name + " = ";
    conditions += numeric ? text : CSQLBuilder::QuoteText(text);
  }
  if (conditions.empty()) return out;
  while (!out.empty() && (out.back() == ';' || out.back() == ' ' || out.back() == '\n')) out.pop_back();
  // The trailing semicolon had to go because the statement now stands inside brackets. "SELECT A,
  // B FROM T;" with B = 5 becomes "SELECT * FROM (SELECT A, B FROM T) WHERE B = 5".
  out = "SELECT * FROM (" + out + ") WHERE " + conditions;
  return out;
}

bool CQNZTable::Query(IQNContext* context, bool force) {
  // Without force, a current table returns here without rebuilding its statement, so a different
  // context alone does not lead to a new query.
  if (!force && IsCurrent(false)) return true;
  CLunexString statement;
  BuildQuery(statement, context);
  m_lastStatement = statement;
  // Set before the outcome is known, so a failed or empty query is not repeated by each later
  // read; it takes force or a check by IsCurrent to run it again.
  m_current = true;
  if (statement.empty()) return true;
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) {
    // The old rows are dropped because they would otherwise be read as the result of the new
    // statement.
    DeleteRecSet();
    return false;
  }
  return server->Select(server->GetStandardDB(), statement, *this, true, false) > 0;
}

bool CQNZTable::IsCurrent(bool check) {
  if (!check) return m_current;
  CLunexString statement;
  // The check builds the statement without a context, so its variables come from m_inputVariables.
  // It runs no query; it only lowers or raises the flag that the next Query looks at.
  BuildQuery(statement, nullptr);
  m_current = statement == m_lastStatement && HasRecSet();
  return m_current;
}

CLunexString& CQNZTable::FormatColumnValue(CLunexString& out, const CLunexString& column,
                                           const CLunexString& key, const CLunexString& fieldText,
                                           IQNContext* context) {
  const auto entry = GetEntries().find(column);
  IQNObject* child = entry != GetEntries().end() ? entry->second.GetObject() : nullptr;
  if (child == nullptr) {
    out = fieldText;
    return out;
  }
  // A child that refuses the field's text keeps its value; the text is formatted from the field either way.
  (void)child->SetValueText("RAW", fieldText, context);
  // The child does the formatting, so it is left holding this field's value afterwards. GetValue
  // loads the child from the current row again before reading it.
  out = child->GetValueText(key, nullptr, context);
  return out;
}

bool CQNZTable::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.empty()) {
    value = CVariant(static_cast<IQNObject*>(this));
    return true;
  }
  if (name == "TYPE") {
    value = CVariant(static_cast<int>(kObjTypeZTable));
    return true;
  }
  if (name == "SIZE") {
    // A failed query leaves no rows, so the size is 0.
    (void)Query(context, false);
    value = CVariant(static_cast<int>(GetNumRecs()));
    return true;
  }
  CLunexString column;
  CLunexString subKey;
  SplitZTableName(name, column, subKey);
  // A failed query leaves no rows, which the end-of-rows test below answers.
  (void)Query(context, false);
  // This is a prefix test, so "UNIT", "UNITS" and "UNIT.RANGE" all match. Units belong to the
  // column's child object and not to a row, so they can be read even when there are no rows.
  if (subKey.rfind("UNIT", 0) == 0 || !IsResultColumn(column))
    return CQNContainer::GetValue(name, value, context);
  if (IsEof()) return false;
  CLunexString field;
  // A result column always has a field in a row, so the read succeeds.
  (void)GetVal(column, field);
  const auto entry = GetEntries().find(column);
  if (entry == GetEntries().end()) {
    value = CVariant(field);
    return true;
  }
  if (IQNObject* child = entry->second.GetObject()) {
    // A child that refuses the field's text keeps its value, which is then what is read.
    (void)child->SetValueText("RAW", field, context);
    // The child was just loaded from the current row, which is how one child object serves every
    // row as the position moves.
    return child->GetValue(subKey, value, context);
  }
  // This overload gives a reference to the container's own entry, so SetText updates the entry
  // itself and the value handed out has the entry's type.
  CVariant& plain = CQNContainer::GetValue(column);
  // A field that does not read as the entry's type is kept as its text.
  (void)plain.SetText(field);
  value = plain;
  return subKey.empty();
}

CLunexString CQNZTable::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.empty()) {
    CLunexString text;
    if (format != nullptr) format->FormatObject(text, this);
    return text;
  }
  if (name == "EVALSQL") {
    CLunexString statement;
    // The statement is built but not run, so it can be inspected without changing the rows.
    return BuildQuery(statement, context);
  }
  CLunexString column;
  CLunexString subKey;
  SplitZTableName(name, column, subKey);
  // A failed query leaves no rows, which the end-of-rows test below answers.
  (void)Query(context, false);
  // "TYPE" and "SIZE" are not result columns, so they are excepted here to reach this class's
  // GetValue instead of the container's.
  if (name != "TYPE" && name != "SIZE" && (subKey.rfind("UNIT", 0) == 0 || !IsResultColumn(column))) {
    return CQNContainer::GetValueText(name, format, context);
  }
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  CLunexString text;
  if (format != nullptr) {
    format->FormatValue(text, value);
  } else {
    text = value.ToString(-1);
  }
  return text;
}

bool CQNZTable::SetColumn(const CLunexString& column, const CLunexString& subKey, const CVariant& value,
                          const CLunexString& text, bool asText, IQNContext* context) {
  if (IsEof()) return false;
  const auto entry = GetEntries().find(column);
  if (entry == GetEntries().end()) {
    return SetVal(column, asText ? text : value.ToString(-1)) && subKey.empty();
  }
  if (IQNObject* child = entry->second.GetObject()) {
    const bool childSet =
        asText ? child->SetValueText(subKey, text, context) : child->SetValue(subKey, value, context);
    // Other sub-keys, such as a unit, change the child alone and leave the row's field as it is.
    if (subKey != "RAW" && subKey != "VALUE") return childSet;
    // The field takes the child's "RAW" text and not the given one, because "RAW" is the form in
    // which fields are loaded into the child. A value given in the child's own unit is thus stored
    // in its raw form.
    return SetVal(column, child->GetValueText("RAW", nullptr, context)) && childSet;
  }
  CVariant& plain = CQNContainer::GetValue(column);
  plain = asText ? CVariant(text) : value;
  return SetVal(column, plain.ToString(-1)) && subKey.empty();
}

bool CQNZTable::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  CLunexString column;
  CLunexString subKey;
  SplitZTableName(name, column, subKey);
  // Writing does not run the query first. On a table not yet queried the name therefore goes to
  // the container's entry and not to a row.
  if (!IsResultColumn(column)) return CQNContainer::SetValue(name, value, context);
  return SetColumn(column, subKey, value, CLunexString(), false, context);
}

bool CQNZTable::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  CLunexString column;
  CLunexString subKey;
  SplitZTableName(name, column, subKey);
  if (!IsResultColumn(column)) return CQNContainer::SetValueText(name, text, context);
  return SetColumn(column, subKey, CVariant(), text, true, context);
}

bool CQNZTable::Execute(const CLunexString& command, IQNContext* argument) {
  if (command == "CLEAR") {
    DeleteRecSet();
    return true;
  }
  // The argument serves as the context, so its parameters fill the variables of a statement named
  // by "SQLID".
  if (command == "UPDATE") return Query(argument, true);
  return false;
}

CQNContainer* CQNZTable::GetParameterContainer() {
  const auto entry = GetEntries().find(kZTableParameters);
  // No container and an entry of another kind both give null, which BuildQuery takes as no
  // conditions and ClearParameter as nothing to clear.
  if (entry == GetEntries().end()) return nullptr;
  return dynamic_cast<CQNContainer*>(entry->second.GetObject());
}

bool CQNZTable::AddParameter(const CLunexString& name, const CLunexString& displayKey) {
  const CLunexString path = CLunexString(kZTableParameters) + "." + name;
  CVariant existing;
  // An existing parameter keeps its value, its type and its display key; the key passed in is then
  // ignored.
  if (CQNContainer::GetValue(path, existing, nullptr)) return true;
  CVariant current;
  // This reads through the table's own GetValue, so it may run the query and takes the type from
  // the current row. Without a row or a readable value the parameter becomes a string.
  const int type = GetValue(name + ".RAW", current, nullptr) ? current.GetType() : CVariant::kTypeString;
  if (!displayKey.empty()) m_parameterFormats[name] = displayKey;
  CVariant empty;
  // Both codes are known types (the first comes from a stored value), so SetType takes them.
  (void)empty.SetType(type == CVariant::kTypeNone ? CVariant::kTypeString : type);
  return CQNContainer::SetValue(path, empty, nullptr);
}

bool CQNZTable::ClearParameter(const CLunexString& name) {
  CQNContainer* parameters = GetParameterContainer();
  if (parameters == nullptr) return true;
  auto clear = [&](const CLunexString& entryName, int type) {
    CVariant empty;
    // The type comes from a stored value, so it is a known code.
    (void)empty.SetType(type);
    // The entry is replaced by an empty value of the same type, so the parameter stays in the
    // container and keeps its type for the next input.
    return parameters->SetValue(entryName, empty, nullptr);
  };
  if (!name.empty()) {
    const auto entry = parameters->GetEntries().find(name);
    if (entry == parameters->GetEntries().end()) return false;
    return clear(name, entry->second.GetType());
  }
  // Names and types are collected first because clearing writes to the container, whose entries
  // must not change while they are being walked.
  std::map<CLunexString, int> names;
  for (const auto& [entryName, value] : parameters->GetEntries()) {
    if (entryName != "ID") names[entryName] = value.GetType();
  }
  // An empty plain value always replaces an entry, so each clear succeeds.
  for (const auto& [entryName, type] : names) (void)clear(entryName, type);
  return true;
}

bool CQNZTable::GetParameterValueLists(std::map<CLunexString, CLunexString>& lists) {
  CQNContainer* parameters = GetParameterContainer();
  if (parameters == nullptr) return false;
  // The scans below move the table's position, so it is remembered here and restored at the end by
  // going to the top and skipping forward.
  const int32_t position = GetPosition();
  for (const auto& [name, value] : parameters->GetEntries()) {
    if (name == "ID") continue;
    // The set removes duplicates and sorts by text, so "10" comes before "9".
    std::set<CLunexString> distinct;
    if (HasRecSet() && GetFieldNr(name) >= 0) {
      for (GoTop(); !IsEof(); MoveNext()) {
        CLunexString field;
        // A result column always has a field in a row, so the read succeeds.
        (void)GetVal(name, field);
        distinct.insert(field);
      }
    }
    const auto format = m_parameterFormats.find(name);
    CLunexString list;
    for (const CLunexString& field : distinct) {
      CLunexString display = field;
      if (format != m_parameterFormats.end())
        FormatColumnValue(display, name, format->second, field, nullptr);
      if (!list.empty()) list += '|';
      // Fields "B", "A", "B" without a display key give "A=A|B=B". A parameter that is no result
      // column gets an empty list.
      list += field + "=" + display;
    }
    lists[name] = list;
  }
  GoTop();
  if (position > 0) Skip(position);
  return true;
}

CQNContainer* CQNZTable::CreateRowObject() {
  IQNPDataServer* server = GetCurrentDataServer();
  CQNContainer* model = server != nullptr ? server->GetContainer(GetId()) : nullptr;
  if (model == nullptr) return nullptr;
  // The row is a clone, so loading the current record into it leaves the data server's model
  // unchanged for further rows.
  auto* row = dynamic_cast<CQNContainer*>(CQNObjectFactory::Instance().Clone(model));
  if (row == nullptr) return nullptr;
  // The count of fields found is not needed: the row keeps the model's values for the others.
  if (IRecSet* recordSet = GetRecSet()) (void)row->LoadFromRecord(*recordSet);
  return row;
}
