// CCFGObject.h - the configuration object: one node of a configuration tree.
//
// A catalogue container (object type 64) holding the structure of one configurable object of the
// catalogue database: one attribute item per structure row (a child container named after the
// attribute, kind OBJTYPE 1 for child objects, 2 for data attributes) with its control type,
// cardinality, view level, visibility and condition; the child objects of an OBJTYPE 1 item are
// the elements of its RANGE. The values the user chose live in the parallel configuration data
// (CCFGData), which every question about values takes as an argument.
//
// Design notes:
//  1. Every object has the children DDX (the grid builders' control map), BOM (its bill of
//     materials) and SEQUENCE (the attribute names in the order of the structure rows), and the
//     values BINIT and VISITED, all set by each constructor.
//  2. The child-node index files child objects by ident; it never owns them (the RANGE values
//     do). A copy starts with it empty; ResetFromPrototype empties it.
//  3. The completeness override (kCompleteComputed, kCompleteNever, kCompleteAlways) travels
//     with copies.
//  4. Every absent value reads neutrally: false for flags, 0 for numbers, none for objects, so
//     an item without VISIBLE is invisible.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/text/CLunexString.h"

class CCFGBom;
class CCFGData;
class CDBRecSet;
class CQNRange;
class IQNContext;

class CCFGObject : public CCFGObjectContainer {
public:
  // GUISTATE bits: disabled through the GUI or by a condition; left out of the type code.
  static constexpr int kGuiStateDisabled = 0x400000;
  static constexpr int kGuiStateTypeCodeExcluded = 0x200000;
  enum ECompleteStatus : int32_t { kCompleteComputed = 0, kCompleteNever = 1, kCompleteAlways = 2 };

  // The empty object of the factory (design note 1); looks the item prototypes up once.
  CCFGObject();
  // Values, children, ident and parent copied, the override too; the index starts empty; the
  // bill's child entries are linked to the copied children's bills (LinkBOM without recursion).
  CCFGObject(const CCFGObject& other);
  // A copy of the base prototype CFGOBJ with the own children of design note 1 made afresh.
  explicit CCFGObject(const CQNContainer& basePrototype);
  CCFGObject& operator=(const CCFGObject&) = delete;
  ~CCFGObject() override;

  IQNObject* Clone() const override { return new CCFGObject(*this); }
  int GetTypeId() const override { return kObjTypeCFGObject; }

  // Runs the catalogue script "OnConfigObjLoaded" in the configuration's session with
  // CONFIGURATIONS_THIS, a script object of the class CCFGObject bound to this object, then LinkBOM
  // without recursion. A missing or failing script is the executer's to log. Answers 0.
  virtual int OnLoaded();

  virtual int GetObjTypeOfValue(const CVariant& value);
  virtual int GetAttrObjType(const CLunexString& attributeName);
  virtual bool IsChildObjectItem(IQNObject* object);
  virtual CQNRange* GetAttrRange(const CLunexString& attributeName);
  virtual CCFGObject* GetCFGObject(const CLunexString& path);
  virtual CQNRange* GetOrCreateAttrRange(const CLunexString& attributeName);
  virtual bool GetAttrVisibleFlag(const CLunexString& attributeName);
  virtual bool IsVisible();
  virtual bool IsAttrVisible(const CLunexString& attributeName);
  virtual bool IsVisited();
  [[nodiscard]] virtual bool SetAttrDisable(const CLunexString& attributeName, bool on);
  virtual bool IsAttrDisabled(const CLunexString& attributeName);
  [[nodiscard]] virtual bool SetAttrGuiDisabled(const CLunexString& attributeName, bool on);
  virtual bool IsAttrGuiDisabled(const CLunexString& attributeName);
  [[nodiscard]] virtual bool SetAttrTypeCodeExcluded(const CLunexString& attributeName, bool on);
  virtual bool IsAttrTypeCodeExcluded(const CLunexString& attributeName);
  // This object or a descendant within the depth (negative: any) has the ident and is visible.
  [[nodiscard]] virtual bool FindVisibleNode(const CLunexString& ident, int depth);
  virtual bool IsAttrRequired(const CLunexString& attributeName);
  virtual bool IsChildComplete(CCFGData* data, const CLunexString& attributeName, int index, bool recursive);
  virtual bool IsComplete(CCFGData* data, bool recursive);
  virtual bool IsAttrInfo(const CLunexString& attributeName);
  virtual int32_t GetCompleteStatus() { return m_completeStatus; }
  // Stores 0, 1 or 2; any other value is ignored.
  virtual void SetCompleteStatus(int32_t status);
  virtual CQNContainer* GetDDX();
  // MAXVIEW_LEVEL recomputed from the attribute's view level (0 for an empty name) and stored;
  // 0 and nothing stored without data.
  virtual int UpdateMaxViewLevel(const CLunexString& attributeName, CCFGData* data);
  // The type code of the template TYPECODE expanded against the data; empty when the data is
  // not initialised or the template is empty. formatText: the number format of the parts.
  virtual CLunexString& BuildTypeCode(CLunexString& out, CCFGData* data, const CLunexString& formatText);
  // BuildTypeCode without a format, also stored as XTYPECODE.
  virtual CLunexString& StoreTypeCode(CLunexString& out, CCFGData* data);
  // Empties the object and copies its prototype again; false, nothing changed, without one.
  [[nodiscard]] virtual bool ResetFromPrototype();
  virtual CCFGBom* GetBOM();
  // The bill entries of one attribute's chosen values or child objects; their number.
  virtual int AddBOMEntries(const CLunexString& attributeName, CCFGData* data, CCFGBom* bill);
  // The bill cleared and filled for every attribute of SEQUENCE; the number of entries.
  virtual int SumBOM(CCFGData* data);
  virtual int GetDepth();
  // Writes the results of the attributes' visibility conditions as the condition-effect switch
  // says (hide: VISIBLE's RAW, disable: GUISTATE). True.
  [[nodiscard]] virtual bool EvaluateAttrConditions(IQNContext* context);

  // A new child-object iterator for the kind "CHILDNODES" (exactly), else null; owned by the caller.
  IIterator* CreateIterator(const CLunexString& kind);
  // The number of named values.
  int GetCount() const { return static_cast<int>(GetEntries().size()); }

  // The nearest configuration above instantiates the child nodes of its current object and
  // data; true when it made at least one. False without a configuration.
  [[nodiscard]] virtual bool RefreshChildNodes();

  // Keeps a Clone of the object as its backup, named by the proxy PREV; an older backup goes.
  void CreateBackup();
  // Deletes the backup and erases PREV.
  void DropBackup();
  // Hands the backup over to the caller (null without one) and erases PREV.
  CCFGObject* ReleaseBackup();
  bool HasBackup() const { return m_backup != nullptr; }

  [[nodiscard]] bool AddChildNode(CCFGObject* child);
  [[nodiscard]] bool RemoveChildNode(CCFGObject* child);
  [[nodiscard]] bool ReplaceChildNode(CCFGObject* oldChild, CCFGObject* newChild);
  const std::map<CLunexString, std::set<CCFGObject*>>& GetChildNodes() const { return m_childNodes; }
  CQNRange* GetSequence();
  // The position of the child in the attribute's RANGE (by identity), or -1.
  int IndexOfChild(const CLunexString& attributeName, IQNObject* child);
  // One item per row of the attribute query; the number of rows.
  int LoadAttributes(CDBRecSet& rows);
  // Re-points the bill's child entries at the children's bills (first their own links with
  // recursive); false when the bill is missing or bills are switched off (the bill is cleared).
  [[nodiscard]] bool LinkBOM(bool recursive);
  // The first level from start on that still holds back a required visible attribute without a
  // value, or the last level reached.
  int NextViewLevel(int level, CCFGData* data);

  // Process-wide: the item prototypes "CFGOBJITEM_OBJ" and "CFGOBJITEM_ATTR" of the current data
  // server, looked up once (again after ResetItemPrototypes).
  static void LoadItemPrototypes();
  static CQNContainer* GetItemPrototype(bool childObjectItem);
  static void ResetItemPrototypes();

private:
  friend class CCFGObjectCNIterator;

  // The own children and values of design note 1, made afresh.
  void AddOwnChildren();
  // The item of the attribute when it is an object, else null.
  IQNObject* Item(const CLunexString& attributeName) const;
  // The item's GUISTATE word (0 when absent).
  int GuiState(const CLunexString& attributeName) const;
  [[nodiscard]] bool SetGuiStateBit(const CLunexString& attributeName, int bit, bool on);
  // The smallest view level above level (absolute value); level when none is found.
  int FindNextViewLevel(int level);
  // An examined row of NextViewLevel holds the level back.
  bool HoldsViewLevelBack(const CLunexString& name, int objectType, const CLunexString& control,
                          CCFGData* data);
  // Required visible attribute of IsComplete has what it needs.
  bool IsAttributeComplete(const CLunexString& name, IQNObject* item, CCFGData* data, bool recursive);
  int AddValueBomEntries(const CLunexString& attributeName, CCFGData* data, CCFGBom* bill);
  int AddChildBomEntries(const CLunexString& attributeName, CCFGBom* bill);

  std::map<CLunexString, std::set<CCFGObject*>> m_childNodes;
  int32_t m_completeStatus = kCompleteComputed;
  // The copy an edit transaction restores on cancel; never copied with the object.
  std::unique_ptr<IQNObject> m_backup;
};

// Walks the child-object attributes (OBJTYPE 1) of an object in SEQUENCE order. The object must
// outlive the iterator.
class CCFGObjectCNIterator : public IIterator {
public:
  explicit CCFGObjectCNIterator(CCFGObject* object) : m_object(object) {}

  [[nodiscard]] bool First() override;
  [[nodiscard]] bool Next() override;
  [[nodiscard]] bool GoTo(int /*position*/) override { return false; }
  // The nearest child-object position before the current one, never the first of SEQUENCE;
  // false, position unchanged, when there is none.
  [[nodiscard]] bool Previous() override;
  [[nodiscard]] bool Last() override { return false; }
  bool IsEnd() const override;
  // The attribute name; empty at the end.
  CLunexString GetKey() const override;
  // The object's value-map entry (a CVariant) of the attribute, or null.
  void* GetCurrentObject() const override;
  // Forwarded to the item at the position with no context; false or empty without one.
  [[nodiscard]] bool SetValue(const CLunexString& fieldName, const CVariant& value) override;
  [[nodiscard]] bool SetValueText(const CLunexString& fieldName, const CLunexString& text) override;
  CLunexString GetValueText(const CLunexString& fieldName, IFormat* format) override;
  [[nodiscard]] bool GetValue(const CLunexString& fieldName, CVariant& value) override;

private:
  int SequenceSize() const;
  bool IsChildObjectPosition(int position) const;
  IQNObject* CurrentItem() const;

  CCFGObject* m_object;
  int m_position = 0;
};
