// CQNContainer.h - the catalogue object that groups named values and child objects.
//
// A container is one catalogue class with its attributes, a page's data or a sub-tree of a
// configuration: a map from name to CVariant, ordered byte-wise (names are case-sensitive). An
// entry is a plain value or a child object (type 100). Dotted paths are answered by looking up
// the first part and handing the rest to the child found there. A container knows its id (also
// held as the entry "ID"), the container of its parent class (fetched on demand from the data
// server, not owned), at most one observer, and an evaluation context of its own that it uses
// when a caller passes none.
//
// Ownership (the design of every holder in the object model):
//  1. An object entry belongs to the container while the object's owner link points to it; such
//     an entry is deleted when it is replaced, erased, or when the container is cleared or
//     destroyed. An object stored through SetValue or AddChild gets the container as owner.
//  2. An object whose owner link points elsewhere (a range given to SetRange without the own flag,
//     an object moved into another container) is held but never deleted here.
//  3. One object held under several names is deleted once, when its last entry goes.
//  4. A container never holds itself or an object above it in its owner chain; such a store is
//     refused, so owner chains never close into a cycle and no walk over the entries loops.
//  5. The parent container and the observer are never owned. Objects inherited from the parent
//     are shown through proxies owned by this container; the parent keeps the objects.
#pragma once

#include <map>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IContainerItems.h"
#include "catalogue/objects/IQNObject.h"

class IRecSet;

class CQNContainer : public IQNObject, public IIdentifiable, public IQNSubject, public IContainerItems {
public:
  using CEntryMap = std::map<CLunexString, CVariant>;

  // Empty id, no entries, no parent, owner or observer.
  CQNContainer();
  // A deep copy (see operator=): owner link, parent, observer and id as the source's, every object
  // entry copied by the factory with this container as owner.
  CQNContainer(const CQNContainer& other);
  // Stores the parent (not owned; null allowed), inherits the parent's entries that this
  // container lacks (InheritFrom), then sets the id.
  CQNContainer(const CLunexString& id, CQNContainer* parent);
  // Copies the source into the existing entries: each source entry replaces the entry of its
  // name, entries the source lacks stay. Owner link, parent, observer and id come from the
  // source; an owner link that would make this container its own owner is not taken.
  CQNContainer& operator=(const CQNContainer& other);
  // Deletes the owned object entries.
  ~CQNContainer() override;

  // --- IQNSObject ---
  IQNObject* Clone() const override;
  int GetTypeId() const override { return kObjTypeContainer; }
  // Empty name: the id. "PARENT" and "OWNER" forward the rest (empty text without target). An
  // object entry answers the rest; a plain entry with no rest, "VALUE" or "RAW" gives its text
  // through the format (its plain text without a format or with the standard one); anything
  // else an empty text.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // Empty name: the container (type 100); "ID": STRING of the id; "TYPE": INT of the type id;
  // "SIZE": UINT of the number of entries; "PARENT" and "OWNER" forward the rest (false without
  // target); an object entry answers the rest; a plain entry fills value and answers true for no
  // rest, "VALUE" or "RAW", false for another rest; an unknown name gives false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "ID" sets the id. "OWNER" with a rest forwards. A missing name without rest becomes an entry;
  // with a rest a new empty child container is made under it and gets the rest. An object entry
  // gets the rest, or without rest is replaced (and deleted when owned). A plain entry takes the
  // value for no rest, "VALUE" or "RAW"; another rest gives false. False when an object value
  // would make the container its own owner.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "ID" sets the id; "OWNER" with a rest forwards. With a rest a missing first part becomes an
  // empty child container, an object entry gets the rest, a plain entry is parsed strictly from
  // the text whatever the rest. Without a rest "RAW" loads the class of that id from the data
  // server (true when it was found; the id is set either way); an object entry gets the text
  // with an empty name, a plain entry is parsed strictly, a missing entry becomes a STRING.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // Passed to every object entry; SetProfileUnit answers the sum of their answers.
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  // --- IQNObject ---
  // STRING of the id.
  CVariant GetKeyValue(IQNContext* context) override;
  // Empty name: STRING of the id; an object entry: its copy of the rest; a plain entry: a copy of
  // it; an unknown name: an empty value.
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // Forwarded to the object entry named by the first part; false when there is none.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // Stores the range (with copyRange a factory copy of it, always owned) as the entry "RANGE",
  // deleting an earlier owned range; with ownRange the container becomes its owner. Answers the
  // range now held; null when the copy failed or the range would make the container its own owner.
  IQNObject* SetRange(IQNObject* range, bool copyRange, bool ownRange) override;
  // The objects of "RANGE" and "EXINFO", or null.
  IQNObject* GetRange() const override;
  IQNObject* GetExInfo() const override;
  // An object entry's answer for the rest; a plain entry's present flag; false otherwise.
  bool HasValue(const CLunexString& name) const override;
  // "child.command": the child's Execute of the command; false without such a child.
  [[nodiscard]] bool Execute(const CLunexString& command, IQNContext* argument) override;
  // "CONDITION" := a type-13 value holding the pointer (never deleted here); true.
  [[nodiscard]] bool SetCondition(void* condition) override;
  void* GetCondition() const override;
  // Refuses (false, owner unchanged) an owner whose own owner chain leads back to this container.
  [[nodiscard]] bool SetOwner(IQNObject* owner) override;

  // Comes after the 28 operations of IQNObject.
  virtual CQNContainer* AsContainer() { return this; }

  // --- IIdentifiable ---
  CLunexString GetId() const override { return m_id; }
  // The id and the entry "ID" := STRING of the text; true.
  [[nodiscard]] bool SetId(const CLunexString& id) override;

  // --- IQNSubject --- (the observer is not owned)
  [[nodiscard]] bool Attach(IQNObserver* observer) override;
  [[nodiscard]] bool Detach(IQNObserver* observer) override;
  void Reset() override;
  int NotifyChange(int argument) override;
  int NotifyObject(int phase, IQNObject* object) override;

  // --- IContainerItems --- (the entries by name, byte-wise)
  void VisitItems(IContainerItemVisitor& visitor) const override;

  // --- Entries ---
  const CEntryMap& GetEntries() const { return m_entries; }
  // Deletes every owned object entry and empties the map.
  void Clear();
  // Stores the object under the name, replacing (and, when owned, deleting) the entry there. The
  // container becomes the object's owner; a container also gets the name as its id. False, and
  // nothing stored, when the object is this container or above it in its owner chain.
  [[nodiscard]] bool AddChild(const CLunexString& name, IQNObject* object);
  // Removes the entry, deleting its object when owned; answers the position after it (the end
  // when there was no such entry).
  CEntryMap::iterator Erase(const CLunexString& name);
  // The entry a path names, for reading and writing. Without '.', the entry of that name, made
  // empty when missing; with a rest, the first part names a child container (made empty and
  // added when missing) in which the rest is looked up the same way. When the first part names
  // an entry that is no container the reference is to a scratch value that belongs to no
  // container and is emptied on each such call. An object written through the reference is not
  // owned by the container (its owner link is not set).
  CVariant& GetValue(const CLunexString& path);
  // The container of the parent class: the cached one; none for the id "ROOT"; otherwise the
  // current data server's answer, cached (null when there is no data server, not cached then).
  CQNContainer* GetParent();
  // For every entry of the other container whose name this one lacks: an object entry becomes a
  // proxy to that object (owned by this container), a plain entry is copied.
  void InheritFrom(const CQNContainer& other);
  // For every entry name that is a field of the record set's current record: SetValueText of
  // name + ".RAW" with the field's text. Answers the number of fields found.
  int LoadFromRecord(IRecSet& recordSet);
  // For every entry except "ID" that the other container also has: an object entry here gets the
  // other's value under "RAW", a plain entry takes it; the other's value is its entry, or for an
  // object its "RAW" value. Answers the number of entries assigned.
  int AssignValues(CQNContainer& other);
  // The number of range elements of an object's attribute: its "name.RANGE.SIZE" ("RANGE.SIZE"
  // for an empty name) as a long; -1 when it cannot be read.
  static int32_t GetRangeSize(IQNObject* object, const CLunexString& attributeName);

protected:
  // The context a value access runs with: the caller's, or this container's own.
  IQNContext* ChooseContext(IQNContext* context) { return context != nullptr ? context : &m_context; }
  // Sets "OWNER" and "CONTAINER" of a CContextInfo to this container before a child is called.
  void BindContext(IQNContext* context);

private:
  // The entry takes the value; with takeOwnership an object value gets this container as owner;
  // an old owned object is deleted unless another entry still holds it. False (entry unchanged)
  // for an object that is this container or above it in its owner chain.
  [[nodiscard]] bool ReplaceEntry(const CLunexString& name, const CVariant& value, bool takeOwnership);
  // Deletes the object when this container owns it and no entry other than skipName holds it.
  void ReleaseObject(IQNObject* object, const CLunexString* skipName);
  // True when storing the object as an owned child would make an owner chain loop.
  bool WouldOwnItself(const IQNObject* object) const;
  // The child container under the name, made and added when the name is missing; null when the
  // entry holds something else.
  CQNContainer* ChildContainerForPath(const CLunexString& name);
  // GetParent, asking the data server once more when that gives none.
  CQNContainer* ParentForPath();
  // Copies the source's entries (objects by the factory) into this container, then its id and
  // parent. Every part of the source is read before anything here changes, so the source may
  // be one of this container's own children.
  void CopyFrom(const CQNContainer& source);
  // "RAW" without rest: the class container of the id copied in, then the id set.
  [[nodiscard]] bool LoadClass(const CLunexString& classId);

  CLunexString m_id;
  CQNContainer* m_parent = nullptr;
  bool m_parentLoaded = false;
  CEntryMap m_entries;
  IQNObserver* m_observer = nullptr;
  CContextInfo m_context;
};
