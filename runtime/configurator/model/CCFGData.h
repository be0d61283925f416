// CCFGData.h - the configuration data: the choices made for one configuration object.
//
// A catalogue container (object type 66) whose entries are the object's attributes: which of an
// attribute's allowed values are selected, hidden or disabled, the attribute's current value and
// the extra information the catalogue database attaches to each allowed value. The data of child
// objects hang below in child-object attributes (OBJTYPE 1), whose ranges list them.
//
// Design notes:
//  1. The value-count index counts, per value text, how many attributes hold that value; a count
//     of 0 is a remembered miss. It is a cache: SelectValue, DeselectValue, DeselectAttribute and
//     the attributes' change notifications keep it current, ResetFromPrototype empties it.
//  2. The child-node index files the child data by id; it never owns them. It is filled by the
//     configuration and by the searches, and emptied by ResetFromPrototype.
//  3. "BISINIT" true means the extra information was loaded; the first SelectValue on data
//     without it loads it. "LSTATE" bit 1 means the extension of the extra information is loaded.
//  4. A depth counts levels of child data: 0 this data only, n > 0 n levels down, a negative
//     depth the whole subtree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/text/CLunexString.h"

class CDBRecSet;
class CQNRange;
class IFormat;
class IQNContext;

class CCFGData : public CCFGDataContainer {
public:
  // "LSTATE" bit: the extension of the extra information has been loaded.
  static constexpr int kStateExtensionLoaded = 1;
  // Attribute flag word bit set by SetAttributeDisabled.
  static constexpr uint16_t kAttributeDisabled = 0x0004;

  CCFGData() = default;
  explicit CCFGData(const CLunexString& id) : CCFGDataContainer(id) {}
  // A deep copy of the container and the value-count index; the child-node index starts empty.
  CCFGData(const CCFGData& other);
  CCFGData& operator=(const CCFGData&) = delete;
  // Forgets the data's number (CCFGObjectHandles).
  ~CCFGData() override;

  IQNObject* Clone() const override { return new CCFGData(*this); }
  int GetTypeId() const override { return kObjTypeCFGData; }
  // Phase 0 removes the count of a single-valued attribute's current RAW text, phase 1 adds the
  // new one; then the container's own observers hear of it.
  int NotifyObject(int phase, IQNObject* object) override;

  // Counts the values and runs the script event "OnConfigDataLoaded" in the configuration's
  // session with CFGDATA_THIS, a script object of the class CCFGData bound to this data; true when
  // a value was counted.
  [[nodiscard]] virtual bool OnLoaded();
  virtual bool IsChildObjectItem(IQNObject* object);
  virtual bool IsChildObjectAttr(const CLunexString& attributeName);
  // The attribute's "RANGE", or null.
  virtual CQNRange* GetAttrRange(const CLunexString& attributeName);
  // The configuration data at a dotted path, or null.
  virtual CCFGData* GetCFGData(const CLunexString& path);
  // GetAttrRange, else a new range stored as the attribute's "RANGE"; null without an attribute.
  virtual CQNRange* GetOrCreateAttrRange(const CLunexString& attributeName);
  // Each false for a missing attribute or one that is no object, and nothing changes then.
  [[nodiscard]] virtual bool SelectValue(const CLunexString& attributeName, const CLunexString& value);
  [[nodiscard]] virtual bool DeselectValue(const CLunexString& attributeName, const CLunexString& value);
  [[nodiscard]] virtual bool DeselectAttribute(const CLunexString& attributeName);
  // Sets or clears state bits on a value; false, nothing changed, for a mask that touches the
  // low 16 bits (the type code).
  [[nodiscard]] virtual bool SetValueState(const CLunexString& attributeName, const CLunexString& value,
                                           uint32_t mask, bool on);
  // True when the (object id, attribute, value) of columns 1, 2 and 3 of any row is selected.
  virtual bool IsAnyRowSelected(CDBRecSet& rows, int depth);
  virtual bool IsValueSelectedIn(const CLunexString& objectId, const CLunexString& attributeName,
                                 const CLunexString& value, int depth);
  // The attribute of this data, or of a child down to depth levels, holds or selects the value;
  // for an interval range with a value, intervalResult is the answer.
  virtual bool IsValueSelected(const CLunexString& attributeName, const CLunexString& value, int depth,
                               bool intervalResult);
  virtual bool IsValueSelectedAnywhere(const CLunexString& value, int depth);
  // Appends the type-code text of one value of the attribute (owner: the configuration object
  // that asks; format: optional). A template of the value's extra information that references
  // attributes ("($" name "$)") is expanded against the owner and this data.
  [[nodiscard]] virtual bool AppendValueTypeCode(IQNObject* owner, const CLunexString& attributeName,
                                                 const CVariant& value, CLunexString& output,
                                                 IFormat* format);
  [[nodiscard]] virtual bool AppendAttributeTypeCode(IQNObject* owner, const CLunexString& attributeName,
                                                     CLunexString& output, IFormat* format);
  // Empties the data and copies it again from the data server's prototype of its id; false,
  // nothing changed, without one.
  [[nodiscard]] virtual bool ResetFromPrototype();
  // Sets the condition-effect bits on every value whose condition is false, clears them where
  // it is true, and empties an attribute whose current value became false. Always true.
  [[nodiscard]] virtual bool EvaluateValueConditions(IQNContext* context);
  // Lets every AUTOSELECT attribute with one usable value take it, repeating while a pass
  // changes something (at most kMaxAutoSelectPasses); answers the attributes that took a
  // value, summed over the child data visited down to depth levels.
  using CCFGDataContainer::AutoSelect;
  virtual int AutoSelect(IQNContext* context, int depth);

  // Extra information: 1 when already loaded, else the number of values set (0 on failure).
  int LoadExtraInfo();
  // The static extra information; the row count of the object's statement.
  int LoadStaticExtraInfoExt();
  int LoadExtraInfoExtension(bool force, bool recursive);
  // Process-wide: the template "CFG_EXTRAINFO" and the columns of the record set it names.
  [[nodiscard]] static bool LoadExtraInfoColumns(CDBRecSet& rows);
  // Forgets the template and its columns (when the data server that held it goes).
  static void ResetExtraInfoColumns();

  int CountValues();
  int AddValueCount(const CLunexString& value);
  int RemoveValueCount(const CLunexString& value);
  // The count of the value, or -1 when the index does not hold it.
  int GetValueCount(const CLunexString& value) const;
  // Keeps a Clone of the data as its backup; an older backup goes.
  void CreateBackup();
  void DropBackup();
  // Hands the backup over to the caller (null without one).
  CCFGData* ReleaseBackup();
  bool HasBackup() const { return m_backup != nullptr; }

  void AddChildNode(CCFGData* child);
  [[nodiscard]] bool RemoveChildNode(CCFGData* child);
  void ReplaceChildNode(CCFGData* child);
  const std::map<CLunexString, std::set<CCFGData*>>& GetChildNodes() const { return m_childNodes; }
  int GetState();
  void SetState(int bits);
  void SetStateFlag(int mask, bool on);
  [[nodiscard]] bool SetAttributeDisabled(const CLunexString& attributeName, bool on);

  // The attribute object of the name, or null for a missing or plain value.
  IQNObject* AttributeObject(const CLunexString& attributeName) const;

private:
  // The configuration data in the ranges of the child-object attributes, in name order.
  std::vector<CCFGData*> ChildData();
  // Fills the child-node index from the ranges when it is empty.
  void EnsureChildNodes();
  // Sets SEXINFO of the attributes the rows name; the rows' count.
  int AssignStaticExtraInfo(CDBRecSet& rows);

  std::map<CLunexString, int32_t> m_valueCounts;
  std::map<CLunexString, std::set<CCFGData*>> m_childNodes;
  // The copy an edit transaction restores on cancel; never copied with the data.
  std::unique_ptr<IQNObject> m_backup;
};
