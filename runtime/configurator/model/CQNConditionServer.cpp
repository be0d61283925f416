// CQNConditionServer.cpp - filing and loading of condition complexes.
#include "configurator/model/CQNConditionServer.h"

#include "configurator/model/CCondition.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "foundation/data/IRecSet.h"

// Files condition complexes, sets and conditions in three maps by database id, so that complexes
// can share sets and sets can share conditions. A request first finds or creates the complex;
// LoadComplex then turns its joined query rows into sets, reusing what is already filed.
// GetCondition does both steps at once, while GetOrCreateComplex leaves the loading for later.
CQNConditionServer::CQNConditionServer(CDataServer& dataServer) : m_dataServer(dataServer) {}

CQNConditionServer::~CQNConditionServer() {
  // Sets and conditions may be shared, so each is deleted once through its own map, not through
  // its users.
  for (auto& [id, complex] : m_complexes) delete complex;
  for (auto& [id, set] : m_sets) delete set;
  for (auto& [id, condition] : m_conditions) delete condition;
  m_complexes.clear();
  m_sets.clear();
  m_conditions.clear();
}

std::unique_ptr<IQNConditionServer> CQNConditionServer::Make(CDataServer& dataServer) {
  return std::make_unique<CQNConditionServer>(dataServer);
}

CConditionComplex* CQNConditionServer::GetCondition(const CLunexString& complexId) {
  CConditionComplex* complex = GetOrCreateComplex(complexId);
  // A complex that loads nothing now is tried again when it is evaluated.
  if (complex->GetSets().empty()) (void)LoadComplex(complexId, *complex);
  return complex;
}

CConditionComplex* CQNConditionServer::GetOrCreateComplex(const CLunexString& complexId) {
  // The reference is the map slot itself: a missing id gets a null slot, which the next line
  // fills.
  CConditionComplex*& complex = m_complexes[complexId];
  if (complex == nullptr) complex = new CConditionComplex(complexId, this);
  return complex;
}

CConditionComplex* CQNConditionServer::FindComplex(const CLunexString& complexId) const {
  auto found = m_complexes.find(complexId);
  return found != m_complexes.end() ? found->second : nullptr;
}

bool CQNConditionServer::LoadComplex(const CLunexString& complexId, CConditionComplex& complex) {
  CDBRecSet rows;
  if (m_dataServer.SelectRows(m_dataServer.GetStandardDB(), BuildConditionComplexQuery(complexId), rows) <
      1) {
    return false;
  }
  const int setField = rows.GetFieldNr("SETID");
  const int conditionField = rows.GetFieldNr("CONDID");
  CLunexString previousSet;
  CLunexString previousCondition;
  // Without this flag, an empty set id in the first row would equal the initial previousSet and
  // open no set.
  bool firstRow = true;
  // Null while the rows belong to a set that was filed before: those add nothing.
  CConditionSet* currentSet = nullptr;
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    const CLunexString setId = ConfiguratorFieldText(rows, setField);
    // Only neighbouring rows are compared, so the rows of one set must arrive together: S1, S2, S1
    // would append S1 twice.
    if (firstRow || setId != previousSet) {
      previousSet = setId;
      previousCondition.clear();
      auto filed = m_sets.find(setId);
      if (filed != m_sets.end()) {
        complex.Append(filed->second);
        currentSet = nullptr;
      } else {
        currentSet = new CConditionSet();
        m_sets[setId] = currentSet;
        complex.Append(currentSet);
      }
      firstRow = false;
    }
    if (currentSet == nullptr) continue;
    const CLunexString conditionId = ConfiguratorFieldText(rows, conditionField);
    // Skips adjacent repeats: C1, C1, C2 files C1 and C2. The emptiness test still admits a first
    // condition whose id is empty.
    if (!currentSet->GetConditions().empty() && conditionId == previousCondition) continue;
    previousCondition = conditionId;
    CCondition*& condition = m_conditions[conditionId];
    if (condition == nullptr) {
      condition = new CCondition();
      // The row is current, so the condition always loads.
      (void)condition->Load(rows);
    }
    currentSet->Append(condition);
  }
  return true;
}
