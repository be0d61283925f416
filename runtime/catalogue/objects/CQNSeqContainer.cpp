// CQNSeqContainer.cpp - look-up by position or first name, appending, and owned entries.
#include "catalogue/objects/CQNSeqContainer.h"

#include <set>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/internal/ContainerKeys.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The position a text names: "0", or the decimal form of a number from 1 without leading zeros
// or sign; -1 for any other text.
int SeqPositionFromText(const CLunexString& text) {
  // The digit limit comes before the loop, which multiplies by ten without an overflow check of
  // its own.
  if (text.IsEmpty() || text.GetLength() > kMaxSeqPositionDigits) return -1;
  if (text == "0") return 0;
  // "0" has been answered above, so a first digit of 0 can only be a leading zero. "07" and "-1"
  // both give -1 and are then looked up as names, while "12" runs 1, then 1 * 10 + 2 = 12.
  if (text[0] < '1' || text[0] > '9') return -1;
  int position = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    position = position * 10 + (ch - '0');
  }
  return position;
}

CLunexString SeqFormatPlainValue(const CVariant& value, IFormat* format) {
  if (format == nullptr) return value.ToString(-1);
  CLunexString text;
  return format->FormatValue(text, value);
}

CQNObjectFactory& SeqFactory() { return CQNObjectFactory::Instance(); }

}  // namespace

// Copies the entries in order, duplicate names included, and builds the index anew through
// AppendEntry. Every object is duplicated, even one the source only listed, and the copy owns all
// its duplicates. The observer pointer is shared with the source.
CQNSeqContainer::CQNSeqContainer(const CQNSeqContainer& other)
    : IQNObject(other),
      IIdentifiable(),
      IQNSubject(),
      IIterable(),
      m_id(other.m_id),
      m_observer(other.m_observer) {
  for (const CEntry& entry : other.m_entries) {
    IQNObject* object = entry.value.GetObject();
    if (object == nullptr) {
      // A plain value is always appended.
      (void)AppendEntry(entry.name, entry.value, false);
      continue;
    }
    IQNObject* copy = SeqFactory().CreateFrom(object, this, CQNObjectFactory::kCreateCopy);
    if (copy == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[SEQCONTAINER: copy of \"" << other.m_id << "\": the object \"" << entry.name << "\" of type "
          << object->GetTypeId() << " cannot be copied and is left out]\n";
      // Skipping an entry moves the later ones down: if entry 1 of 3 cannot be copied, the
      // source's entry 2 is position 1 in the copy.
      continue;
    }
    // A new copy cannot own this container, so it is always appended.
    (void)AppendEntry(entry.name, CVariant(copy), true);
  }
}

CQNSeqContainer::~CQNSeqContainer() { DeleteOwnedEntries(); }

IQNObject* CQNSeqContainer::Clone() const { return new CQNSeqContainer(*this); }

// --- Value access ---

CLunexString CQNSeqContainer::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.IsEmpty()) return m_id;
  CVariant keyValue;
  // The container's own key names are answered before the entries, so an entry with the same name
  // is reachable here only by its position.
  if (GetContainerKeyValue(name, m_id, GetTypeId(), m_entries.size(), keyValue)) {
    return SeqFormatPlainValue(keyValue, format);
  }
  const CContainerPath path = SplitContainerPath(name);
  if (path.first == kContainerOwnerName) {
    return m_owner != nullptr ? m_owner->GetValueText(path.rest, format, context) : CLunexString();
  }
  // FindEntry tries the text as a position first and as a name second.
  const int position = FindEntry(path.first);
  if (position < 0) return CLunexString();
  const CEntry& entry = m_entries[position];
  if (IQNObject* child = entry.value.GetObject()) return child->GetValueText(path.rest, format, context);
  // A plain value has no parts, so a path that goes on below it has no text.
  if (path.HasRest()) return CLunexString();
  return SeqFormatPlainValue(entry.value, format);
}

bool CQNSeqContainer::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    // The empty name hands out this container itself, not a copy.
    value.SetObject(this);
    return true;
  }
  if (GetContainerKeyValue(name, m_id, GetTypeId(), m_entries.size(), value)) return true;
  const CContainerPath path = SplitContainerPath(name);
  if (path.first == kContainerOwnerName)
    return m_owner != nullptr && m_owner->GetValue(path.rest, value, context);
  const int position = FindEntry(path.first);
  if (position < 0) return false;
  const CEntry& entry = m_entries[position];
  if (IQNObject* child = entry.value.GetObject()) return child->GetValue(path.rest, value, context);
  value = entry.value;
  // With a rest the answer is false, yet the value has already been overwritten with the plain
  // entry. A caller must go by the answer and not by the value.
  return !path.HasRest();
}

// Resolves the owner first, then an existing position, then a name. An object value that is stored
// becomes owned by this container; after a false answer it is still its caller's.
bool CQNSeqContainer::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  const CContainerPath path = SplitContainerPath(name);
  if (path.first == kContainerOwnerName && path.HasRest()) {
    return m_owner != nullptr && m_owner->SetValue(path.rest, value, context);
  }
  // A number beyond the end is treated as a name: with 3 entries, "7" without a rest appends an
  // entry named "7" at position 3. Once the container has 8 entries, "7" means position 7 instead.
  const int position = SeqPositionFromText(path.first);
  if (position >= 0 && position < GetCount()) {
    if (IQNObject* child = m_entries[position].value.GetObject()) {
      if (path.HasRest()) return child->SetValue(path.rest, value, context);
    }
    // A false answer leaves an object value its caller's, who may destroy it: the entry must not
    // hold it then. A plain value is taken even with a rest (the answer says the rest went
    // nowhere); it owns nothing.
    if (path.HasRest() && value.GetObject() != nullptr) return false;
    return ReplaceEntryAt(position, value, true) && !path.HasRest();
  }
  // A bare name appends even when it is already present. Setting "A" twice leaves two entries
  // called "A", and look-up by name keeps finding the first.
  if (!path.HasRest()) return AppendEntry(path.first, value, true);
  // A name with a rest goes to the first entry of that name, or to a new child container if there
  // is none: "A.B" in an empty container creates "A" and then sets "B" in it. An existing plain
  // entry gives false.
  auto found = m_index.find(path.first);
  IQNObject* child = found != m_index.end() ? m_entries[found->second.front()].value.GetObject()
                                            : AppendChildContainer(path.first);
  return child != nullptr && child->SetValue(path.rest, value, context);
}

// Unlike SetValue, a bare name that exists is changed in place; only an unknown name appends, and
// then as a plain text value.
bool CQNSeqContainer::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  const CContainerPath path = SplitContainerPath(name);
  if (path.first == kContainerOwnerName && path.HasRest()) {
    return m_owner != nullptr && m_owner->SetValueText(path.rest, text, context);
  }
  int position = SeqPositionFromText(path.first);
  if (position < 0 || position >= GetCount()) {
    auto found = m_index.find(path.first);
    if (found == m_index.end()) {
      if (!path.HasRest()) return AppendEntry(path.first, CVariant(text), false);
      IQNObject* child = AppendChildContainer(path.first);
      return child != nullptr && child->SetValueText(path.rest, text, context);
    }
    position = found->second.front();
    // A name with a rest needs an object there.
    if (path.HasRest() && m_entries[position].value.GetObject() == nullptr) return false;
  }
  CEntry& entry = m_entries[position];
  // An object entry takes the text itself, under the rest of the path, which is empty when the
  // path ends here. The entry goes on holding the same object.
  if (IQNObject* child = entry.value.GetObject()) return child->SetValueText(path.rest, text, context);
  const bool parsed = entry.value.SetText(text);
  return parsed && !path.HasRest();
}

void CQNSeqContainer::ChangeUnitSystem(const CLunexString& unitSystem) {
  // Reaches every object entry, including those that are only listed and belong to another owner.
  for (CEntry& entry : m_entries) {
    if (IQNObject* child = entry.value.GetObject()) child->ChangeUnitSystem(unitSystem);
  }
}

int CQNSeqContainer::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  // Sums the children's answers, so an object listed in two entries is asked twice and counted
  // twice.
  int changed = 0;
  for (CEntry& entry : m_entries) {
    if (IQNObject* child = entry.value.GetObject()) changed += child->SetProfileUnit(profile, unit);
  }
  return changed;
}

CVariant CQNSeqContainer::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_id); }

CVariant CQNSeqContainer::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the object does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool CQNSeqContainer::GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                   IQNContext* context) {
  const CContainerPath path = SplitContainerPath(name);
  const int position = FindEntry(path.first);
  // Only an object entry can supply a list; a plain or unknown entry gives false and leaves the
  // list untouched.
  if (position < 0) return false;
  IQNObject* child = m_entries[position].value.GetObject();
  return child != nullptr && child->GetValueList(path.rest, format, list, context);
}

// Stores the range under the reserved range name, replacing the first entry of that name or
// appending one. A copy is owned whatever ownRange says. Null comes back on failure, but also when
// a null range was stored successfully.
IQNObject* CQNSeqContainer::SetRange(IQNObject* range, bool copyRange, bool ownRange) {
  IQNObject* held = range;
  bool owned = ownRange;
  if (copyRange && range != nullptr) {
    // The copy is made before the old entry is replaced, so the range already held here can be
    // passed in as the source.
    held = SeqFactory().CreateFrom(range, this, CQNObjectFactory::kCreateCopy);
    if (held == nullptr) return nullptr;
    owned = true;
  }
  CVariant value(held);
  bool stored = false;
  auto found = m_index.find(kContainerRangeName);
  if (found != m_index.end()) {
    stored = ReplaceEntryAt(found->second.front(), value, owned);
  } else {
    stored = AppendEntry(kContainerRangeName, value, owned);
  }
  if (!stored) {
    // Only the copy made above is destroyed after a refusal; a range passed in by the caller
    // remains the caller's.
    if (held != range) SeqFactory().Destroy(held);
    return nullptr;
  }
  return held;
}

IQNObject* CQNSeqContainer::GetRange() const {
  auto found = m_index.find(kContainerRangeName);
  // Gives null both when no such entry exists and when the entry holds a plain value.
  return found != m_index.end() ? m_entries[found->second.front()].value.GetObject() : nullptr;
}

IQNObject* CQNSeqContainer::GetExInfo() const {
  auto found = m_index.find(kContainerExInfoName);
  return found != m_index.end() ? m_entries[found->second.front()].value.GetObject() : nullptr;
}

bool CQNSeqContainer::HasValue(const CLunexString& name) const {
  const CContainerPath path = SplitContainerPath(name);
  const int position = FindEntry(path.first);
  if (position < 0) return false;
  const CEntry& entry = m_entries[position];
  if (IQNObject* child = entry.value.GetObject()) return child->HasValue(path.rest);
  return entry.value.TestStateFlags(CVariant::kFlagPresent);
}

bool CQNSeqContainer::Execute(const CLunexString& command, IQNContext* argument) {
  const CContainerPath path = SplitContainerPath(command);
  // A command must name an entry and something for it to do: "A.RUN" sends "RUN" to the object at
  // "A", while "A" alone is refused.
  if (!path.HasRest()) return false;
  const int position = FindEntry(path.first);
  if (position < 0) return false;
  IQNObject* child = m_entries[position].value.GetObject();
  return child != nullptr && child->Execute(path.rest, argument);
}

// Refuses an owner that is this container or lies below it. Each owner destroys what it owns, so a
// cycle would have the objects destroy each other.
bool CQNSeqContainer::SetOwner(IQNObject* owner) {
  if (OwnerChainReaches(owner, this)) {
    QNLogTrace::GetInstance().GetStream() << "[SEQCONTAINER: SetOwner: the owner would make \"" << m_id
                                          << "\" its own owner; the owner stays]\n";
    return false;
  }
  return IQNObject::SetOwner(owner);
}

bool CQNSeqContainer::SetId(const CLunexString& id) {
  m_id = id;
  return true;
}

bool CQNSeqContainer::Attach(IQNObserver* observer) {
  // There is a single observer slot: a second Attach replaces the first observer. The pointer is
  // not owned and must stay valid until it is detached or replaced.
  m_observer = observer;
  return true;
}

bool CQNSeqContainer::Detach(IQNObserver* /*observer*/) {
  m_observer = nullptr;
  return true;
}

void CQNSeqContainer::Reset() {
  // The observer goes first, so a notification sent through this container while its objects are
  // destroyed reaches nobody. The id and the owner are kept.
  m_observer = nullptr;
  DeleteOwnedEntries();
}

int CQNSeqContainer::NotifyChange(int argument) {
  // Without an observer the answer is 0; otherwise it is whatever the observer returns.
  return m_observer != nullptr ? m_observer->OnChange(argument) : 0;
}

int CQNSeqContainer::NotifyObject(int phase, IQNObject* object) {
  return m_observer != nullptr ? m_observer->OnObjectChange(phase, object) : 0;
}

// --- Entries ---

void CQNSeqContainer::VisitItems(IContainerItemVisitor& visitor) const {
  // Visits in list order, duplicates included. The visitor must not add or remove entries here, as
  // that would invalidate the running loop.
  for (const CEntry& entry : m_entries) visitor.VisitItem(entry.name, entry.value);
}

// Ownership is taken only when bind is set and the object is one of the two container classes;
// such an object also gets the entry name as its id. Any other object is merely listed, and the
// caller still answers for its lifetime.
bool CQNSeqContainer::Append(const CLunexString& name, IQNObject* object, bool bind) {
  const bool isContainer =
      dynamic_cast<CQNContainer*>(object) != nullptr || dynamic_cast<CQNSeqContainer*>(object) != nullptr;
  const bool takeOwnership = bind && isContainer;
  if (!AppendEntry(name, CVariant(object), takeOwnership)) return false;
  // Setting the id replaces a plain text entry, which always succeeds.
  if (takeOwnership) (void)dynamic_cast<IIdentifiable*>(object)->SetId(name);
  return true;
}

bool CQNSeqContainer::AppendOwned(const CLunexString& name, const CVariant& value) {
  return AppendEntry(name, value, true);
}

bool CQNSeqContainer::SetOwnedAt(int position, const CVariant& value) {
  if (position < 0 || position >= static_cast<int>(m_entries.size())) return false;
  return ReplaceEntryAt(position, value, true);
}

// Removes only the first entry of that name. With A, B, A, erasing "A" leaves B, A, and "A" is
// then found at position 1.
bool CQNSeqContainer::Erase(const CLunexString& name) {
  auto found = m_index.find(name);
  if (found == m_index.end()) return false;
  RemoveEntryAt(found->second.front());
  return true;
}

bool CQNSeqContainer::Erase(int position) {
  if (position < 0 || position >= GetCount()) return false;
  RemoveEntryAt(position);
  return true;
}

// --- Private helpers ---

int CQNSeqContainer::FindEntry(const CLunexString& first) const {
  // A valid position wins over a name: with 5 entries, "2" is the third entry even if another one
  // is named "2". A name held by several entries gives the lowest position.
  const int position = SeqPositionFromText(first);
  if (position >= 0 && position < GetCount()) return position;
  auto found = m_index.find(first);
  return found != m_index.end() ? found->second.front() : -1;
}

bool CQNSeqContainer::AppendEntry(const CLunexString& name, const CVariant& value, bool takeOwnership) {
  IQNObject* object = value.GetObject();
  // The check comes before any change, so a refusal leaves the list, the index and the object's
  // owner as they were.
  if (object != nullptr && WouldOwnItself(object)) {
    QNLogTrace::GetInstance().GetStream() << "[SEQCONTAINER: \"" << m_id << "\" cannot hold \"" << name
                                          << "\": the object is the container or one of its owners]\n";
    return false;
  }
  m_entries.push_back({name, value});
  // The new position is the highest so far, which keeps each name's position list ascending and
  // its front the first entry.
  m_index[name].push_back(GetCount() - 1);
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (object != nullptr && takeOwnership) (void)object->SetOwner(this);
  return true;
}

// The caller must pass a valid position. The entry keeps its name and place, so the index needs no
// update.
bool CQNSeqContainer::ReplaceEntryAt(int position, const CVariant& value, bool takeOwnership) {
  IQNObject* object = value.GetObject();
  if (object != nullptr && WouldOwnItself(object)) {
    QNLogTrace::GetInstance().GetStream()
        << "[SEQCONTAINER: \"" << m_id << "\" cannot hold \"" << m_entries[position].name
        << "\": the object is the container or one of its owners]\n";
    return false;
  }
  IQNObject* old = m_entries[position].value.GetObject();
  m_entries[position].value = value;
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (object != nullptr && takeOwnership) (void)object->SetOwner(this);
  // The release comes after the new value is stored, because ReleaseObject keeps any object that
  // an entry still holds. Storing the same object again must not destroy it.
  if (old != nullptr && old != object) ReleaseObject(old);
  return true;
}

void CQNSeqContainer::RemoveEntryAt(int position) {
  IQNObject* old = m_entries[position].value.GetObject();
  m_entries.erase(m_entries.begin() + position);
  // Erasing moves every later entry down by one, so the stored positions are stale until rebuilt.
  // This is done before the release, so that a destructor calling back finds list and index in
  // agreement.
  RebuildIndex();
  if (old != nullptr) ReleaseObject(old);
}

// Destroys an object that has left an entry, but only if this container owns it and no other entry
// still holds it. The caller must take it out of its own entry first.
void CQNSeqContainer::ReleaseObject(IQNObject* object) {
  if (object->GetOwner(-1) != this) return;
  for (const CEntry& entry : m_entries) {
    if (entry.value.GetObject() == object) return;
  }
  SeqFactory().Destroy(object);
}

bool CQNSeqContainer::WouldOwnItself(const IQNObject* object) const {
  // Follows the owners upward from this container; meeting the object there means it is the
  // container itself or one of its owners.
  return OwnerChainReaches(this, object);
}

IQNObject* CQNSeqContainer::AppendChildContainer(const CLunexString& name) {
  IQNObject* child = SeqFactory().CreateById(kObjTypeContainer);
  if (child == nullptr) return nullptr;
  // Binding makes this container the owner and sets the child's id to the name. If the append is
  // refused nobody owns the child, so it is destroyed here.
  if (!Append(name, child, true)) {
    SeqFactory().Destroy(child);
    return nullptr;
  }
  return child;
}

void CQNSeqContainer::RebuildIndex() {
  m_index.clear();
  // Walking upward keeps each list ascending: A, B, A gives A the positions 0 and 2, and B the
  // position 1.
  for (int position = 0; position < GetCount(); ++position)
    m_index[m_entries[position].name].push_back(position);
}

void CQNSeqContainer::DeleteOwnedEntries() {
  // As CQNContainer::Clear: the list is taken and the owned objects chosen before any delete.
  std::vector<CEntry> entries;
  // After the swap the container is already empty, so a child that calls back while being
  // destroyed finds no entry pointing to a dead object.
  entries.swap(m_entries);
  m_index.clear();
  std::vector<IQNObject*> owned;
  std::set<IQNObject*> chosen;
  for (const CEntry& entry : entries) {
    IQNObject* child = entry.value.GetObject();
    // The owner is read while all children are still alive, since asking a destroyed one would
    // touch freed memory. The set lets an object listed twice through only once, so it is not
    // destroyed twice.
    if (child != nullptr && child->GetOwner(-1) == this && chosen.insert(child).second)
      owned.push_back(child);
  }
  for (IQNObject* child : owned) SeqFactory().Destroy(child);
}
