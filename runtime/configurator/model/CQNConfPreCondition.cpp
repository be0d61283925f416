// CQNConfPreCondition.cpp - loading precondition sets and judging their conditions.
#include "configurator/model/CQNConfPreCondition.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// Column positions of QNTR_PRECONDITIONS in a record set of its rows; -1 for a column it lacks,
// whose field then reads as an empty text. Read from each record set, so that a table that could
// not be read once does not leave every later load without its columns.
struct CPreConditionColumns {
  explicit CPreConditionColumns(CDBRecSet& rows)
      : attribute(rows.GetFieldNr("QNCR_ATTRIBUTE")),
        value(rows.GetFieldNr("QNCR_VALUE")),
        conditionType(rows.GetFieldNr("QNCR_CONDITIONTYPE")),
        condition(rows.GetFieldNr("QNCR_CONDITION")) {}
  int attribute;
  int value;
  int conditionType;
  int condition;
};

struct CPreConditionProcessState {
  CPreConditionProcessState() {
    handlers[""] = &simpleHandler;
    handlers["SCRIPT"] = &scriptHandler;
  }
  CPreConditionProcessState(const CPreConditionProcessState&) = delete;
  CPreConditionProcessState& operator=(const CPreConditionProcessState&) = delete;

  CSimplePreConditionHandler simpleHandler;
  CBasicScriptPreConditionHandler scriptHandler;
  std::map<CLunexString, IPreConditionHandler*> handlers;
};

CPreConditionProcessState& PreConditionProcessState() {
  static CPreConditionProcessState state;
  return state;
}

std::unique_ptr<CPreConditionEntry> PreConditionEntryOfRow(CDBRecSet& rows,
                                                           const CPreConditionColumns& columns) {
  auto entry = std::make_unique<CPreConditionEntry>();
  entry->value = ConfiguratorFieldText(rows, columns.value);
  entry->conditionType = ConfiguratorFieldText(rows, columns.conditionType);
  entry->condition = ConfiguratorFieldText(rows, columns.condition);
  return entry;
}

// A script name that stays inside the scripts folder: no separator, no "..", not absolute.
bool IsPlainScriptName(const CLunexString& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

}  // namespace

// ---- Handlers --------------------------------------------------------------------------------

bool CSimplePreConditionHandler::Check(const CLunexString& condition, IQNObject* /*object*/,
                                       IQNContext* context) {
  if (condition.size() > 2 && condition.compare(0, 3, "**.") == 0) {
    QNBExecuter* executer = QNBExecuter::GetInstance();
    if (executer == nullptr) return false;
    const CLunexString* session = context != nullptr ? context->GetSession() : nullptr;
    QNBExecContext scriptContext(nullptr, session != nullptr ? session->c_str() : nullptr, nullptr, "");
    QNB::OBVal result;
    // The text is catalogue data: it runs restricted, so it cannot reach files, databases or
    // processes. A text that does not run refuses.
    if (!executer->EvalString(condition, &scriptContext, result, true, true)) return false;
    return result.ToBool();
  }
  CVariant flag;
  // Any text reads as a boolean; "1" and "true" are true.
  (void)flag.Parse(CVariant::kTypeBool, condition.c_str(), false);
  return flag.ToBool();
}

bool CBasicScriptPreConditionHandler::Check(const CLunexString& condition, IQNObject* /*object*/,
                                            IQNContext* context) {
  if (!IsPlainScriptName(condition)) {
    QNLogTrace::GetInstance().GetStream()
        << "[CFG: precondition script name not allowed: '" << condition << "']\n";
    return false;
  }
  CLunexString source;
  if (!ReadTextFile(m_cachePrefix + kScriptFolder + condition + kScriptExtension, source)) {
    QNLogTrace::GetInstance().GetStream() << "[CFG: precondition script not found: '" << condition << "']\n";
    return false;
  }
  QNBExecuter* executer = QNBExecuter::GetInstance();
  return executer != nullptr && executer->EvalToString(source, context) == "1";
}

// ---- CQNConfPreCondition ---------------------------------------------------------------------

CQNConfPreCondition::CQNConfPreCondition(const CLunexString& session) : m_session(session) {
  m_context.SetSession(&m_session);
  // Only builds the shared state table before its first use.
  (void)PreConditionProcessState();
}

int CQNConfPreCondition::Load(const CLunexString& setId) {
  m_valueEntries.clear();
  m_attributeEntries.clear();
  CDBRecSet attributeRows;
  const int attributeCount = SelectConfiguratorRows(BuildPreconditionAttributeQuery(setId), attributeRows);
  if (attributeCount > 0) {
    const CPreConditionColumns columns(attributeRows);
    m_attributeEntries.reserve(static_cast<size_t>(attributeCount));
    for (attributeRows.GoTop(); !attributeRows.IsEof(); attributeRows.Next()) {
      m_attributeEntries.emplace_back(ConfiguratorFieldText(attributeRows, columns.attribute),
                                      PreConditionEntryOfRow(attributeRows, columns));
    }
  }
  CDBRecSet valueRows;
  const int valueCount = SelectConfiguratorRows(BuildPreconditionValueQuery(setId), valueRows);
  if (valueCount < 1) return attributeCount > 0 ? attributeCount : 0;
  const CPreConditionColumns columns(valueRows);
  for (valueRows.GoTop(); !valueRows.IsEof(); valueRows.Next()) {
    m_valueEntries[ConfiguratorFieldText(valueRows, columns.attribute)].push_back(
        PreConditionEntryOfRow(valueRows, columns));
  }
  return valueCount;
}

bool CQNConfPreCondition::IsValueAllowed(const CLunexString& /*attribute*/, const CLunexString& /*value*/,
                                         IQNObject* /*object*/) {
  return true;
}

bool CQNConfPreCondition::CheckEntry(const CPreConditionEntry& entry, IQNObject* object,
                                     IQNContext* context) {
  return Check(entry.conditionType, entry.condition, object, context != nullptr ? context : &m_context);
}

bool CQNConfPreCondition::Check(const CLunexString& conditionType, const CLunexString& condition,
                                IQNObject* object, IQNContext* context) {
  const auto& handlers = PreConditionProcessState().handlers;
  auto found = handlers.find(conditionType);
  if (found == handlers.end()) return true;
  return found->second->Check(condition, object, context);
}
