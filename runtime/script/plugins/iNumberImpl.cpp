// iNumberImpl.cpp - the operations of one script value for plug-ins.
#include "script/plugins/iNumberImpl.h"

#include <cstdint>
#include <iterator>

#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"

namespace {

// SpecialClass answers with the floating-point class bits of the desktop platform's _fpclass:
// signalling and quiet NaN with both denormals, or both infinities.
constexpr int32_t kNaNOrDenormalClassBits = 0x93;
// Negative (0x004) and positive (0x200) infinity together, so the result does not tell the sign.
constexpr int32_t kInfinityClassBits = 0x204;

// The member keys of a table in key order. Stored keys are ordered as the keys are (names are
// negative and stored as they are; indices are shifted by the table's base), so a key's
// neighbours are found by mapping it into the stored range once.
Symt::MemberMap::const_iterator NumberFirstStoredAbove(const Symt& table, int32_t key) {
  const Symt::MemberMap& members = table.GetMembers();
  // Names are stored unshifted, so the key can be searched as it is; above the last name this runs
  // on into the indices.
  if (key < 0) return members.upper_bound(key);
  const CMemberNode* last = members.Last();
  // An empty table, or one whose highest entry is a name, has no index and so nothing above a key
  // of 0 or more.
  if (last == nullptr || last->first < 0) return members.end();
  // The last entry gives away the shift: stored as 12 for key 2, the base is 10 and key 0 is
  // searched as 10. The sum is taken in 64 bits because base plus key may exceed 32.
  const int64_t base = static_cast<int64_t>(last->first) - table.KeyOfStored(last->first);
  const int64_t stored = base + key;
  // No stored key can lie above INT32_MAX, and the test keeps the cast below in range.
  if (stored >= INT32_MAX) return members.end();
  return members.upper_bound(static_cast<int32_t>(stored));
}

Symt::MemberMap::const_iterator NumberFirstStoredAtOrAbove(const Symt& table, int32_t key) {
  // At or above a key means above key - 1; INT32_MIN has no predecessor, so there the search
  // starts at the first entry. Key 0 becomes -1 and takes the name branch, which lands on the
  // first index.
  return key == INT32_MIN ? table.GetMembers().begin() : NumberFirstStoredAbove(table, key - 1);
}

}  // namespace

// Gives the value inside the object itself, so writing through the pointer changes that number.
// Null for a null pointer and for an implementation of number_interface other than this one;
// callers must test it.
QNB::OBVal* iNumberImpl::ValueOf(number_interface* number) {
  auto* own = dynamic_cast<iNumberImpl*>(number);
  return own != nullptr ? &own->m_value : nullptr;
}

Symt* iNumberImpl::Table() const { return m_value.IsObject() ? m_value.GetObject() : nullptr; }

// Like the other typed assignments, returns this same object and not a new one, so there is
// nothing extra to delete.
number_interface* iNumberImpl::AssignBool(bool value) {
  SetBool(value);
  return this;
}

number_interface* iNumberImpl::AssignDouble(double value) {
  SetDouble(value);
  return this;
}

number_interface* iNumberImpl::AssignInt64(int64_t value) {
  SetInt64(value);
  return this;
}

number_interface* iNumberImpl::AssignInt(int32_t value) {
  SetInt(value);
  return this;
}

number_interface* iNumberImpl::AssignUInt(uint32_t value) {
  SetUInt(value);
  return this;
}

number_interface* iNumberImpl::AssignWideText(const char16_t* text) {
  SetWideText(text, -1);
  return this;
}

number_interface* iNumberImpl::AssignText(const char* text) {
  SetText(text, -1);
  return this;
}

// A null text gives the empty string whatever the length; a negative length means the text is
// zero-terminated.
void iNumberImpl::SetWideText(const char16_t* text, int32_t length) {
  if (text == nullptr) {
    m_value.SetEmptyString();
  } else if (length < 0) {
    m_value.SetString(text);
  } else {
    m_value.SetString(text, length);
  }
}

void iNumberImpl::SetText(const char* text, int32_t length) {
  if (text == nullptr) {
    m_value.SetEmptyString();
  } else if (length < 0) {
    m_value.SetString(text);
  } else {
    m_value.SetString(text, length);
  }
}

void iNumberImpl::Assign(number_interface* other) {
  // An unusable source makes this value undefined, whereas AssignTo leaves its target alone and
  // answers false.
  QNB::OBVal* source = ValueOf(other);
  if (source == nullptr) {
    m_value.SetUndefined();
  } else {
    m_value = *source;
  }
}

void iNumberImpl::AppendText(number_interface* other) {
  QNB::OBVal* source = ValueOf(other);
  if (source == nullptr) return;
  // Taken out before the conversion because other may be this same object: "ab" appended to itself
  // gives "abab".
  const CLunexString text = source->GetString();
  m_value.MakeText(true);
  m_value.Append(text);
}

const char16_t* iNumberImpl::GetWideText(bool convert) {
  // The conversion is made on the stored value itself, so the number stays a text after the call.
  if (convert) m_value.MakeText(true);
  // Kept in the object so that the returned pointer outlives the call; the next GetWideText
  // replaces the text and ends the pointer's validity.
  m_wideText = m_value.ToWideString();
  return m_wideText.c_str();
}

int32_t iNumberImpl::ToKey(number_interface* object) {
  QNB::OBVal* base = ValueOf(object);
  return m_value.ToKey(base != nullptr && base->IsObject() ? base->GetObject() : nullptr);
}

int32_t iNumberImpl::CharLength(bool convert) {
  if (convert) m_value.MakeText(true);
  int32_t count = 0;
  for (const char byte : m_value.GetString()) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so characters are counted and not bytes:
    // "é" is C3 A9 and counts as 1.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool iNumberImpl::AssignTo(number_interface* other) {
  QNB::OBVal* target = ValueOf(other);
  if (target == nullptr) return false;
  *target = m_value;
  return true;
}

void* iNumberImpl::MakeObject(int32_t classKey) {
  // Class key 0 stands for the plain object class.
  return m_value.MakeObject(classKey != 0 ? classKey : QNB::ObjRTKeys().objectClass);
}

void* iNumberImpl::MakeArray() { return m_value.MakeObject(QNB::ObjRTKeys().arrayClass); }

void iNumberImpl::RemoveMember(int32_t key) {
  if (Symt* table = Table()) table->Erase(key);
}

bool iNumberImpl::SetMember(int32_t key, number_interface* value) {
  QNB::OBVal* source = ValueOf(value);
  Symt* table = Table();
  if (table == nullptr || source == nullptr) return false;
  return table->Insert(key, source, 0) != nullptr;
}

number_interface* iNumberImpl::GetMember(int32_t key) {
  Symt* table = Table();
  if (table == nullptr) return nullptr;
  const QNB::OBVal* member = table->FindMember(key);
  // A missing member comes back as a new undefined number; null means that this value is no
  // object. Nothing here keeps the new object, so deleting it falls to the receiver.
  return new iNumberImpl(member != nullptr ? *member : QNB::GetUndefined());
}

int32_t iNumberImpl::MemberCount() {
  Symt* table = Table();
  return table != nullptr ? table->Count() : 0;
}

bool iNumberImpl::IsEmpty() {
  Symt* table = Table();
  // A value that is no object counts as empty.
  return table == nullptr || table->IsEmpty();
}

void iNumberImpl::Push(number_interface* value) {
  QNB::OBVal* source = ValueOf(value);
  Symt* table = Table();
  // The interface's push has no result to give the plug-in a refusal.
  if (table != nullptr && source != nullptr) (void)table->Append(*source);
}

number_interface* iNumberImpl::Pop() {
  Symt* table = Table();
  QNB::OBVal removed;
  // Null covers both a value that is no object and a table that gave nothing up, unlike GetMember,
  // which answers undefined for a missing member.
  if (table == nullptr || !table->Pop(removed)) return nullptr;
  return new iNumberImpl(removed);
}

void iNumberImpl::Unshift(number_interface* value) {
  QNB::OBVal* source = ValueOf(value);
  Symt* table = Table();
  // The interface's unshift has no result to give the plug-in a refusal.
  if (table != nullptr && source != nullptr) (void)table->Unshift(*source);
}

number_interface* iNumberImpl::Shift() {
  Symt* table = Table();
  QNB::OBVal removed;
  if (table == nullptr || !table->Shift(removed)) return nullptr;
  return new iNumberImpl(removed);
}

int32_t iNumberImpl::FirstKey() {
  Symt* table = Table();
  // The emptiness test must come first, since the first entry is dereferenced below.
  if (table == nullptr || table->IsEmpty()) return kNoKey;
  return table->KeyOfStored(table->GetMembers().begin()->first);
}

int32_t iNumberImpl::LastKey() {
  Symt* table = Table();
  if (table == nullptr || table->IsEmpty()) return kNoKey;
  return table->KeyOfStored(table->GetMembers().Last()->first);
}

int32_t iNumberImpl::NextKey(int32_t key) {
  Symt* table = Table();
  // kNoKey is answered with kNoKey, so a walk that has ended does not start again.
  if (table == nullptr || key == kNoKey) return kNoKey;
  // The key itself need not exist any more: with keys 0, 2 and 5, removing 2 during a walk still
  // lets NextKey(2) find 5.
  auto next = NumberFirstStoredAbove(*table, key);
  return next != table->GetMembers().end() ? table->KeyOfStored(next->first) : kNoKey;
}

int32_t iNumberImpl::PreviousKey(int32_t key) {
  Symt* table = Table();
  if (table == nullptr) return kNoKey;
  auto atOrAbove = NumberFirstStoredAtOrAbove(*table, key);
  const Symt::MemberMap& members = table->GetMembers();
  // With keys 0, 2 and 5, key 5 finds itself and steps down to 2; key 9 finds nothing at or above
  // it, so the last entry, 5, is the answer. Nothing below gives kNoKey.
  const CMemberNode* previous =
      atOrAbove == members.end() ? members.Last() : members.LastBelow(atOrAbove->first);
  return previous != nullptr ? table->KeyOfStored(previous->first) : kNoKey;
}

bool iNumberImpl::IsArray() {
  // Compares the exact class key, and only after IsObject has held.
  return m_value.IsObject() && m_value.GetClassKey() == QNB::ObjRTKeys().arrayClass;
}

int32_t iNumberImpl::SpecialClass() {
  // The bits of a group come back together, so a caller has to test with a mask and not for
  // equality with one class bit; 0 means neither group.
  switch (QNB::OBVal::SpecialNumberClass(m_value)) {
    case QNB::OBVal::kNaNOrDenormal:
      return kNaNOrDenormalClassBits;
    case QNB::OBVal::kInfinity:
      return kInfinityClassBits;
    default:
      return 0;
  }
}
