// CDataServer.h - the one object through which the catalogue database becomes catalogue objects.
//
// The data server turns classes of the catalogue's hierarchy into containers: one value per
// attribute built from the attribute's description row (CDataDescriptionServer), then the stored
// values applied. It keeps the containers in a cache, mirrors the loaded part of the hierarchy in
// named trees, makes the configurator's configuration data, loads static extra information, hands
// out string tables and answers single queries (parent class, search profile, class of an
// identifier, depth of the hierarchy).
//
// Design notes:
// 1. The container cache owns its containers, and a cached container is stable: a class keeps
//    the same container object from its first load until the server goes (or LoadHierarchy
//    resets the cache). A description load of a cached class updates that container in place:
//    each described attribute replaces the entry of its name, an attribute object of the same
//    class being assigned into the existing object. Trees, parent links, proxies and the value
//    store may therefore keep pointers to cached containers and their attributes.
//    A reload (LoadDescriptions, LoadDescriptionsByRelation) also removes the attributes that
//    earlier description loads made and the new description lacks, together with the proxies
//    of other cached containers that stood for them; entries of other origin (the id, inherited
//    entries, what scripts or the configuration loaders stored) stay.
// 2. Trees never own containers; the configuration-data map owns configuration data until
//    GetConfigurationData moves it into the cache.
// 3. Every SQL text is built from templates: table and column names as they stand, every value
//    as an SQL string literal with its apostrophes doubled (CSQLBuilder::QuoteText), lists as
//    comma-separated literals. Every query runs through SelectRows, the one seam of the server.
// 4. Nothing throws; failures show as counts of 0, empty texts or null. All catalogue work runs
//    on one thread; the server takes no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "catalogue/objects/CTree.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexString.h"

class CCFGDataContainer;
class CConditionComplex;
class CDataDescriptionServer;
class CDBConnection;
class CDBRecSet;
class CDBServer;
class CFileExtServer;
class CFormatServer;
class CQNContainer;
class CQNSStore;
class CQNStringTable;
class CRelation;
class CSCritProfileServer;
class CVariant;
class IFormat;
class IQNObject;
class IQNStringTable;
class IRecSet;
class CQNStdSearchCrit;

class CDataServer;

// The configurator's condition server as the data server holds it. The configurator sits above
// the catalogue and installs a maker at start-up (CDataServer::SetConditionServerMaker); Init
// then makes the one condition server of the data server, which owns it.
class IQNConditionServer {
public:
  virtual ~IQNConditionServer() = default;
  // The complex of the id, made empty and filed when there is none; never null. Its sets are
  // read from the database when it is first evaluated.
  virtual CConditionComplex* GetOrCreateComplex(const CLunexString& id) = 0;
};

// The configurator's configuration object server as the data server holds it: the prototype
// configuration object of each object ident, built from the configurator tables once and kept.
// Installed like the condition server (CDataServer::SetCfgObjectServerMaker).
class IQNCfgObjectServer {
public:
  virtual ~IQNCfgObjectServer() = default;
  // The cached prototype of the ident, loaded on a miss; null (and nothing cached) when the
  // ident has no object row or no structure row.
  virtual IQNObject* GetObject(const CLunexString& ident) = 0;
};

class CDataServer : public IQNPDataServer {
public:
  using CfgObjectServerMaker = std::unique_ptr<IQNCfgObjectServer> (*)(CDataServer& dataServer);
  // Makes the condition server for the data server that calls it (which outlives it).
  using ConditionServerMaker = std::unique_ptr<IQNConditionServer> (*)(CDataServer& dataServer);
  using CContainerTree = CTree<CQNContainer*>;
  using CTreeIterator = CContainerTree::CIterator;

  // The name of the default tree.
  static constexpr const char* kDefaultTreeName = "PRODUCTS";

  // The database server is not owned; null means the application's (GetApplicationDBServer) at
  // the time of each query. Makes the statements and the default tree; the auxiliary servers
  // come with Init.
  explicit CDataServer(CDBServer* dbServer = nullptr);
  CDataServer(const CDataServer&) = delete;
  CDataServer& operator=(const CDataServer&) = delete;
  // Deletes string tables, cached containers, configuration data, auxiliary servers and trees;
  // stops being the current data server when it is.
  ~CDataServer() override;

  // --- IQNPDataServer ---
  // The data description server's object (Get, else GetOrCreate).
  IQNObject* GetDescriptionObject(int typeId, const CLunexString& name) override;
  CQNContainer* FindContainer(const CLunexString& id) override;
  // The cached container; else a new one (id, no parent) is cached and LoadClassData runs for it
  // on the standard connection. Never null: a class without rows gives an empty container.
  CQNContainer* GetContainer(const CLunexString& id) override;
  // The container of the class's parent in QNTR_HIERARCHY (GetContainer); null without a row.
  CQNContainer* GetParentContainer(const CLunexString& id) override;

  // Makes the auxiliary servers (file extensions, data descriptions, criteria profiles, formats,
  // and the condition server when a maker is installed) and installs the format server for
  // attributes. True.
  [[nodiscard]] virtual bool Init();
  // The maker Init uses for the condition server; null (the default) makes none.
  static void SetConditionServerMaker(ConditionServerMaker maker);
  // The condition server made by Init, or null.
  IQNConditionServer* GetConditionServer() const { return m_conditionServer.get(); }
  // The condition server's complex of the id; null without a condition server or for an empty id.
  CConditionComplex* GetConditionComplex(const CLunexString& id);
  // The maker Init uses for the configuration object server; null (the default) makes none.
  static void SetCfgObjectServerMaker(CfgObjectServerMaker maker);
  IQNCfgObjectServer* GetCfgObjectServer() const { return m_cfgObjectServer.get(); }
  // The configuration object server's prototype of the ident; null without the server, for an
  // empty ident or an ident it cannot load.
  IQNObject* GetCfgObjectPrototype(const CLunexString& ident);
  // The object registered under the name (templates such as "CFG_EXTRAINFO", static extra
  // information): the cached container of that id, or null.
  CQNContainer* FindObjectDescription(const CLunexString& name) { return FindContainer(name); }
  // The string table of the name in the language "DE".
  virtual IQNStringTable* GetStringTable(const CLunexString& tableName);
  // The string table of the name, now in the language; made and loaded (all columns) on the
  // first request, kept even when it loads no rows. Null only without a database server.
  virtual IQNStringTable* GetStringTable(const CLunexString& language, const CLunexString& tableName);
  // Always empty: the tables handed out here answer texts through IQNStringTable only.
  virtual CLunexString GetText(const CLunexString& key, const CLunexString& language,
                               const CLunexString& tableName);
  virtual CLunexString GetText(const CLunexString& key, const CLunexString& tableName);
  virtual CLunexString GetProductDataFileName() { return "ProductData.dtx"; }
  virtual CLunexString GetTextsFileName() { return "Texts.dtx"; }
  virtual CLunexString GetPricesFileName() { return "ProductPrices.dtx"; }
  // Expands a tree node once: caches and inserts its children (descending below children whose
  // QNCR_FLAG is empty), then loads descriptions and values of every container added. True at
  // once when the node already has children; false when no container was added or the loads
  // applied nothing.
  [[nodiscard]] virtual bool LoadSubtree(const CTreeIterator& node);
  // LoadSubtree from the root of the default tree.
  [[nodiscard]] virtual bool LoadTree();
  // The start-up load: Init when needed, becomes the current data server when there is none,
  // loads descriptions and values of every non-leaf class below "ROOT", the configuration values
  // and the static extra information. False when no description row was applied.
  [[nodiscard]] virtual bool Load();
  // Rebuilds the named tree from QNTR_HIERARCHY; with reset the cache is emptied first and holds
  // a new "ROOT" as the tree's root. Answers the number of cached containers, -1 for a tree name
  // other than "PRODUCTS", 0 for a null connection.
  virtual int LoadHierarchy(CDBConnection* db, const CLunexString& treeName, bool linkParents, bool reset);
  // The description rows of the classes of the list (comma-separated literals), restricted to
  // the attributes of the filter when it is not empty, leaving out the classes of the exclusion
  // list. Answers the rows applied.
  virtual int LoadDescriptions(CDBConnection* db, const CLunexString& classList,
                               const CLunexString& attributeFilter, const CLunexString& exclusionList);
  virtual int LoadDescriptionsByRelation(CDBConnection* db, const CLunexString& nodeId,
                                         const CRelation& relation);
  // Into the given container; 0 for a null connection, container or empty id.
  virtual int LoadClassDescription(CDBConnection* db, const CLunexString& classId, CQNContainer* container);
  // Every row of the table that belongs to a cached class.
  virtual int LoadAllDescriptions(CDBConnection* db, const CLunexString& tableName);
  virtual int LoadClassData(const CLunexString& classId, CQNContainer* container);
  // LoadClassDescription, then LoadClassValues when it applied rows; the last count.
  virtual int LoadClassData(CDBConnection* db, const CLunexString& classId, CQNContainer* container);
  // LoadDescriptions and, when it applied rows, LoadValues; without includeCached the cached
  // classes are excluded. The last count.
  virtual int LoadClasses(CDBConnection* db, const CLunexString& classList,
                          const CLunexString& attributeFilter, bool includeCached);
  // The value loaders apply stored values to cached containers only (LoadClassValues: to the
  // given one) and answer the values applied. 0 without a data description server.
  virtual int LoadAllValues(CDBConnection* db, const CLunexString& tableName);
  virtual int LoadValues(CDBConnection* db, const CLunexString& classList,
                         const CLunexString& attributeFilter, const CLunexString& exclusionList);
  virtual int LoadValuesByRelation(CDBConnection* db, const CLunexString& nodeId, const CRelation& relation);
  virtual int LoadClassValues(CDBConnection* db, const CLunexString& classId, CQNContainer* container);
  // Configuration data of QNTR_CFG_VALUE with the prototypes of the container; the record count,
  // 0 for a null prototype or connection.
  virtual int LoadConfigurationValues(CDBConnection* db, CQNContainer* prototype);
  // Copies of the prototype per product of "SQL_STATICEXTRAINFO"; the record count.
  virtual int LoadStaticExtraInfo(CQNContainer* prototype);
  // The attributes of "SQL_CFGDATA_DESCRIPTION" for the target's id, from the prototype.
  virtual int LoadConfigurationDataDescription(CQNContainer* target, CQNContainer* prototype);

  // --- Configuration data and queries ---
  // The cached container of the id when it is configuration data; else the configuration data
  // made by LoadConfigurationValues, or a new one, cached with its description loaded. Null when
  // the cached container of the id is no configuration data.
  CCFGDataContainer* GetConfigurationData(const CLunexString& id);
  // The first configuration profile of the product; empty when it has none.
  CLunexString GetConfigProfileIdent(const CLunexString& productId);
  // The class whose "QNSR_IDENT" value is the identifier; empty when none.
  CLunexString FindClassByIdent(const CLunexString& identifier);
  // QNCR_IDENT of the stored statement "ATTR_IDENTS" for the id; empty when none.
  CLunexString GetAttributeIdent(const CLunexString& id);
  // The n-th search profile of the class, or of the nearest ancestor that has any; empty when
  // there are fewer.
  CLunexString GetSearchProfileId(const CLunexString& classId, int n);
  // The largest distance below the class in QNTR_SHIERARCHY; 0 without rows.
  int GetMaxHierarchyDistance(const CLunexString& classId);
  // The format of the class attribute's description; null when there is none.
  IFormat* GetFormat(const CLunexString& classId, const CLunexString& attribute);
  IQNObject* FindDataDescription(int kind, const CLunexString& name);
  IQNObject* GetDataDescription(int kind, const CLunexString& name);
  // The attribute-context flag of the translator "STD"; false when there is none.
  [[nodiscard]] bool SetAttributeContextInTranslation(bool flag);
  // The containers of the relation's nodes, in its order (classes not cached are loaded first).
  // Only the tree "PRODUCTS" is served: any other name gives 0 with the vector untouched.
  int GetRelatedContainers(const CLunexString& treeName, const CLunexString& nodeId,
                           const CRelation& relation, std::vector<CQNContainer*>& containers);
  int GetRelatedContainers(const CLunexString& nodeId, const CRelation& relation,
                           std::vector<CQNContainer*>& containers);
  // The containers of the ids of the record set placed into the store as references (the store
  // never deletes them) under "key[n]" (or "key[n][i]" for every column of a record set with
  // several columns and no column name). Answers n, the number stored.
  int CopyRecordSetToStore(IRecSet* recordSet, CQNSStore* store, const CLunexString& key,
                           const CLunexString& columnName);
  int CopyContainersToStore(const std::vector<CQNContainer*>& containers, CQNSStore* store,
                            const CLunexString& key);
  // The cached ids as a comma-separated list of literals; answers their number.
  int GetCachedClassList(CLunexString& list);
  // Every string table of the server gets the language.
  void SetLanguage(const CLunexString& language);

  // --- Search profiles (forwarded to the criteria-profile server; null or false without it) ---
  std::vector<CQNStdSearchCrit>* FindProfile(const CLunexString& name);
  std::vector<CQNStdSearchCrit>* GetProfile(const CLunexString& name);
  [[nodiscard]] bool GetClassValue(const CLunexString& profileName, const CLunexString& valuePath,
                                   CVariant& result);

  // --- Accessors ---
  CDataDescriptionServer* GetDataDescriptionServer() const { return m_descriptionServer.get(); }
  CFormatServer* GetFormatServer() const { return m_formatServer.get(); }
  CFileExtServer* GetFileExtServer() const { return m_fileExtServer.get(); }
  CSCritProfileServer* GetSCritProfileServer() const { return m_scritProfileServer.get(); }
  // The format server's format of the text; null without format server or for an empty text.
  IFormat* GetFormatObject(const CLunexString& formatText);
  CContainerTree* GetDefaultTree() const { return m_defaultTree; }
  // The named tree, or null.
  CContainerTree* GetTree(const CLunexString& name) const;
  bool IsInitialized() const { return m_initialized; }
  // The database server queries run on (the given one, else the application's); may be null.
  CDBServer* GetDBServer() const;
  // Its standard connection, or null.
  CDBConnection* GetStandardDB() const;
  // The number of cached containers.
  int GetCachedCount() const { return static_cast<int>(m_cache.size()); }

  // Runs the query on the connection into the handle and answers the record count (0 when it
  // failed, for a null connection or without a database server). Every query of the server, of
  // its description server and of its criteria-profile server goes through here.
  virtual int32_t SelectRows(CDBConnection* db, const CLunexString& sql, CDBRecSet& handle);

protected:
  // Which description loader walks the rows: how a new class meets the cache.
  enum class EDescriptionTarget {
    // Cached classes are updated in place, others get a new cached container.
    kCacheOrCreate,
    // Only cached classes; the rows of others are skipped.
    kCachedOnly,
    // Every row goes to the given container.
    kGivenContainer,
  };
  int ApplyDescriptionRows(CDBRecSet& handle, EDescriptionTarget target, CQNContainer* given);
  // Removes from the cached container of the class the described attributes that the new set
  // of described names lacks, and every proxy of a cached container that stood for one of them.
  void RemoveUndescribedAttributes(const CLunexString& classId, const std::set<CLunexString>& described);
  int ApplyValueRows(CDBRecSet& handle, CQNContainer* given);
  // Makes a bare data description server when Init has not run; answers it.
  CDataDescriptionServer& EnsureDescriptionServer();
  // Registers the document classes of DOKUMENTKLASSEN_INFO; the record count.
  int RegisterDocumentClasses(CDBConnection* db);
  // The cached container of the id, or a new one (id, parent) that is cached.
  CQNContainer* CacheContainer(const CLunexString& id, CQNContainer* parent);
  // The recursive hierarchy step; idList collects the literals of the containers added (null:
  // no collecting, and descend as recursive says).
  int LoadHierarchyStep(CDBConnection* db, CContainerTree& tree, const CTreeIterator& node, bool linkParents,
                        bool recursive, CLunexString* idList);
  // The sub-select of a relation inside "IN (...)".
  static CLunexString RelationSubSelect(const CRelation& relation, const CLunexString& nodeId);
  // The ids of the first column of a query's rows.
  std::vector<CLunexString> SelectIdColumn(const CLunexString& sql);
  // QNCR_FORMAT of the class attribute's description; false without a row.
  [[nodiscard]] bool GetFormatText(const CLunexString& classId, const CLunexString& attribute,
                                   CLunexString& formatText);

private:
  CDBServer* m_dbServer;
  CContainerTree* m_defaultTree = nullptr;
  CPtrMap<CLunexString, CQNContainer> m_cache;
  CPtrMap<CLunexString, CQNContainer> m_configurationData;
  // Class id -> the attribute names description loads put into its cached container.
  std::map<CLunexString, std::set<CLunexString>> m_describedAttributes;
  std::map<CLunexString, std::unique_ptr<CContainerTree>> m_trees;
  bool m_initialized = false;
  std::map<CLunexString, std::unique_ptr<CQNStringTable>> m_stringTables;
  std::unique_ptr<CFileExtServer> m_fileExtServer;
  std::unique_ptr<CFormatServer> m_formatServer;
  std::unique_ptr<CDataDescriptionServer> m_descriptionServer;
  std::unique_ptr<CSCritProfileServer> m_scritProfileServer;
  std::unique_ptr<IQNConditionServer> m_conditionServer;
  std::unique_ptr<IQNCfgObjectServer> m_cfgObjectServer;

  // The prepared statements: names in, value places "@s" (filled in one pass by FillSql).
  CLunexString m_childrenStatement;
  CLunexString m_descriptionsStatement;
  CLunexString m_descriptionsExclusionStatement;
  CLunexString m_valuesStatement;
  CLunexString m_valuesExclusionStatement;
  CLunexString m_classOfIdentStatement;
};
