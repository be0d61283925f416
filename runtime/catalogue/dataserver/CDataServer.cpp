// CDataServer.cpp - the container cache, the trees, and the loading of descriptions and values.
#include "catalogue/dataserver/CDataServer.h"

#include <typeinfo>
#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/dataserver/CDataDescriptionServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/dataserver/CSCritProfileServer.h"
#include "catalogue/dataserver/internal/DataServerSql.h"
#include "catalogue/format/CFileExtServer.h"
#include "catalogue/format/CFormatServer.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/texts/CQNStringTable.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The condition server maker the configurator installs at start-up; null until then.
CDataServer::ConditionServerMaker g_conditionServerMaker = nullptr;
CDataServer::CfgObjectServerMaker g_cfgObjectServerMaker = nullptr;

// Value places are "@s" (DataServerSql.h); table and column names stand in the texts.
constexpr const char* kServerChildrenStatement =
    "SELECT DISTINCT * FROM QNTR_HIERARCHY WHERE QNCR_PARENT='@s' order by abs(QNCR_SORT)";
constexpr const char* kServerDescriptionsStatement =
    "SELECT DISTINCT * FROM QNTR_DESCRIPTION where QNCR_CLASS in (@s) and ('@s'='' or QNCR_ATTRIBUTE in "
    "(@s)) "
    "ORDER BY QNCR_CLASS";
constexpr const char* kServerDescriptionsExclusionStatement =
    "SELECT DISTINCT * FROM QNTR_DESCRIPTION where QNCR_CLASS in (@s) and QNCR_CLASS not in (@s) and "
    "('@s'='' or "
    "QNCR_ATTRIBUTE in (@s)) ORDER BY QNCR_CLASS";
constexpr const char* kServerValuesStatement =
    "SELECT DISTINCT * FROM QNTR_VALUES where QNCR_CLASS in (@s) and ('@s'='' or QNCR_ATTRIBUTE in (@s)) "
    "ORDER BY "
    "QNCR_CLASS";
constexpr const char* kServerValuesExclusionStatement =
    "SELECT DISTINCT * FROM QNTR_VALUES where QNCR_CLASS in (@s) and QNCR_CLASS not in (@s) and ('@s'='' or "
    "QNCR_ATTRIBUTE in (@s)) ORDER BY QNCR_CLASS";
constexpr const char* kServerClassOfIdentStatement =
    "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_ATTRIBUTE='QNSR_IDENT' AND QNCR_VALUE='@s'";

// The id list of LoadSubtree reserves this much before it grows: a sub-tree of many thousand
// materials fits without a reallocation.
constexpr size_t kSubtreeIdListReserve = 1048576;

// An attribute filter of nothing but the empty literal means every attribute.
CLunexString ServerNormalFilter(const CLunexString& filter) {
  return filter == "''" ? CLunexString() : filter;
}

// A table name given by a caller enters the text as a name; only plain identifiers are taken.
bool ServerIsTableName(const CLunexString& name) {
  if (name.empty()) return false;
  for (char ch : name) {
    const bool plain =
        (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (!plain) return false;
  }
  return true;
}

CLunexString ServerFieldText(CDBRecSet& handle, int field) {
  CLunexString text;
  // A column the row does not have gives the empty text.
  if (field >= 0) (void)handle.GetVal(field, text);
  return text;
}

IQNObject* ServerEntryObject(const CQNContainer& container, const CLunexString& name) {
  const auto& entries = container.GetEntries();
  const auto found = entries.find(name);
  if (found == entries.end() || found->second.GetType() != CVariant::kTypeObject) return nullptr;
  return found->second.GetObject();
}

// Assigns the new object into the old one when both are of the same class and that class can
// be assigned; the old object (and every pointer to it) stays. False when they cannot.
bool ServerAssignInPlace(IQNObject* existing, IQNObject* replacement) {
  if (existing == nullptr || replacement == nullptr || typeid(*existing) != typeid(*replacement))
    return false;
  if (auto* techvalue = dynamic_cast<CQNTechvalue*>(existing)) {
    *techvalue = *static_cast<CQNTechvalue*>(replacement);
    return true;
  }
  if (typeid(*existing) == typeid(CQNAttribute)) {
    *static_cast<CQNAttribute*>(existing) = *static_cast<CQNAttribute*>(replacement);
    return true;
  }
  if (typeid(*existing) == typeid(CQNContainer)) {
    *static_cast<CQNContainer*>(existing) = *static_cast<CQNContainer*>(replacement);
    return true;
  }
  return false;
}

// Stores a description value under the attribute name: an object of the class the entry already
// holds (and owns) is assigned into it, anything else replaces the entry.
void ServerStoreDescription(CQNContainer& container, const CLunexString& name, const CVariant& value) {
  IQNObject* object = value.GetType() == CVariant::kTypeObject ? value.GetObject() : nullptr;
  if (object == nullptr) {
    // A plain value always replaces an entry.
    (void)container.SetValue(name, value, nullptr);
    return;
  }
  IQNObject* existing = ServerEntryObject(container, name);
  if (existing != nullptr && existing->GetOwner(-1) == &container && ServerAssignInPlace(existing, object)) {
    // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
    (void)existing->SetOwner(&container);
    CQNObjectFactory::Instance().Destroy(object);
    return;
  }
  if (!container.AddChild(name, object)) CQNObjectFactory::Instance().Destroy(object);
}

}  // namespace

CDataServer::CDataServer(CDBServer* dbServer)
    : m_dbServer(dbServer),
      m_childrenStatement(kServerChildrenStatement),
      m_descriptionsStatement(kServerDescriptionsStatement),
      m_descriptionsExclusionStatement(kServerDescriptionsExclusionStatement),
      m_valuesStatement(kServerValuesStatement),
      m_valuesExclusionStatement(kServerValuesExclusionStatement),
      m_classOfIdentStatement(kServerClassOfIdentStatement) {
  auto tree = std::make_unique<CContainerTree>();
  m_defaultTree = tree.get();
  m_trees.emplace(kDefaultTreeName, std::move(tree));
}

CDataServer::~CDataServer() {
  if (GetCurrentDataServer() == this) SetCurrentDataServer(nullptr);
  // The prototypes first: they are copies of cached containers and hold their conditions.
  m_cfgObjectServer.reset();
  // Trees next: their nodes point at cached containers, which go next.
  m_trees.clear();
  m_defaultTree = nullptr;
  m_cache.DeleteAll();
  m_configurationData.DeleteAll();
  m_descriptionServer.reset();
  if (CQNAttributeServices::GetFormatServer() == m_formatServer.get())
    CQNAttributeServices::SetFormatServer(nullptr);
  m_formatServer.reset();
  m_fileExtServer.reset();
  m_scritProfileServer.reset();
  m_conditionServer.reset();
  // String tables last: translators of the description server pointed at them.
  m_stringTables.clear();
}

CDBServer* CDataServer::GetDBServer() const {
  return m_dbServer != nullptr ? m_dbServer : GetApplicationDBServer();
}

CDBConnection* CDataServer::GetStandardDB() const {
  CDBServer* server = GetDBServer();
  return server != nullptr ? server->GetStandardDB() : nullptr;
}

int32_t CDataServer::SelectRows(CDBConnection* db, const CLunexString& sql, CDBRecSet& handle) {
  CDBServer* server = GetDBServer();
  if (server == nullptr || db == nullptr) {
    handle.DeleteRecSet();
    return 0;
  }
  return server->Select(db, sql, handle, true, false);
}

CDataServer::CContainerTree* CDataServer::GetTree(const CLunexString& name) const {
  const auto found = m_trees.find(name);
  return found == m_trees.end() ? nullptr : found->second.get();
}

// --- Cache ---

CQNContainer* CDataServer::FindContainer(const CLunexString& id) {
  const auto found = m_cache.find(id);
  return found == m_cache.end() ? nullptr : found->second;
}

CQNContainer* CDataServer::CacheContainer(const CLunexString& id, CQNContainer* parent) {
  if (CQNContainer* cached = FindContainer(id)) return cached;
  auto* container = new CQNContainer(id, parent);
  m_cache[id] = container;
  return container;
}

CQNContainer* CDataServer::GetContainer(const CLunexString& id) {
  if (CQNContainer* cached = FindContainer(id)) return cached;
  CQNContainer* container = CacheContainer(id, nullptr);
  // A class without stored data stays cached as it is; the caller gets the container either way.
  (void)LoadClassData(GetStandardDB(), id, container);
  return container;
}

CQNContainer* CDataServer::GetParentContainer(const CLunexString& id) {
  CDBRecSet handle;
  if (SelectRows(GetStandardDB(),
                 FillSql("SELECT QNCR_PARENT FROM QNTR_HIERARCHY WHERE QNCR_CHILD='@s'", {SqlInside(id)}),
                 handle) < 1) {
    return nullptr;
  }
  const CLunexString parent = ServerFieldText(handle, 0);
  return parent.empty() ? nullptr : GetContainer(parent);
}

int CDataServer::GetCachedClassList(CLunexString& list) {
  list.clear();
  list.reserve(m_cache.size() * 10);
  for (const auto& entry : m_cache) {
    if (!list.empty()) list += ',';
    list += CSQLBuilder::QuoteText(entry.first);
  }
  return static_cast<int>(m_cache.size());
}

// --- Initialisation and start-up ---

bool CDataServer::Init() {
  m_stringTables.clear();
  m_fileExtServer = std::make_unique<CFileExtServer>();
  m_descriptionServer.reset();
  m_formatServer = std::make_unique<CFormatServer>();
  CQNAttributeServices::SetFormatServer(m_formatServer.get());
  m_descriptionServer =
      std::make_unique<CDataDescriptionServer>(this, m_fileExtServer.get(), &CQNObjectFactory::Instance());
  m_scritProfileServer = std::make_unique<CSCritProfileServer>(this);
  m_conditionServer.reset();
  if (ConditionServerMaker maker = g_conditionServerMaker) m_conditionServer = maker(*this);
  m_cfgObjectServer.reset();
  if (CfgObjectServerMaker maker = g_cfgObjectServerMaker) m_cfgObjectServer = maker(*this);
  m_initialized = true;
  return true;
}

void CDataServer::SetConditionServerMaker(ConditionServerMaker maker) { g_conditionServerMaker = maker; }

void CDataServer::SetCfgObjectServerMaker(CfgObjectServerMaker maker) { g_cfgObjectServerMaker = maker; }

IQNObject* CDataServer::GetCfgObjectPrototype(const CLunexString& ident) {
  if (m_cfgObjectServer == nullptr || ident.empty()) return nullptr;
  return m_cfgObjectServer->GetObject(ident);
}

CConditionComplex* CDataServer::GetConditionComplex(const CLunexString& id) {
  if (m_conditionServer == nullptr || id.empty()) return nullptr;
  return m_conditionServer->GetOrCreateComplex(id);
}

IQNObject* CDataServer::GetDescriptionObject(int typeId, const CLunexString& name) {
  CDataDescriptionServer& descriptions = EnsureDescriptionServer();
  if (IQNObject* object = descriptions.Get(typeId, name, nullptr)) return object;
  return descriptions.GetOrCreate(typeId, name);
}

CDataDescriptionServer& CDataServer::EnsureDescriptionServer() {
  if (m_descriptionServer == nullptr) m_descriptionServer = std::make_unique<CDataDescriptionServer>();
  return *m_descriptionServer;
}

bool CDataServer::Load() {
  // Init always succeeds.
  if (!m_initialized) (void)Init();
  if (GetCurrentDataServer() == nullptr) SetCurrentDataServer(this);
  CDBConnection* db = GetStandardDB();
  const CRelation nonLeaves(CRelation::TR_DESCENDANTSNONLEAVES);
  if (LoadDescriptionsByRelation(db, "ROOT", nonLeaves) < 1) return false;
  // Values, configuration data and extra information are optional: the descriptions alone make a catalogue.
  (void)LoadValuesByRelation(db, "ROOT", nonLeaves);
  (void)LoadConfigurationValues(db, FindContainer("CLASS-CFG"));
  (void)LoadStaticExtraInfo(FindContainer("CFG_STATICEXTRAINFO"));
  return true;
}

// --- String tables ---

IQNStringTable* CDataServer::GetStringTable(const CLunexString& tableName) {
  return GetStringTable("DE", tableName);
}

IQNStringTable* CDataServer::GetStringTable(const CLunexString& language, const CLunexString& tableName) {
  auto found = m_stringTables.find(tableName);
  if (found == m_stringTables.end()) {
    CDBServer* server = GetDBServer();
    if (server == nullptr) return nullptr;
    auto table = std::make_unique<CQNStringTable>(server, server->GetStandardDB());
    // SetLanguage and SetTable always succeed; a table that reads no rows is kept and looks keys up in the
    // database one at a time.
    (void)table->SetLanguage(language);
    (void)table->SetTable(tableName);
    (void)table->Load(CLunexString());
    found = m_stringTables.emplace(tableName, std::move(table)).first;
  }
  CQNStringTable* table = found->second.get();
  // SetLanguage always succeeds.
  (void)table->SetLanguage(language);
  return table;
}

CLunexString CDataServer::GetText(const CLunexString& key, const CLunexString& language,
                                  const CLunexString& tableName) {
  (void)key;
  // Only makes the table ready; the answer is always empty (see the header).
  (void)GetStringTable(language, tableName);
  return CLunexString();
}

CLunexString CDataServer::GetText(const CLunexString& key, const CLunexString& tableName) {
  return GetText(key, "GERMAN", tableName);
}

void CDataServer::SetLanguage(const CLunexString& language) {
  // SetLanguage always succeeds.
  for (auto& entry : m_stringTables) (void)entry.second->SetLanguage(language);
}

// --- Trees ---

int CDataServer::LoadHierarchyStep(CDBConnection* db, CContainerTree& tree, const CTreeIterator& node,
                                   bool linkParents, bool recursive, CLunexString* idList) {
  struct CChildRow {
    CLunexString id;
    CLunexString flag;
  };
  struct CPending {
    CTreeIterator node;
    int depth;
  };
  int added = 0;
  std::vector<CPending> pending{{node, 0}};
  // Depth first, in the order of the children, without recursion on the machine stack.
  while (!pending.empty()) {
    const CPending current = pending.back();
    pending.pop_back();
    if (current.node.IsEnd() || current.node.GetNode() == nullptr) continue;
    if (current.depth >= kMaxClassHierarchyDepth) {
      QNLogTrace::GetInstance().GetStream()
          << "[DATASERVER: hierarchy deeper than " << kMaxClassHierarchyDepth << " levels below '"
          << current.node.GetNode()->GetValue()->GetId() << "']\n";
      continue;
    }
    CQNContainer* container = current.node.GetNode()->GetValue();
    if (container == nullptr) continue;
    CDBRecSet handle;
    if (SelectRows(db, FillSql(m_childrenStatement, {SqlInside(container->GetId())}), handle) < 1) continue;
    const int childField = handle.GetFieldNr("QNCR_CHILD");
    const int flagField = handle.GetFieldNr("QNCR_FLAG");
    std::vector<CChildRow> rows;
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      rows.push_back({ServerFieldText(handle, childField), ServerFieldText(handle, flagField)});
    }
    std::vector<CPending> descend;
    for (const CChildRow& row : rows) {
      if (row.id.empty() || FindContainer(row.id) != nullptr) continue;
      CQNContainer* child = CacheContainer(row.id, linkParents ? container : nullptr);
      const CTreeIterator inserted = tree.Insert(current.node, child, false);
      ++added;
      if (idList != nullptr) {
        *idList += CSQLBuilder::QuoteText(row.id);
        *idList += ',';
      }
      const bool goDown = idList != nullptr ? row.flag.empty() : (recursive || row.flag.empty());
      if (goDown && !inserted.IsEnd()) descend.push_back({inserted, current.depth + 1});
    }
    // Pushed in reverse so the first child is expanded first.
    for (auto it = descend.rbegin(); it != descend.rend(); ++it) pending.push_back(*it);
  }
  return added;
}

int CDataServer::LoadHierarchy(CDBConnection* db, const CLunexString& treeName, bool linkParents,
                               bool reset) {
  if (db == nullptr) return 0;
  CContainerTree* tree = GetTree(treeName);
  if (tree == nullptr || treeName != kDefaultTreeName) return -1;
  if (reset) {
    tree->Erase(tree->GetRoot().GetNode());
    m_cache.DeleteAll();
    m_describedAttributes.clear();
    CQNContainer* root = CacheContainer("ROOT", nullptr);
    // The root was just made and the tree emptied, so the insert has nothing to collide with.
    (void)tree->Insert(tree->GetRoot(), root, false);
  }
  // The answer is the number of cached containers, whatever the steps added.
  (void)LoadHierarchyStep(db, *tree, tree->GetRoot(), linkParents, true, nullptr);
  return GetCachedCount();
}

bool CDataServer::LoadSubtree(const CTreeIterator& node) {
  if (node.IsEnd() || node.GetNode() == nullptr) return false;
  if (!node.GetNode()->GetChildren().empty()) return true;
  // The tree whose root the node hangs below.
  const CContainerTree::CNode* top = node.GetNode();
  while (top->GetParent() != nullptr) top = top->GetParent();
  CContainerTree* tree = nullptr;
  for (auto& entry : m_trees) {
    if (entry.second->GetRoot().GetNode() == top) tree = entry.second.get();
  }
  if (tree == nullptr) return false;
  CLunexString idList;
  idList.reserve(kSubtreeIdListReserve);
  CDBConnection* db = GetStandardDB();
  if (LoadHierarchyStep(db, *tree, node, true, false, &idList) < 1) return false;
  idList.pop_back();
  if (LoadDescriptions(db, idList, "''", CLunexString()) < 1) return false;
  return LoadValues(db, idList, "''", CLunexString()) > 0;
}

bool CDataServer::LoadTree() {
  if (m_defaultTree == nullptr) return false;
  return LoadSubtree(m_defaultTree->GetRoot());
}

// --- Descriptions ---

int CDataServer::ApplyDescriptionRows(CDBRecSet& handle, EDescriptionTarget target, CQNContainer* given) {
  CDataDescriptionServer& descriptions = EnsureDescriptionServer();
  const int classField = handle.GetFieldNr("QNCR_CLASS");
  const int attributeField = handle.GetFieldNr("QNCR_ATTRIBUTE");
  descriptions.SetRecordSet(&handle);
  int applied = 0;
  bool first = true;
  CLunexString currentClass;
  CQNContainer* container = given;
  // Class id -> the attributes this load described in the class's cached container.
  std::map<CLunexString, std::set<CLunexString>> describedNow;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    const CLunexString classId = ServerFieldText(handle, classField);
    if (first || classId != currentClass) {
      first = false;
      currentClass = classId;
      switch (target) {
        case EDescriptionTarget::kCacheOrCreate:
          container = classId.empty() ? nullptr : CacheContainer(classId, nullptr);
          break;
        case EDescriptionTarget::kCachedOnly:
          container = FindContainer(classId);
          break;
        case EDescriptionTarget::kGivenContainer:
          container = given;
          break;
      }
    }
    if (container == nullptr) continue;
    const CVariant value = descriptions.BuildDescription();
    const CLunexString attribute = ServerFieldText(handle, attributeField);
    ServerStoreDescription(*container, attribute, value);
    if (!classId.empty() && container == FindContainer(classId)) describedNow[classId].insert(attribute);
    ++applied;
  }
  descriptions.SetRecordSet(nullptr);
  for (auto& [classId, names] : describedNow) {
    if (target == EDescriptionTarget::kCacheOrCreate) {
      RemoveUndescribedAttributes(classId, names);
      m_describedAttributes[classId] = std::move(names);
    } else {
      m_describedAttributes[classId].merge(names);
    }
  }
  return applied;
}

void CDataServer::RemoveUndescribedAttributes(const CLunexString& classId,
                                              const std::set<CLunexString>& described) {
  const auto previous = m_describedAttributes.find(classId);
  CQNContainer* container = FindContainer(classId);
  if (previous == m_describedAttributes.end() || container == nullptr) return;
  for (const CLunexString& name : previous->second) {
    if (described.count(name) != 0) continue;
    IQNObject* removed = ServerEntryObject(*container, name);
    // The name came from the container's own list, so the entry is there to erase.
    (void)container->Erase(name);
    if (removed == nullptr) continue;
    // Proxies inherited from this class would point at the object just deleted.
    for (auto& cached : m_cache) {
      std::vector<CLunexString> staleProxies;
      for (const auto& [entryName, entryValue] : cached.second->GetEntries()) {
        const auto* proxy = entryValue.GetType() == CVariant::kTypeObject
                                ? dynamic_cast<const IQNObjProxy*>(entryValue.GetObject())
                                : nullptr;
        if (proxy != nullptr && proxy->GetTarget(false) == removed) staleProxies.push_back(entryName);
      }
      // The names came from the container's own entries, so they are there to erase.
      for (const CLunexString& entryName : staleProxies) (void)cached.second->Erase(entryName);
    }
  }
}

int CDataServer::RegisterDocumentClasses(CDBConnection* db) {
  CDBRecSet handle;
  const int32_t count = SelectRows(db, "SELECT DISTINCT * FROM DOKUMENTKLASSEN_INFO", handle);
  if (count < 1) return 0;
  CDataDescriptionServer& descriptions = EnsureDescriptionServer();
  const int classField = handle.GetFieldNr("DOK_CLASS_ID");
  const int extensionField = handle.GetFieldNr("EXTENSION");
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    // The reference is made and registered under the class; the pointer is found again by name.
    (void)descriptions.GetDocumentClassReference(ServerFieldText(handle, classField),
                                                 ServerFieldText(handle, extensionField));
  }
  return count;
}

CLunexString CDataServer::RelationSubSelect(const CRelation& relation, const CLunexString& nodeId) {
  // The ancestors' text is the node id itself, not a query: inside "IN (...)" it must be a
  // literal.
  if (relation.GetKind() == CRelation::TR_ANCESTORS) return CSQLBuilder::QuoteText(nodeId);
  return relation.GetSQL(nodeId);
}

int CDataServer::LoadDescriptions(CDBConnection* db, const CLunexString& classList,
                                  const CLunexString& attributeFilter, const CLunexString& exclusionList) {
  if (db == nullptr) return 0;
  // The server is wanted for its side effect: made when Init has not run.
  (void)EnsureDescriptionServer();
  const CLunexString filter = ServerNormalFilter(attributeFilter);
  const CLunexString sql =
      exclusionList.empty()
          ? FillSql(m_descriptionsStatement, {classList, SqlInside(filter), filter})
          : FillSql(m_descriptionsExclusionStatement, {classList, exclusionList, SqlInside(filter), filter});
  CDBRecSet handle;
  if (SelectRows(db, sql, handle) < 1) return 0;
  return ApplyDescriptionRows(handle, EDescriptionTarget::kCacheOrCreate, nullptr);
}

int CDataServer::LoadDescriptionsByRelation(CDBConnection* db, const CLunexString& nodeId,
                                            const CRelation& relation) {
  if (db == nullptr) return 0;
  // The server is wanted for its side effect: made when Init has not run. The count of document classes is
  // not needed.
  (void)EnsureDescriptionServer();
  (void)RegisterDocumentClasses(db);
  const CLunexString sql = "SELECT * FROM QNTR_DESCRIPTION WHERE QNCR_CLASS in (" +
                           RelationSubSelect(relation, nodeId) + ") ORDER BY QNCR_CLASS";
  CDBRecSet handle;
  if (SelectRows(db, sql, handle) < 1) return 0;
  return ApplyDescriptionRows(handle, EDescriptionTarget::kCacheOrCreate, nullptr);
}

int CDataServer::LoadClassDescription(CDBConnection* db, const CLunexString& classId,
                                      CQNContainer* container) {
  if (db == nullptr || classId.empty() || container == nullptr || m_descriptionServer == nullptr) return 0;
  CDBRecSet handle;
  if (SelectRows(db, FillSql("SELECT * FROM QNTR_DESCRIPTION WHERE QNCR_CLASS='@s'", {SqlInside(classId)}),
                 handle) < 1) {
    return 0;
  }
  return ApplyDescriptionRows(handle, EDescriptionTarget::kGivenContainer, container);
}

int CDataServer::LoadAllDescriptions(CDBConnection* db, const CLunexString& tableName) {
  if (db == nullptr) return 0;
  if (!ServerIsTableName(tableName)) {
    QNLogTrace::GetInstance().GetStream() << "[DATASERVER: not a table name: '" << tableName << "']\n";
    return 0;
  }
  // The server is wanted for its side effect: made when Init has not run. The count of document classes is
  // not needed.
  (void)EnsureDescriptionServer();
  (void)RegisterDocumentClasses(db);
  CDBRecSet handle;
  if (SelectRows(db, "SELECT DISTINCT * FROM " + tableName, handle) < 1) return 0;
  return ApplyDescriptionRows(handle, EDescriptionTarget::kCachedOnly, nullptr);
}

int CDataServer::LoadClassData(const CLunexString& classId, CQNContainer* container) {
  return LoadClassData(GetStandardDB(), classId, container);
}

int CDataServer::LoadClassData(CDBConnection* db, const CLunexString& classId, CQNContainer* container) {
  const int described = LoadClassDescription(db, classId, container);
  if (described < 1) return described;
  return LoadClassValues(db, classId, container);
}

int CDataServer::LoadClasses(CDBConnection* db, const CLunexString& classList,
                             const CLunexString& attributeFilter, bool includeCached) {
  CLunexString exclusions;
  // Only the list is needed, not the count.
  if (!includeCached) (void)GetCachedClassList(exclusions);
  const int described = LoadDescriptions(db, classList, attributeFilter, exclusions);
  if (described < 1) return described;
  return LoadValues(db, classList, attributeFilter, exclusions);
}

// --- Values ---

int CDataServer::ApplyValueRows(CDBRecSet& handle, CQNContainer* given) {
  if (m_descriptionServer == nullptr) return 0;
  CDataDescriptionServer& descriptions = *m_descriptionServer;
  const int classField = handle.GetFieldNr("QNCR_CLASS");
  const int attributeField = handle.GetFieldNr("QNCR_ATTRIBUTE");
  const int valueField = handle.GetFieldNr("QNCR_VALUE");
  const int flagField = handle.GetFieldNr("QNCR_FLAG");
  // Applying a value may run queries (ranges, documents); rows are read first.
  struct CValueRow {
    CLunexString classId;
    CLunexString attribute;
    CLunexString value;
    int flag;
  };
  std::vector<CValueRow> rows;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    rows.push_back({ServerFieldText(handle, classField), ServerFieldText(handle, attributeField),
                    ServerFieldText(handle, valueField), flagField >= 0 ? handle.GetInt(flagField) : 0});
  }
  int applied = 0;
  for (const CValueRow& row : rows) {
    CQNContainer* container = given != nullptr ? given : FindContainer(row.classId);
    if (container == nullptr) continue;
    bool done = false;
    if (flagField >= 0) {
      done = descriptions.ApplyFlaggedValue(row.value, row.attribute, *container, row.flag);
    } else {
      done = descriptions.ApplyValue(row.value, container->GetValue(row.attribute), *container);
    }
    if (done) ++applied;
  }
  return applied;
}

int CDataServer::LoadAllValues(CDBConnection* db, const CLunexString& tableName) {
  if (db == nullptr || m_descriptionServer == nullptr) return 0;
  if (!ServerIsTableName(tableName)) {
    QNLogTrace::GetInstance().GetStream() << "[DATASERVER: not a table name: '" << tableName << "']\n";
    return 0;
  }
  CDBRecSet handle;
  if (SelectRows(db, "SELECT DISTINCT * FROM " + tableName, handle) < 1) return 0;
  return ApplyValueRows(handle, nullptr);
}

int CDataServer::LoadValues(CDBConnection* db, const CLunexString& classList,
                            const CLunexString& attributeFilter, const CLunexString& exclusionList) {
  if (db == nullptr || m_descriptionServer == nullptr) return 0;
  const CLunexString filter = ServerNormalFilter(attributeFilter);
  const CLunexString sql =
      exclusionList.empty()
          ? FillSql(m_valuesStatement, {classList, SqlInside(filter), filter})
          : FillSql(m_valuesExclusionStatement, {classList, exclusionList, SqlInside(filter), filter});
  CDBRecSet handle;
  if (SelectRows(db, sql, handle) < 1) return 0;
  return ApplyValueRows(handle, nullptr);
}

int CDataServer::LoadValuesByRelation(CDBConnection* db, const CLunexString& nodeId,
                                      const CRelation& relation) {
  if (db == nullptr || m_descriptionServer == nullptr) return 0;
  const CLunexString sql = "SELECT * FROM QNTR_VALUES WHERE QNCR_CLASS in (" +
                           RelationSubSelect(relation, nodeId) + ") ORDER BY QNCR_CLASS";
  CDBRecSet handle;
  if (SelectRows(db, sql, handle) < 1) return 0;
  return ApplyValueRows(handle, nullptr);
}

int CDataServer::LoadClassValues(CDBConnection* db, const CLunexString& classId, CQNContainer* container) {
  if (db == nullptr || container == nullptr || m_descriptionServer == nullptr) return 0;
  CDBRecSet handle;
  if (SelectRows(db, FillSql("SELECT * FROM QNTR_VALUES WHERE QNCR_CLASS='@s'", {SqlInside(classId)}),
                 handle) < 1) {
    return 0;
  }
  return ApplyValueRows(handle, container);
}
