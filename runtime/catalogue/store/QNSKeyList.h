// QNSKeyList.h - a store path in parsed form: the list of its keys.
//
// A key is a signed 32-bit integer: a negative key is a name's id in the key-name table
// (QNStringtable), a key of 0 or more an array index. The list is what every walk through the
// store consumes from the front; an alias met on the way puts its target's keys in front of the
// rest, so both ends change cheaply. Paths of up to kInlineKeys keys need no heap memory.
//
// Path grammar (left to right; a segment is the text since the last separator):
//  1. '.', '[' and the end of the text end a segment; its bytes, case kept, become a name key (an
//     empty segment the empty name, id -1: "A..B" is A, "", B, and a trailing dot adds "").
//  2. The segment "*" is dropped: "A.*.B" is A, B.
//  3. "ROOT" met while the list holds fewer than QNStringtable::kRootResetDepth keys clears the
//     list and is dropped (unless rootBeforeIndex is off and '[' follows it): "ROOT.A.B" and
//     "X.ROOT.A.B" are A, B, while in "A.B.ROOT" it is an ordinary name.
//  4. ']' ends an index: the segment's leading decimal integer (white space and a sign allowed, no
//     digits reading as 0) becomes an index key; a '.' right after ']' is skipped, anything else
//     starts the next segment: "A[2]B" is A, 2, B. A '[' at the start of the text or right after
//     ']' opens an index without an empty name before it: "[2].A" is 2, A and "A[1][2]" A, 1, 2.
//  5. An empty text gives an empty list; a text ending in ']' adds nothing after the index.
// An index that is negative or above 2^31 - 1 would read as a name id or wrap; the list is then
// invalid (IsValid false) and every store operation treats it as a path that leads nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/CLunexString.h"

class CString;

// A text argument of the store (paths and texts): a terminated text (null counts as empty), a
// CLunexString, a std::string, a view or the window framework's CString. Holds a view, so it
// copies nothing and is valid only for the call it is passed to.
class CQNSTextArg {
public:
  CQNSTextArg(const char* text)
      : m_text(text != nullptr ? std::string_view(text) : std::string_view()) {}  // NOLINT
  CQNSTextArg(const std::string& text) : m_text(text) {}                          // NOLINT
  CQNSTextArg(std::string_view text) : m_text(text) {}                            // NOLINT
  CQNSTextArg(const CString& text);                                               // NOLINT

  std::string_view View() const { return m_text; }

private:
  std::string_view m_text;
};

class QNSKeyList {
public:
  // Paths of up to this many keys (the store's are rarely longer than six) live inside the list.
  static constexpr size_t kInlineKeys = 10;

  QNSKeyList() noexcept;
  explicit QNSKeyList(int32_t key);
  // Parses the path (grammar above). intern: names are entered in the process's key-name table;
  // when off they are only looked up (an unknown name gets its hash id). rootBeforeIndex: see
  // rule 3. The store's own operations pass both on.
  explicit QNSKeyList(CQNSTextArg path, bool intern = true, bool rootBeforeIndex = true);
  QNSKeyList(const int32_t* first, const int32_t* last);
  QNSKeyList(const QNSKeyList& other);
  QNSKeyList(QNSKeyList&& other) noexcept;
  QNSKeyList& operator=(const QNSKeyList& other);
  QNSKeyList& operator=(QNSKeyList&& other) noexcept;
  ~QNSKeyList();

  // False when the path held an index that no key can stand for (see above).
  bool IsValid() const { return m_valid; }
  void SetInvalid() { m_valid = false; }

  bool IsEmpty() const { return m_begin == m_end; }
  size_t Size() const { return m_end - m_begin; }
  const int32_t* begin() const { return m_keys + m_begin; }
  const int32_t* end() const { return m_keys + m_end; }
  // The first and last key; the list must not be empty.
  int32_t Front() const { return m_keys[m_begin]; }
  int32_t Back() const { return m_keys[m_end - 1]; }
  int32_t operator[](size_t position) const { return m_keys[m_begin + position]; }

  void Append(int32_t key);
  void Append(const QNSKeyList& keys);
  // Inserts the keys before the position (clipped to the size); position 0 puts them in front.
  void InsertBefore(size_t position, const int32_t* first, const int32_t* last);
  void InsertBefore(size_t position, const QNSKeyList& keys) {
    InsertBefore(position, keys.begin(), keys.end());
  }
  // Nothing happens on an empty list.
  void RemoveFirst();
  void RemoveLast();
  void Clear();

  bool StartsWith(const QNSKeyList& prefix) const;
  bool operator==(const QNSKeyList& other) const;

  // The text form: names joined by '.', each index as "[n]" with no dot before it, so the list
  // CATALOG, DATABASE, 2, CONNECT reads "CATALOG.DATABASE[2].CONNECT".
  CLunexString GetText() const;
  static CLunexString GetText(const int32_t* first, const int32_t* last);
  // The keys as an object reads a name: every key, name or index, joined by '.', so the keys
  // ITEMS, 3, NAME read "ITEMS.3.NAME" (the text form with '[' as '.' and no ']').
  static CLunexString GetDottedText(const int32_t* first, const int32_t* last);

private:
  void Parse(std::string_view text, bool intern, bool rootBeforeIndex);
  // Makes room for count keys after m_begin, keeping frontRoom free slots before them.
  void Grow(size_t count, size_t frontRoom);

  int32_t* m_keys;
  uint32_t m_begin = 0;
  uint32_t m_end = 0;
  uint32_t m_capacity = kInlineKeys;
  bool m_valid = true;
  int32_t m_inline[kInlineKeys];
};
