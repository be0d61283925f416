// QNSKeyList.cpp - the path parser and the key list's storage.
//
// Parsing runs in two passes: the text is cut into segments first, then all names get their ids
// from the key-name table under one hold of its lock, and the grammar's rules for "*" and "ROOT"
// are applied to the ids. No segment text is copied.
#include "catalogue/store/QNSKeyList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "catalogue/store/QNStringtable.h"
#include "platform/framework/CString.h"

CQNSTextArg::CQNSTextArg(const CString& text) : m_text(text.Str()) {}

namespace {

// One piece of the path, viewing the caller's text, so it must not outlive that text. An index
// uses only the number; a name uses its text and bracketFollows, which records that "[" came
// directly after it, since that can decide how "ROOT" is treated.
struct CKeyListSegment {
  std::string_view name;
  int32_t index = 0;
  bool isIndex = false;
  bool bracketFollows = false;
};

// Segments of the path being parsed; short paths stay on the stack.
class CKeyListSegmentBuffer {
public:
  // The 25th segment moves the 24 inline ones to the vector, and from then on the vector alone is
  // the sequence.
  void Push(const CKeyListSegment& segment) {
    if (m_size < kInlineSegments) {
      m_inline[m_size] = segment;
    } else {
      if (m_size == kInlineSegments) m_heap.assign(m_inline, m_inline + kInlineSegments);
      m_heap.push_back(segment);
    }
    ++m_size;
  }
  // Take this pointer only after the last Push: a later one can switch from the array to the
  // vector or reallocate the vector.
  CKeyListSegment* Data() { return m_size <= kInlineSegments ? m_inline : m_heap.data(); }
  size_t Size() const { return m_size; }

private:
  static constexpr size_t kInlineSegments = 24;
  CKeyListSegment m_inline[kInlineSegments];
  std::vector<CKeyListSegment> m_heap;
  size_t m_size = 0;
};

bool IsKeyListSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The leading decimal integer of an index text as the C library's atoi reads it; false when it
// is negative or does not fit a non-negative 32-bit key.
bool ReadKeyListIndex(std::string_view text, int32_t& index) {
  size_t pos = 0;
  while (pos < text.size() && IsKeyListSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    // Testing after each digit also keeps the 64-bit value from overflowing, however long the text
    // is.
    if (value > INT32_MAX) return false;
  }
  if (negative && value != 0) return false;
  index = static_cast<int32_t>(value);
  return true;
}

// Key 3 between names A and B prints as "A[3].B" with bracketIndices: the index takes no dot, the
// name after it does. Without the flag the index goes through the table's GetName and is joined
// with dots like a name.
void AppendKeyText(CLunexString& out, int32_t key, bool first, bool bracketIndices) {
  if (key >= 0 && bracketIndices) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, key);
    out += '[';
    out.append(digits, result.ptr);
    out += ']';
    return;
  }
  if (!first) out += '.';
  out += QNStringtable::Instance().GetName(key);
}

}  // namespace

QNSKeyList::QNSKeyList() noexcept : m_keys(m_inline) {}

QNSKeyList::QNSKeyList(int32_t key) : QNSKeyList() { Append(key); }

QNSKeyList::QNSKeyList(CQNSTextArg path, bool intern, bool rootBeforeIndex) : QNSKeyList() {
  static_assert(QNStringtable::kParsedPathKeys <= kInlineKeys);
  // Only interned names keep their ids whatever the table learns later; a look-up without
  // interning may meet a name that collides afterwards, so its keys are parsed every time.
  if (!intern) {
    Parse(path.View(), intern, rootBeforeIndex);
    return;
  }
  QNStringtable& table = QNStringtable::Instance();
  // A hit writes the keys straight into m_inline, which the assertion above shows to be large
  // enough. rootBeforeIndex is part of the look-up because it can change the keys the same text
  // yields. Validity is kept along with the keys, so a malformed path stays invalid when it is met
  // again.
  const int kept = table.FindParsedPath(path.View(), rootBeforeIndex, m_inline, m_valid);
  if (kept >= 0) {
    m_end = static_cast<uint32_t>(kept);
    return;
  }
  Parse(path.View(), intern, rootBeforeIndex);
  table.KeepParsedPath(path.View(), rootBeforeIndex, begin(), Size(), m_valid);
}

QNSKeyList::QNSKeyList(const int32_t* first, const int32_t* last) : QNSKeyList() {
  InsertBefore(0, first, last);
}

QNSKeyList::QNSKeyList(const QNSKeyList& other) : QNSKeyList() {
  InsertBefore(0, other.begin(), other.end());
  m_valid = other.m_valid;
}

// Delegating first points m_keys at m_inline; the assignment reads that pointer to decide whether
// there is a heap block to free.
QNSKeyList::QNSKeyList(QNSKeyList&& other) noexcept : QNSKeyList() { *this = std::move(other); }

QNSKeyList& QNSKeyList::operator=(const QNSKeyList& other) {
  if (this != &other) {
    // Clear leaves m_valid alone, hence the explicit copy below. Only the live keys are copied,
    // not the free room in front of them.
    Clear();
    InsertBefore(0, other.begin(), other.end());
    m_valid = other.m_valid;
  }
  return *this;
}

// Inline keys live inside the other object and must be copied, which packs them to the front; a
// heap block changes owner instead. The source ends up empty, valid and back on its inline
// storage, so it can be reused and its destructor does not free the block taken here.
QNSKeyList& QNSKeyList::operator=(QNSKeyList&& other) noexcept {
  if (this == &other) return *this;
  if (m_keys != m_inline) delete[] m_keys;
  if (other.m_keys == other.m_inline) {
    m_keys = m_inline;
    m_capacity = kInlineKeys;
    m_begin = 0;
    m_end = other.m_end - other.m_begin;
    std::memcpy(m_inline, other.m_inline + other.m_begin, m_end * sizeof(int32_t));
  } else {
    m_keys = other.m_keys;
    m_capacity = other.m_capacity;
    m_begin = other.m_begin;
    m_end = other.m_end;
    other.m_keys = other.m_inline;
    other.m_capacity = kInlineKeys;
  }
  m_valid = other.m_valid;
  other.m_begin = other.m_end = 0;
  other.m_valid = true;
  return *this;
}

QNSKeyList::~QNSKeyList() {
  if (m_keys != m_inline) delete[] m_keys;
}

// Moves the live keys to a block at least twice as large, starting at frontRoom. The old block is
// freed, so pointers into the list, begin() and end() included, are dead afterwards. Allocation
// comes before any change, so a throwing new leaves the list intact.
void QNSKeyList::Grow(size_t count, size_t frontRoom) {
  const size_t size = Size();
  const size_t capacity = std::max<size_t>(frontRoom + count + 4, 2 * m_capacity);
  int32_t* keys = new int32_t[capacity];
  std::memcpy(keys + frontRoom, m_keys + m_begin, size * sizeof(int32_t));
  if (m_keys != m_inline) delete[] m_keys;
  m_keys = keys;
  m_capacity = static_cast<uint32_t>(capacity);
  m_begin = static_cast<uint32_t>(frontRoom);
  m_end = static_cast<uint32_t>(frontRoom + size);
}

void QNSKeyList::Append(int32_t key) {
  if (m_end == m_capacity) {
    // Slots freed by RemoveFirst are reused before the storage grows. Sliding the keys down uses
    // up the front room that InsertBefore could have filled.
    if (m_begin > 0) {
      const size_t size = Size();
      std::memmove(m_keys, m_keys + m_begin, size * sizeof(int32_t));
      m_begin = 0;
      m_end = static_cast<uint32_t>(size);
    } else {
      Grow(Size() + 1, 0);
    }
  }
  m_keys[m_end++] = key;
}

void QNSKeyList::Append(const QNSKeyList& keys) { InsertBefore(Size(), keys.begin(), keys.end()); }

// The position counts from the first live key and is cut to the size, so a position that is too
// large appends. The source range may be part of this list, as when a list is appended to itself.
void QNSKeyList::InsertBefore(size_t position, const int32_t* first, const int32_t* last) {
  const size_t count = static_cast<size_t>(last - first);
  if (count == 0) return;
  const size_t size = Size();
  position = std::min(position, size);
  // With A, B, C and the first two removed, m_begin is 2; inserting X, Y gives X, Y, C without
  // moving C. A source inside this storage is kept out because the memcpy could overlap it.
  if (position == 0 && m_begin >= count && (first < m_keys || first >= m_keys + m_capacity)) {
    // The alias case: the target's keys go in front, into the room the walk left there.
    m_begin -= static_cast<uint32_t>(count);
    std::memcpy(m_keys + m_begin, first, count * sizeof(int32_t));
    return;
  }
  // The source may lie in this list; copy it out before the storage moves.
  int32_t local[kInlineKeys];
  std::vector<int32_t> heapCopy;
  const int32_t* source = first;
  if (first >= m_keys && first < m_keys + m_capacity) {
    if (count <= kInlineKeys) {
      std::memcpy(local, first, count * sizeof(int32_t));
      source = local;
    } else {
      heapCopy.assign(first, last);
      source = heapCopy.data();
    }
  }
  // Room is measured from m_begin, so free slots in front do not count. Growing packs the keys to
  // the start, which is why the insertion address is computed only afterwards.
  if (m_begin + size + count > m_capacity) Grow(size + count, 0);
  int32_t* at = m_keys + m_begin + position;
  std::memmove(at + count, at, (size - position) * sizeof(int32_t));
  std::memcpy(at, source, count * sizeof(int32_t));
  m_end += static_cast<uint32_t>(count);
}

// Only the start moves; the slot stays free as front room for a later insertion. An empty list is
// left as it is.
void QNSKeyList::RemoveFirst() {
  if (m_begin < m_end) ++m_begin;
}

void QNSKeyList::RemoveLast() {
  if (m_begin < m_end) --m_end;
}

// Keeps the storage and the validity flag. Parse relies on the latter: a bad index seen before
// "ROOT" still leaves the list invalid.
void QNSKeyList::Clear() { m_begin = m_end = 0; }

// An empty prefix matches every list, and a list is a prefix of itself. Validity is not compared.
bool QNSKeyList::StartsWith(const QNSKeyList& prefix) const {
  return prefix.Size() <= Size() && std::equal(prefix.begin(), prefix.end(), begin());
}

bool QNSKeyList::operator==(const QNSKeyList& other) const {
  return Size() == other.Size() && std::equal(begin(), end(), other.begin());
}

CLunexString QNSKeyList::GetText() const { return GetText(begin(), end()); }

CLunexString QNSKeyList::GetText(const int32_t* first, const int32_t* last) {
  CLunexString text;
  for (const int32_t* key = first; key != last; ++key) AppendKeyText(text, *key, key == first, true);
  return text;
}

CLunexString QNSKeyList::GetDottedText(const int32_t* first, const int32_t* last) {
  CLunexString text;
  for (const int32_t* key = first; key != last; ++key) AppendKeyText(text, *key, key == first, false);
  return text;
}

void QNSKeyList::Parse(std::string_view text, bool intern, bool rootBeforeIndex) {
  CKeyListSegmentBuffer segments;
  const size_t length = text.size();
  size_t segmentStart = 0;
  // Runs one step past the text to close the last name. "A.B[3].C" is cut into A, B, 3, C. Empty
  // text yields no segment, while "A." yields A and an empty name.
  for (size_t i = 0; i <= length; ++i) {
    if (i == length) {
      if (length > 0 && text[length - 1] != ']') {
        segments.Push({text.substr(segmentStart, i - segmentStart), 0, false, false});
      }
      break;
    }
    const char c = text[i];
    if (c == '.') {
      segments.Push({text.substr(segmentStart, i - segmentStart), 0, false, false});
      segmentStart = i + 1;
    } else if (c == '[') {
      // A bracket at the very start or right after "]" has no name before it, so "A[1][2]" gets no
      // empty name between the indices. After a dot it does: "A.[3]" yields A, an empty name and
      // 3.
      const bool opensIndexOnly = i == segmentStart && (i == 0 || text[i - 1] == ']');
      if (!opensIndexOnly) segments.Push({text.substr(segmentStart, i - segmentStart), 0, false, true});
      segmentStart = i + 1;
    } else if (c == ']') {
      CKeyListSegment index;
      index.isIndex = true;
      // A bad index is still pushed, as 0, and parsing goes on; only m_valid tells such a list
      // from one with a real 0.
      if (!ReadKeyListIndex(text.substr(segmentStart, i - segmentStart), index.index)) m_valid = false;
      segments.Push(index);
      // The dot after "]" is only a separator; left in place, it would add an empty name.
      if (i + 1 < length && text[i + 1] == '.') ++i;
      segmentStart = i + 1;
    }
  }

  // The ids of all names at once; "*" never reaches the table.
  const size_t count = segments.Size();
  CKeyListSegment* segment = segments.Data();
  std::string_view nameInline[32];
  int32_t idInline[32];
  std::vector<std::string_view> nameHeap;
  std::vector<int32_t> idHeap;
  std::string_view* names = nameInline;
  int32_t* ids = idInline;
  if (count > 32) {
    nameHeap.resize(count);
    idHeap.resize(count);
    names = nameHeap.data();
    ids = idHeap.data();
  }
  size_t nameCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!segment[i].isIndex && segment[i].name != "*") names[nameCount++] = segment[i].name;
  }
  if (nameCount > 0) QNStringtable::Instance().GetKeys(names, nameCount, ids, intern);

  // ids holds entries for looked-up names only, so this loop must skip exactly the segments the
  // collecting loop skipped, or the ids shift onto the wrong names. A "*" adds no key: "A.*.B"
  // becomes A, B.
  size_t nextId = 0;
  for (size_t i = 0; i < count; ++i) {
    if (segment[i].isIndex) {
      Append(segment[i].index);
      continue;
    }
    if (segment[i].name == "*") continue;
    const int32_t id = ids[nextId++];
    // "ROOT" restarts the path, dropping the keys before it, but only while fewer than
    // kRootResetDepth keys are held; deeper down it is an ordinary key. For "ROOT[2]",
    // rootBeforeIndex leaves just 2, and without it the list is ROOT, 2.
    if (id == QNStringtable::kRootKey && Size() < static_cast<size_t>(QNStringtable::kRootResetDepth) &&
        (rootBeforeIndex || !segment[i].bracketFollows)) {
      Clear();
      continue;
    }
    Append(id);
  }
}
