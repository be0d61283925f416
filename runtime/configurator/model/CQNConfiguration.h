// CQNConfiguration.h - one product being configured in one user session.
//
// A catalogue container (object type 67) holding two parallel trees: the configuration objects
// (structure, cardinalities, visibility, GUI state) below its child container CONFIG, and the
// configuration data (the chosen values) below CFGDATA. Both roots are copies of the catalogue's
// prototypes of the configuration's identifier. A current node pair moves through the trees; the
// session's aliases CONFIGURATIONS_THIS and CFGDATA_THIS always name it, one ".<attr>.RANGE.<index>"
// per level below the root. The store keeps the configuration at <session>.CONFIGURATIONS.<ident>.
//
// Design notes:
//  1. The four node pointers are not owned: CONFIG and CFGDATA own the roots, and every child
//     belongs to the RANGE of its owner attribute. A node's parent is the nearest configuration
//     object (or data) up its owner chain.
//  2. Every operation that builds or rebuilds a tree switches the attribute change notification
//     off for its duration and on again on every way out.
//  3. An edit transaction keeps backup copies of the entered object and data; commit drops them,
//     cancel puts them back in place of the edited nodes.
#pragma once

#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/text/CLunexString.h"

class CCFGData;
class CCFGObject;
class CDBRecSet;
class IQNContext;

class CQNConfiguration : public CQNConfigurationContainer {
public:
  // The empty containers CONFIG and CFGDATA; no nodes.
  CQNConfiguration();
  // The empty containers, then InitConfiguration.
  CQNConfiguration(const CLunexString& ident, const CLunexString& session, const CLunexString& relPath);
  // The values copied, then the node pointers and the trees' ROOT proxies rebuilt for the copy.
  CQNConfiguration(const CQNConfiguration& other);
  CQNConfiguration& operator=(const CQNConfiguration&) = delete;
  // Forgets the configuration's number (CCFGObjectHandles).
  ~CQNConfiguration() override;

  IQNObject* Clone() const override { return new CQNConfiguration(*this); }
  int GetTypeId() const override { return kObjTypeConfiguration; }
  // After a restore: SESSION_ moves to SESSION, the links are rebuilt. Answers 0.
  virtual int OnLoaded();

  virtual bool IsAnyRowSelected(CDBRecSet& rows);
  virtual bool IsValueSelectedIn(const CLunexString& nodeId, const CLunexString& attributeName,
                                 const CLunexString& value);
  virtual bool IsValueSelected(const CLunexString& attributeName, const CLunexString& value,
                               bool intervalResult);
  virtual bool IsValueSelectedAnywhere(const CLunexString& value);
  [[nodiscard]] virtual bool FindVisibleNode(const CLunexString& nodeId);
  // The current pair (empty path) or the pair at the path below it, recursively complete.
  virtual bool IsComplete(const CLunexString& path);
  // "disable" / "enable" the attribute on object and data, "tcexclude" its type-code exclusion.
  [[nodiscard]] virtual bool SetAttributeState(const CLunexString& attributeName, const CLunexString& state,
                                               bool flag);
  [[nodiscard]] virtual bool SetValueState(const CLunexString& attributeName, const CLunexString& value,
                                           const CLunexString& state, bool flag);
  // The next table row after the current object's CFGTABROW: its attribute and, for a child-node
  // attribute, the instance index (else -1).
  [[nodiscard]] virtual bool NextActiveRow(CLunexString& attributeName, int& index);
  // Adds a child after index within CARD_MAX; its position, or -1.
  virtual int NewChildNode(const CLunexString& attributeName, int index);
  // Enters the child as the current node, keeping backups for a cancel.
  [[nodiscard]] virtual bool EditChildNode(const CLunexString& attributeName, int index);
  [[nodiscard]] virtual bool CopyChildNode(const CLunexString& attributeName, int index);
  [[nodiscard]] virtual bool DeleteChildNode(const CLunexString& attributeName, int index);
  // Keeps the edit (with check only when the node is complete) and returns to the parent.
  [[nodiscard]] virtual bool CommitChildNode(bool check);
  // Puts the backups back (a provisional node goes) and returns to the parent; at the root it
  // closes the configuration's trees.
  virtual bool CancelChildNode();
  // Initialises again, then (runScripts) runs the configuration script, the conditions and the
  // automatic selection of the root.
  [[nodiscard]] virtual bool OnSubmitEvent(bool runScripts);
  [[nodiscard]] virtual bool ResetCurrentNode();
  [[nodiscard]] virtual bool EvaluateConditions(IQNContext* context);
  using CQNConfigurationContainer::AutoSelect;
  virtual int AutoSelect(IQNContext* context, int depth);

  // The session's configuration of the identifier, found in the store or made and stored there;
  // null for an empty identifier or when its prototypes are missing.
  static CQNConfiguration* OpenConfiguration(const CLunexString& session, const CLunexString& ident);
  [[nodiscard]] bool InitConfiguration(const CLunexString& ident, const CLunexString& session,
                                       const CLunexString& relPath);
  // The minimum child nodes of one object and data pair; the number made.
  int InstChildNodes(CCFGObject* object, CCFGData* data);
  // The minimum child objects down to maximumDepth (no data); negative when the depth ran out.
  int InstChildNodes(CCFGObject* object, int depth, int maximumDepth);
  int InstCurrentChildNodes();
  // Moves one level down without a transaction.
  [[nodiscard]] bool EnterChildNode(const CLunexString& attributeName, int index);
  // Climbs |count| levels; true when all were climbed (0 climbs none: false).
  [[nodiscard]] bool LeaveLevels(int count);
  CCFGObject* FindConfigObject(const CLunexString& path);
  CCFGObject* GetChildObject(const CLunexString& attributeName, int index);
  int LoadExtraInfoExt();
  static void SetAttributeNotification(bool on);
  // The path without its last level (".<attr>.RANGE.<index>" or one component).
  static CLunexString ParentNodePath(const CLunexString& path);
  // The object a store path leads to, a proxy resolved to its target: the object node it ends
  // at, or the object that node gives for the rest of the path (the session's current object
  // lies inside its configuration). Null when there is none.
  static IQNObject* FindStoreObject(const CLunexString& path);

  CCFGObject* GetRootObject() const { return m_rootObject; }
  CCFGObject* GetCurrentObject() const { return m_currentObject; }
  CCFGData* GetRootData() const { return m_rootData; }
  CCFGData* GetCurrentData() const { return m_currentData; }

private:
  // The session path the configuration was initialised in.
  CLunexString Session() const;
  // The root pointers from CONFIG.<id> and CFGDATA.<id>, the ROOT proxies and parent links.
  void ResolveRoots();
  void RebuildLinks(CCFGObject* object, CCFGData* data);
  [[nodiscard]] bool EnterChildData(const CLunexString& attributeName, int index, bool backup);
  [[nodiscard]] bool EnterChildObject(const CLunexString& attributeName, int index, bool backup);
  // Cancel's two sides: attribute, index and PROVISIONAL of the backup put back.
  [[nodiscard]] bool LeaveChildObject(CLunexString& attributeName, int& index, bool& provisional);
  [[nodiscard]] bool LeaveChildData();
  // Root object or data side made from the prototype of ident; false without one.
  [[nodiscard]] bool InitRootObject(const CLunexString& ident, const CLunexString& session,
                                    const CLunexString& relPath);
  [[nodiscard]] bool InitRootData(const CLunexString& ident, const CLunexString& session,
                                  const CLunexString& relPath);

  CCFGObject* m_rootObject = nullptr;
  CCFGObject* m_currentObject = nullptr;
  CCFGData* m_rootData = nullptr;
  CCFGData* m_currentData = nullptr;
};
