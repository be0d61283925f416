// CQNContainer.cpp - path look-up, ownership of object entries, copies and class loading.
#include "catalogue/objects/CQNContainer.h"

#include <set>
#include <utility>
#include <vector>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/objects/internal/ContainerKeys.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

constexpr const char* kContainerParentName = "PARENT";
constexpr const char* kContainerRawName = "RAW";
constexpr const char* kContainerValueName = "VALUE";
constexpr const char* kContainerConditionName = "CONDITION";
constexpr const char* kContainerRootId = "ROOT";

// A plain entry has no members, so these are the only rests it accepts: "PRICE", "PRICE.VALUE" and
// "PRICE.RAW" all address the same variant, while "PRICE.UNIT" is refused unless PRICE holds an
// object.
bool IsContainerValueRest(const CLunexString& rest) {
  return rest.IsEmpty() || rest == kContainerValueName || rest == kContainerRawName;
}

// Every read takes "PARENT" for the parent container and "OWNER" for the owner, so an entry of
// either name could never be read back: what it was given (an object among it) would be lost.
bool NamesUnreadableEntry(const CContainerPath& path) {
  // "PARENT" matches with or without a rest, so a parent can be read through a path but not
  // written. "OWNER" matches only when bare, because the writers forward "OWNER.x" to the owner
  // before they ask here.
  return path.first == kContainerParentName || (path.first == kContainerOwnerName && !path.HasRest());
}

// The child object of an entry, null for a plain entry (a type-100 entry holding null is plain).
IQNObject* ContainerEntryObject(const CVariant& value) { return value.GetObject(); }

// A null context, or one that is not a CContextInfo, makes the cast yield null and the call does
// nothing, so callers need not check first.
void SetContainerContextMember(IQNContext* context, const char* name) {
  if (auto* info = dynamic_cast<CContextInfo*>(context)) info->SetMemberName(name);
}

CQNObjectFactory& ContainerFactory() { return CQNObjectFactory::Instance(); }

}  // namespace

CQNContainer::CQNContainer() = default;

CQNContainer::CQNContainer(const CQNContainer& other)
    : IQNObject(other),
      IIdentifiable(),
      IQNSubject(),
      m_parent(other.m_parent),
      m_parentLoaded(other.m_parentLoaded),
      m_observer(other.m_observer) {
  // The entries become copies made for this container rather than shared objects. CopyFrom does
  // not set m_parentLoaded or m_observer, which is why the initializer list takes them.
  CopyFrom(other);
}

// With a parent given, the parent counts as loaded and the data server is not asked for it. With
// null the flag stays false, so the first GetParent looks it up by id.
CQNContainer::CQNContainer(const CLunexString& id, CQNContainer* parent)
    : m_parent(parent), m_parentLoaded(parent != nullptr) {
  // Inheriting comes before SetId because the parent's entries include its own id entry, which
  // would otherwise be the one left in this container.
  if (parent != nullptr) InheritFrom(*parent);
  // Setting the id replaces a plain text entry, which always succeeds.
  (void)SetId(id);
}

CQNContainer& CQNContainer::operator=(const CQNContainer& other) {
  if (&other == this) return *this;
  // Read before CopyFrom: the source may be a child that the copy replaces and deletes.
  IQNObject* const owner = other.m_owner;
  // These two are saved for the same reason as the owner: once CopyFrom has run, other may no
  // longer exist.
  IQNObserver* const observer = other.m_observer;
  const bool parentLoaded = other.m_parentLoaded;
  // CopyFrom merges and does not clear first: entries here that the source lacks survive the
  // assignment.
  CopyFrom(other);
  // A refused owner (a cycle) is logged by SetOwner; the copy then has none.
  (void)SetOwner(owner);
  m_observer = observer;
  m_parentLoaded = parentLoaded;
  return *this;
}

CQNContainer::~CQNContainer() { Clear(); }

// The caller owns the returned container.
IQNObject* CQNContainer::Clone() const { return new CQNContainer(*this); }

// --- Value access ---

CLunexString CQNContainer::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  // A path that ends at a container therefore reads as that container's id: for "A.B" with two
  // nested containers, A is asked for "B" and B for the empty name, which gives B's id.
  if (name.IsEmpty()) return m_id;
  const CContainerPath path = SplitContainerPath(name);
  context = ChooseContext(context);
  SetContainerContextMember(context, path.first.c_str());
  // The reserved names are resolved before the entries are searched, and the remaining path is
  // answered by the parent or owner under its own rules.
  if (path.first == kContainerParentName) {
    CQNContainer* parent = ParentForPath();
    return parent != nullptr ? parent->GetValueText(path.rest, format, context) : CLunexString();
  }
  if (path.first == kContainerOwnerName) {
    return m_owner != nullptr ? m_owner->GetValueText(path.rest, format, context) : CLunexString();
  }
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return CLunexString();
  if (IQNObject* child = ContainerEntryObject(found->second)) {
    BindContext(context);
    return child->GetValueText(path.rest, format, context);
  }
  if (!IsContainerValueRest(path.rest)) return CLunexString();
  // Without a special format the variant converts itself; only a format other than the standard
  // one is asked to build the text.
  if (format == nullptr || format == &CFormatStd::Instance()) return found->second.ToString(-1);
  CLunexString text;
  return format->FormatValue(text, found->second);
}

bool CQNContainer::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    // Unlike GetValueText, which gives the id here, the empty name yields the container itself as
    // an object value.
    value.SetObject(this);
    return true;
  }
  // Key names are tried on the whole, unsplit name before anything else, so they win over an entry
  // of the same name.
  if (GetContainerKeyValue(name, m_id, GetTypeId(), m_entries.size(), value)) return true;
  const CContainerPath path = SplitContainerPath(name);
  context = ChooseContext(context);
  SetContainerContextMember(context, path.first.c_str());
  if (path.first == kContainerParentName) {
    CQNContainer* parent = ParentForPath();
    return parent != nullptr && parent->GetValue(path.rest, value, context);
  }
  if (path.first == kContainerOwnerName) {
    return m_owner != nullptr && m_owner->GetValue(path.rest, value, context);
  }
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return false;
  if (IQNObject* child = ContainerEntryObject(found->second)) {
    BindContext(context);
    return child->GetValue(path.rest, value, context);
  }
  // The value is stored before the rest is checked, so a refused path such as "PRICE.UNIT" returns
  // false with value already overwritten. Callers must go by the result, not by the content of
  // value.
  value = found->second;
  return IsContainerValueRest(path.rest);
}

// The order of the checks matters: the id first, then paths into the owner, then the refused
// names, and only then the entries. A value that holds an object passes into this container's
// ownership when it is stored directly under a name.
bool CQNContainer::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  // The id is a text: an object handed to it would be neither kept nor owned.
  if (name == kContainerIdName) return value.GetType() != CVariant::kTypeObject && SetId(value.ToString(-1));
  const CContainerPath path = SplitContainerPath(name);
  SetContainerContextMember(context, nullptr);
  if (path.first == kContainerOwnerName && path.HasRest()) {
    return m_owner != nullptr && m_owner->SetValue(path.rest, value, context);
  }
  if (NamesUnreadableEntry(path)) return false;
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) {
    if (!path.HasRest()) return ReplaceEntry(path.first, value, true);
    // Missing steps of a path are created as containers. Writing 5 to "A.B.C" in an empty
    // container creates A here, A then creates B, and B stores C as a plain entry of 5. The same
    // rule makes "A.VALUE" create a container A with an entry VALUE when A does not exist yet.
    CQNContainer* child = ChildContainerForPath(path.first);
    if (child == nullptr) return false;
    BindContext(context);
    return child->SetValue(path.rest, value, context);
  }
  if (IQNObject* child = ContainerEntryObject(found->second)) {
    // Without a rest the whole object is replaced, and the old one is destroyed if this container
    // owned it and holds it under no other name.
    if (!path.HasRest()) return ReplaceEntry(path.first, value, true);
    BindContext(context);
    return child->SetValue(path.rest, value, context);
  }
  if (!IsContainerValueRest(path.rest)) return false;
  return ReplaceEntry(path.first, value, true);
}

// This differs from SetValue in two ways: a bare "RAW" loads a class into this container, and text
// for a name that holds an object is passed to that object instead of replacing it.
bool CQNContainer::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  const CContainerPath path = SplitContainerPath(name);
  SetContainerContextMember(context, nullptr);
  // The id lives in two places; a text written to "ID" must reach both, as SetValue does.
  if (name == kContainerIdName) return SetId(text);
  if (path.first == kContainerOwnerName && path.HasRest()) {
    return m_owner != nullptr && m_owner->SetValueText(path.rest, text, context);
  }
  if (NamesUnreadableEntry(path)) return false;
  // This is how a text reaches a child container as a class id: "A.RAW" is passed to A as "RAW",
  // and A then loads the class named by the text.
  if (!path.HasRest() && path.first == kContainerRawName) return LoadClass(text);
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) {
    if (!path.HasRest()) return ReplaceEntry(path.first, CVariant(text), false);
    CQNContainer* child = ChildContainerForPath(path.first);
    if (child == nullptr) return false;
    BindContext(context);
    return child->SetValueText(path.rest, text, context);
  }
  if (IQNObject* child = ContainerEntryObject(found->second)) {
    BindContext(context);
    return child->SetValueText(path.rest, text, context);
  }
  // The text goes into the existing variant instead of a new one, so the variant may refuse it and
  // the result says whether it did.
  return found->second.SetText(text);
}

// Child containers pass the change on to their own objects, so it reaches the whole tree below.
// Objects held without ownership are included, and one held under two names is called twice.
void CQNContainer::ChangeUnitSystem(const CLunexString& unitSystem) {
  for (auto& entry : m_entries) {
    if (IQNObject* child = ContainerEntryObject(entry.second)) child->ChangeUnitSystem(unitSystem);
  }
}

// The result is the sum of what the child objects report; plain entries add nothing.
int CQNContainer::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  int changed = 0;
  for (auto& entry : m_entries) {
    if (IQNObject* child = ContainerEntryObject(entry.second))
      changed += child->SetProfileUnit(profile, unit);
  }
  return changed;
}

CVariant CQNContainer::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_id); }

// Unlike GetValue, this treats "PARENT" and "OWNER" as ordinary entry names and reports a missing
// entry as an empty variant instead of a failure.
CVariant CQNContainer::GetValueCopy(const CLunexString& name, IQNContext* context) {
  if (name.IsEmpty()) return CVariant(m_id);
  const CContainerPath path = SplitContainerPath(name);
  SetContainerContextMember(context, nullptr);
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return CVariant();
  if (IQNObject* child = ContainerEntryObject(found->second)) {
    BindContext(context);
    return child->GetValueCopy(path.rest, context);
  }
  return found->second;
}

bool CQNContainer::GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                IQNContext* context) {
  const CContainerPath path = SplitContainerPath(name);
  SetContainerContextMember(context, nullptr);
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return false;
  IQNObject* child = ContainerEntryObject(found->second);
  // Only objects can supply a list; a plain entry fails here.
  if (child == nullptr) return false;
  BindContext(context);
  return child->GetValueList(path.rest, format, list, context);
}

// With copyRange and a non-null range, the container owns the copy whatever ownRange says, and the
// result is the copy, not the argument. Otherwise range itself is stored, and ownRange decides
// whether its owner changes. Storing a null range also returns null, so null alone does not prove
// a failure.
IQNObject* CQNContainer::SetRange(IQNObject* range, bool copyRange, bool ownRange) {
  if (copyRange && range != nullptr) {
    IQNObject* copy = ContainerFactory().CreateFrom(range, this, CQNObjectFactory::kCreateCopy);
    if (copy == nullptr) return nullptr;
    // A new copy cannot be this container or above it, so the entry takes it.
    (void)ReplaceEntry(kContainerRangeName, CVariant(copy), true);
    return copy;
  }
  if (!ReplaceEntry(kContainerRangeName, CVariant(range), ownRange)) return nullptr;
  return range;
}

// A missing entry and one that holds no object both give null.
IQNObject* CQNContainer::GetRange() const {
  auto found = m_entries.find(kContainerRangeName);
  return found != m_entries.end() ? ContainerEntryObject(found->second) : nullptr;
}

IQNObject* CQNContainer::GetExInfo() const {
  auto found = m_entries.find(kContainerExInfoName);
  return found != m_entries.end() ? ContainerEntryObject(found->second) : nullptr;
}

bool CQNContainer::HasValue(const CLunexString& name) const {
  const CContainerPath path = SplitContainerPath(name);
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return false;
  if (IQNObject* child = ContainerEntryObject(found->second)) return child->HasValue(path.rest);
  // Existing is not enough for a plain entry: it must also carry the present flag.
  return found->second.TestStateFlags(CVariant::kFlagPresent);
}

// A container has no commands of its own and only routes them. "A.RUN" sends "RUN" to the object
// A; "RUN" alone returns false.
bool CQNContainer::Execute(const CLunexString& command, IQNContext* argument) {
  const CContainerPath path = SplitContainerPath(command);
  if (!path.HasRest()) return false;
  auto found = m_entries.find(path.first);
  if (found == m_entries.end()) return false;
  IQNObject* child = ContainerEntryObject(found->second);
  return child != nullptr && child->Execute(path.rest, argument);
}

// The pointer is kept as an entry rather than in a field, so it also shows up when the entries are
// visited.
bool CQNContainer::SetCondition(void* condition) {
  return ReplaceEntry(kContainerConditionName, CVariant(condition), false);
}

void* CQNContainer::GetCondition() const {
  auto found = m_entries.find(kContainerConditionName);
  return found != m_entries.end() ? found->second.GetPointer() : nullptr;
}

// The chain is walked upwards from the proposed owner. If A owns B, making B the owner of A is
// refused because the walk from B arrives at A. This keeps owner chains finite for code that
// follows them.
bool CQNContainer::SetOwner(IQNObject* owner) {
  if (OwnerChainReaches(owner, this)) {
    QNLogTrace::GetInstance().GetStream()
        << "[CONTAINER: SetOwner: the owner would make \"" << m_id << "\" its own owner; the owner stays]\n";
    return false;
  }
  return IQNObject::SetOwner(owner);
}

// --- Identity and observer ---

bool CQNContainer::SetId(const CLunexString& id) {
  // The member serves look-ups at the data server and reads of the empty name, while the entry
  // serves visitors and GetValueCopy. Changing only one would let them disagree, so code that
  // changes the id should go through here.
  m_id = id;
  // The id is a plain text, which an entry always takes.
  (void)ReplaceEntry(kContainerIdName, CVariant(id), false);
  return true;
}

// There is room for one observer; attaching a second replaces the first without notice to it.
bool CQNContainer::Attach(IQNObserver* observer) {
  m_observer = observer;
  return true;
}

// The argument is not compared, so whichever observer is attached is dropped.
bool CQNContainer::Detach(IQNObserver* /*observer*/) {
  m_observer = nullptr;
  return true;
}

void CQNContainer::Reset() { m_observer = nullptr; }

int CQNContainer::NotifyChange(int argument) {
  return m_observer != nullptr ? m_observer->OnChange(argument) : 0;
}

int CQNContainer::NotifyObject(int phase, IQNObject* object) {
  return m_observer != nullptr ? m_observer->OnObjectChange(phase, object) : 0;
}

// --- Entries ---

void CQNContainer::VisitItems(IContainerItemVisitor& visitor) const {
  // The map is walked in place, so a visitor must not add or remove entries of this container.
  for (const auto& [name, entry] : m_entries) visitor.VisitItem(name, entry);
}

void CQNContainer::Clear() {
  // The map is taken and every owned object chosen before the first delete, so no destructor
  // finds half-deleted entries here and every object is deleted once.
  CEntryMap entries;
  // Only the entries go, the id entry among them; m_id, the parent and the observer keep their
  // values.
  entries.swap(m_entries);
  std::vector<IQNObject*> owned;
  std::set<IQNObject*> chosen;
  for (auto& entry : entries) {
    IQNObject* child = ContainerEntryObject(entry.second);
    // An object held under two names passes the insert once, and one that belongs to another owner
    // is left alone.
    if (child != nullptr && child->GetOwner(-1) == this && chosen.insert(child).second)
      owned.push_back(child);
  }
  for (IQNObject* child : owned) ContainerFactory().Destroy(child);
}

bool CQNContainer::AddChild(const CLunexString& name, IQNObject* object) {
  // On false the object has not been taken and is still the caller's to destroy. On success this
  // container becomes its owner, and a child container also takes the entry name as its id.
  if (!ReplaceEntry(name, CVariant(object), true)) return false;
  // Setting the id replaces a plain text entry, which always succeeds.
  if (auto* container = dynamic_cast<CQNContainer*>(object)) (void)container->SetId(name);
  return true;
}

CQNContainer::CEntryMap::iterator CQNContainer::Erase(const CLunexString& name) {
  auto found = m_entries.find(name);
  if (found == m_entries.end()) return m_entries.end();
  IQNObject* child = ContainerEntryObject(found->second);
  // The entry is removed before the object is released, so the scan in ReleaseObject finds the
  // object only if another name still holds it. The iterator to the following entry lets a caller
  // go on with a loop.
  auto next = m_entries.erase(found);
  if (child != nullptr) ReleaseObject(child, nullptr);
  return next;
}

// This overload gives direct access and creates what is missing, including the containers along
// the path. "PARENT" and "OWNER" have no special meaning here. Assigning through the reference
// bypasses ReplaceEntry, so it neither releases an old object nor takes ownership of a new one.
CVariant& CQNContainer::GetValue(const CLunexString& path) {
  if (path.Find('.') < 0) return m_entries[path];
  const CContainerPath split = SplitContainerPath(path);
  CQNContainer* child = ChildContainerForPath(split.first);
  if (child == nullptr) {
    // Reached when a step of the path exists but is not a container. The caller gets an empty
    // variant shared by all such failures on the same thread: what is written to it is not kept,
    // and the next failure clears it.
    static thread_local CVariant scratch;
    scratch = CVariant();
    return scratch;
  }
  return child->GetValue(split.rest);
}

CQNContainer* CQNContainer::GetParent() {
  // Once loaded, the stored pointer is returned even if it is null, and a later change of the id
  // does not trigger a new look-up.
  if (m_parentLoaded) return m_parent;
  if (m_id == kContainerRootId) return nullptr;
  IQNPDataServer* dataServer = GetCurrentDataServer();
  // The flag stays false here, so a later call tries again when a data server is available.
  if (dataServer == nullptr) return nullptr;
  m_parent = dataServer->GetParentContainer(m_id);
  m_parentLoaded = true;
  return m_parent;
}

// Entries already present win. Plain values are copied as they are now, so later changes in the
// other container do not reach them; objects are represented by proxies, and one for which no
// proxy can be made is skipped.
void CQNContainer::InheritFrom(const CQNContainer& other) {
  if (&other == this) return;
  for (const auto& entry : other.m_entries) {
    if (m_entries.count(entry.first) != 0) continue;
    IQNObject* object = ContainerEntryObject(entry.second);
    if (object == nullptr) {
      m_entries.emplace(entry.first, entry.second);
      continue;
    }
    IQNObject* proxy = ContainerFactory().CreateFrom(object, this, CQNObjectFactory::kCreateProxy);
    if (proxy != nullptr) m_entries.emplace(entry.first, CVariant(proxy));
  }
}

int CQNContainer::LoadFromRecord(IRecSet& recordSet) {
  // The names are collected first because SetValueText can load a class into a child or otherwise
  // run code that changes the map during the loop.
  std::vector<CLunexString> names;
  names.reserve(m_entries.size());
  for (const auto& entry : m_entries) names.push_back(entry.first);
  int applied = 0;
  for (const CLunexString& name : names) {
    const int field = recordSet.GetFieldNr(name);
    // The entries decide what is loaded: an entry without a field of its name is skipped, and a
    // field without an entry is not looked at.
    if (field < 0) continue;
    CLunexString text;
    // Without a current row the text is empty; an entry that refuses the text keeps its value, and the count
    // is of fields found.
    (void)recordSet.GetVal(field, text);
    (void)SetValueText(name + "." + kContainerRawName, text, nullptr);
    ++applied;
  }
  return applied;
}

// Only names present in both containers are assigned, and the id is left out so each keeps its
// identity. With A=1 and B=2 here and A=7 and C=9 in the other, A becomes 7, B stays 2, C is not
// added and the result is 1.
int CQNContainer::AssignValues(CQNContainer& other) {
  // Values are read from the other container first: writing may run code in the children
  // that changes either container.
  std::vector<std::pair<CLunexString, CVariant>> assignments;
  for (const auto& entry : m_entries) {
    if (entry.first == kContainerIdName) continue;
    auto found = other.m_entries.find(entry.first);
    if (found == other.m_entries.end()) continue;
    CVariant value = found->second;
    if (IQNObject* otherObject = ContainerEntryObject(found->second)) {
      value = CVariant();
      // An object without a raw value gives the empty value, which is then assigned.
      (void)otherObject->GetValue(kContainerRawName, value, nullptr);
    }
    assignments.emplace_back(entry.first, value);
  }
  int assigned = 0;
  for (const auto& [name, value] : assignments) {
    // The entry is looked up again because an earlier assignment may have removed it or replaced
    // its content.
    auto found = m_entries.find(name);
    if (found == m_entries.end()) continue;
    if (IQNObject* child = ContainerEntryObject(found->second)) {
      // A child that refuses the value keeps its own; the count is of entries tried.
      (void)child->SetValue(kContainerRawName, value, nullptr);
    } else {
      // A plain entry only mirrors the other's value; an object in it stays the other's.
      found->second = value;
    }
    ++assigned;
  }
  return assigned;
}

// The size is read through the normal path look-up: an attribute name is put in front of the range
// and size names, and an empty one asks the object for its own range. The result -1 means no
// object or no readable size, which callers must tell apart from 0.
int32_t CQNContainer::GetRangeSize(IQNObject* object, const CLunexString& attributeName) {
  if (object == nullptr) return -1;
  CLunexString path = CLunexString(kContainerRangeName) + "." + kContainerSizeName;
  if (!attributeName.IsEmpty()) path = attributeName + "." + path;
  CVariant size;
  if (!object->GetValue(path, size, nullptr)) return -1;
  return size.ToLong();
}

// Called just before a path is handed to a child, so the child can find the container it was
// reached through. Each further container on the path binds itself in turn, the innermost one
// stays bound, and nothing restores the earlier binding.
void CQNContainer::BindContext(IQNContext* context) {
  auto* info = dynamic_cast<CContextInfo*>(context);
  if (info == nullptr) return;
  info->ObjectRef(kContainerOwnerName) = this;
  info->ObjectRef("CONTAINER") = this;
}

// --- Private helpers ---

bool CQNContainer::ReplaceEntry(const CLunexString& name, const CVariant& value, bool takeOwnership) {
  // The check runs before the map is touched, so a refusal leaves the old entry intact and creates
  // no empty one.
  IQNObject* object = ContainerEntryObject(value);
  // Held without ownership the object would still be walked into (unit systems, XML forms).
  if (object != nullptr && WouldOwnItself(object)) {
    QNLogTrace::GetInstance().GetStream() << "[CONTAINER: \"" << m_id << "\" cannot hold \"" << name
                                          << "\": the object is the container or one of its owners]\n";
    return false;
  }
  CVariant& entry = m_entries[name];
  // The old object is remembered before the overwrite and released last. By then the entry no
  // longer points to it, and value has been copied even if it lived inside that object. Storing
  // the same object again must not destroy it, hence the comparison below.
  IQNObject* old = ContainerEntryObject(entry);
  entry = value;
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (object != nullptr && takeOwnership) (void)object->SetOwner(this);
  if (old != nullptr && old != object) ReleaseObject(old, &name);
  return true;
}

// An object dies only when this container owns it and no other entry holds it. With one owned
// object under A and B, replacing A leaves it alive and replacing B afterwards destroys it.
void CQNContainer::ReleaseObject(IQNObject* object, const CLunexString* skipName) {
  if (object->GetOwner(-1) != this) return;
  for (const auto& entry : m_entries) {
    if (skipName != nullptr && entry.first == *skipName) continue;
    if (ContainerEntryObject(entry.second) == object) return;
  }
  ContainerFactory().Destroy(object);
}

bool CQNContainer::WouldOwnItself(const IQNObject* object) const { return OwnerChainReaches(this, object); }

CQNContainer* CQNContainer::ChildContainerForPath(const CLunexString& name) {
  auto found = m_entries.find(name);
  // An existing entry is not replaced: a plain value or an object of another type gives null, and
  // the caller's path fails.
  if (found != m_entries.end()) return dynamic_cast<CQNContainer*>(ContainerEntryObject(found->second));
  IQNObject* created = ContainerFactory().CreateById(kObjTypeContainer);
  auto* child = dynamic_cast<CQNContainer*>(created);
  if (child == nullptr || !AddChild(name, child)) {
    // Until AddChild succeeds the new object has no other holder, so it must be destroyed here.
    ContainerFactory().Destroy(created);
    return nullptr;
  }
  return child;
}

// GetParent accepts a stored null as final, but a path read does not: it asks the data server
// again, so a parent that was unknown at the first look-up can still be found. The root container
// is exempt because it has no parent.
CQNContainer* CQNContainer::ParentForPath() {
  CQNContainer* parent = GetParent();
  if (parent != nullptr || m_id == kContainerRootId) return parent;
  IQNPDataServer* dataServer = GetCurrentDataServer();
  if (dataServer == nullptr) return nullptr;
  m_parent = dataServer->GetParentContainer(m_id);
  m_parentLoaded = true;
  return m_parent;
}

void CQNContainer::CopyFrom(const CQNContainer& source) {
  // The work has two phases. All copies are made into these lists first, and only then are entries
  // here replaced, because a replacement can destroy the source when it is a child of this
  // container.
  std::vector<std::pair<CLunexString, CVariant>> plainEntries;
  std::vector<std::pair<CLunexString, IQNObject*>> objectEntries;
  for (const auto& entry : source.m_entries) {
    IQNObject* object = ContainerEntryObject(entry.second);
    if (object == nullptr) {
      plainEntries.emplace_back(entry.first, entry.second);
      continue;
    }
    IQNObject* copy = ContainerFactory().CreateFrom(object, this, CQNObjectFactory::kCreateCopy);
    if (copy == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[CONTAINER: copy of \"" << source.m_id << "\": the object \"" << entry.first << "\" of type "
          << object->GetTypeId() << " cannot be copied and is left out]\n";
      continue;
    }
    objectEntries.emplace_back(entry.first, copy);
  }
  // The id and parent are taken by value now, since source must not be read once the replacing
  // starts.
  const CLunexString id = source.m_id;
  CQNContainer* const parent = source.m_parent;
  // From here on the source may be gone.
  for (const auto& [name, value] : plainEntries) (void)ReplaceEntry(name, value, false);
  // AddChild gives a copied container the entry name as its id, whatever id the original carried.
  for (const auto& [name, copy] : objectEntries) {
    if (!AddChild(name, copy)) ContainerFactory().Destroy(copy);
  }
  // The id entry came with the plain entries if the source has one, so only the member is set.
  // m_parentLoaded belongs to m_parent but is left to the callers, which each carry it over
  // themselves.
  m_id = id;
  m_parent = parent;
}

bool CQNContainer::LoadClass(const CLunexString& classId) {
  IQNPDataServer* dataServer = GetCurrentDataServer();
  CQNContainer* classContainer = dataServer != nullptr ? dataServer->GetContainer(classId) : nullptr;
  // The data server caches an empty container for an id it does not know; a class the
  // catalogue has holds more than its id.
  bool found = false;
  if (classContainer != nullptr) {
    for (const auto& entry : classContainer->m_entries) {
      if (entry.first != kContainerIdName) {
        found = true;
        break;
      }
    }
  }
  // If this container is itself the one the data server returns, there is nothing to copy.
  // Otherwise the class's entries are laid over the present ones, and entries the class lacks
  // stay.
  if (found && classContainer != this) {
    // Read before the copy, which may destroy the class container if it is held below this one.
    const bool parentLoaded = classContainer->m_parentLoaded;
    CopyFrom(*classContainer);
    m_parentLoaded = parentLoaded;
  }
  // Setting the id replaces a plain text entry, which always succeeds.
  (void)SetId(classId);
  // An unknown class gives false, but the id has been set to classId all the same.
  return found;
}
