// CQNSeqContainer.h - a container that keeps its entries in insertion order.
//
// Unlike CQNContainer, a name may occur several times and entries are addressed by position too:
// the first part of a path is a position when it is the decimal form of a number below the number
// of entries ("0", "1", ..., never with leading zeros), else a name, which finds its first
// occurrence. The entries are a vector of (name, value) records with an index from name to
// positions.
//
// Ownership follows CQNContainer: an object entry is deleted with its entry only while the
// object's owner link points to this sequence, one object held twice is deleted once, and the
// sequence never holds itself or an object above it in its owner chain.
#pragma once

#include <map>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IContainerItems.h"
#include "catalogue/objects/IQNObject.h"

class CQNSeqContainer : public IQNObject,
                        public IIdentifiable,
                        public IQNSubject,
                        public IIterable,
                        public IContainerItems {
public:
  struct CEntry {
    CLunexString name;
    CVariant value;
  };

  CQNSeqContainer() = default;
  // Owner link, observer and id copied; plain entries appended unchanged, object entries as
  // factory copies owned by the new sequence.
  CQNSeqContainer(const CQNSeqContainer& other);
  CQNSeqContainer& operator=(const CQNSeqContainer&) = delete;
  // Deletes the owned object entries.
  ~CQNSeqContainer() override;

  // --- IQNSObject ---
  IQNObject* Clone() const override;
  int GetTypeId() const override { return kObjTypeSeqContainer; }
  // The same look-up as GetValue; plain entries through the format (FormatValue) or their plain
  // text; empty name: the id; nothing found: an empty text.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // Empty name: the sequence; "ID", "TYPE" (INT 69), "SIZE" (UINT); "OWNER" forwards. A position
  // or the first entry of a name: an object entry answers the rest, a plain entry fills value and
  // answers true only without rest. False for anything else.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "OWNER" forwards. A position sets that entry (a plain one takes the value and answers false
  // when a rest was given, but refuses an object value then and stays as it was, so a false answer
  // never leaves the entry holding an object the caller still owns; an object entry gets the rest). A name
  // with a rest goes to its first entry's object (false for a plain entry); a missing name gets an empty
  // child container appended. A name without a rest appends a new entry, even when the name exists.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // As SetValue, texts parsed strictly into the entry's type; a name without a rest sets its
  // first entry (an object entry gets the text with an empty name) and appends a STRING entry
  // when the name is missing.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  // --- IQNObject ---
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // The range (or, with copyRange, a factory copy, always owned) becomes the first entry
  // "RANGE": an earlier one is replaced (deleted when owned), else it is appended. With ownRange
  // the sequence becomes its owner. Answers the range now held, null when it could not be stored.
  IQNObject* SetRange(IQNObject* range, bool copyRange, bool ownRange) override;
  // The objects of the first entries "RANGE" and "EXINFO", or null.
  IQNObject* GetRange() const override;
  IQNObject* GetExInfo() const override;
  bool HasValue(const CLunexString& name) const override;
  [[nodiscard]] bool Execute(const CLunexString& command, IQNContext* argument) override;
  // Refuses (false, owner unchanged) an owner whose own owner chain leads back to this sequence.
  [[nodiscard]] bool SetOwner(IQNObject* owner) override;

  // --- IIdentifiable ---
  CLunexString GetId() const override { return m_id; }
  [[nodiscard]] bool SetId(const CLunexString& id) override;

  // --- IQNSubject --- (Reset also deletes the owned object entries and empties the list)
  [[nodiscard]] bool Attach(IQNObserver* observer) override;
  [[nodiscard]] bool Detach(IQNObserver* observer) override;
  void Reset() override;
  int NotifyChange(int argument) override;
  int NotifyObject(int phase, IQNObject* object) override;

  // --- IIterable --- (no iterator is offered)
  IIterator* CreateIterator() override { return nullptr; }
  int GetCount() const override { return static_cast<int>(m_entries.size()); }

  // --- IContainerItems --- (the entries in insertion order, repeated names included)
  void VisitItems(IContainerItemVisitor& visitor) const override;

  // --- Entries ---
  const std::vector<CEntry>& GetEntries() const { return m_entries; }
  // Appends the object under the name. With bind and an object that is a container or a
  // sequence, the object's id becomes the name and its owner this sequence. False, nothing
  // appended, for this sequence or an object above it in its owner chain.
  [[nodiscard]] bool Append(const CLunexString& name, IQNObject* object, bool bind);
  // Appends the value under the name; an object value becomes owned by this sequence (deleted
  // with its entry). False, nothing appended, for an object that would close an owner cycle.
  [[nodiscard]] bool AppendOwned(const CLunexString& name, const CVariant& value);
  // Entry n takes the value, an object value owned as AppendOwned does; the old object is
  // deleted when owned. False for a position outside or an object that would close a cycle.
  [[nodiscard]] bool SetOwnedAt(int position, const CVariant& value);
  // Removes the entry (the first of the name), deleting its object when owned; false when there
  // is none.
  [[nodiscard]] bool Erase(const CLunexString& name);
  [[nodiscard]] bool Erase(int position);

private:
  // The entry the first part of a path names: a position, else the first entry of the name; -1.
  int FindEntry(const CLunexString& first) const;
  // Appends a record; an object value gets this sequence as owner with takeOwnership. False for
  // an object that would close an owner cycle.
  [[nodiscard]] bool AppendEntry(const CLunexString& name, const CVariant& value, bool takeOwnership);
  // Entry n takes the value (an object value owned with takeOwnership); an old owned object is
  // deleted unless held elsewhere. False for an object that would close an owner cycle.
  [[nodiscard]] bool ReplaceEntryAt(int position, const CVariant& value, bool takeOwnership);
  void RemoveEntryAt(int position);
  void ReleaseObject(IQNObject* object);
  bool WouldOwnItself(const IQNObject* object) const;
  // An empty child container appended and bound under the name; null when it cannot be made.
  IQNObject* AppendChildContainer(const CLunexString& name);
  void RebuildIndex();
  void DeleteOwnedEntries();

  CLunexString m_id;
  std::vector<CEntry> m_entries;
  // Name -> positions of its entries, ascending.
  std::map<CLunexString, std::vector<int>> m_index;
  IQNObserver* m_observer = nullptr;
};
