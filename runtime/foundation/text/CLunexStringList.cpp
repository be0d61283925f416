// CLunexStringList.cpp - an ordered list of byte strings with split and join.
#include "foundation/text/CLunexStringList.h"

#include <cstring>

// Holds byte strings in one ordered vector, cuts delimited text into it and joins it back with
// commas. Both splits work on a private copy of the text, because they clear the vector before
// filling it again.
int CLunexStringList::Add(const char* text) {
  m_items.emplace_back(text);
  return GetSize();
}

int CLunexStringList::Add(const CLunexString& text) {
  m_items.push_back(text);
  return GetSize();
}

CLunexString CLunexStringList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return EmptyLunexString();
  return m_items[static_cast<size_t>(index)];
}

void CLunexStringList::InsertAt(int index, const char* text) {
  if (index < 0 || index >= GetSize()) return;
  // The new string is built before any element moves, so text may point into an element of this
  // list.
  m_items.insert(m_items.begin() + index, CLunexString(text));
}

int CLunexStringList::Find(const CLunexString& text) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

CLunexString CLunexStringList::JoinComma() const {
  CLunexString joined;
  for (const CLunexString& item : m_items) {
    joined += item;
    joined += ',';
  }
  // Trailing empty elements vanish too: "a", "", "" builds "a,,," and returns "a".
  joined.TrimRight(',');
  return joined;
}

void CLunexStringList::Split(const CLunexString& text, char separator, bool keepEmpty) {
  // A copy, because the text may be one of our own elements.
  const CLunexString source(text);
  m_items.clear();
  if (source.empty()) return;
  size_t pos = 0;
  size_t hit;
  do {
    hit = source.find(separator, pos);
    // A missing separator counts as a hit at the end, so the last piece is stored by the same line
    // and the loop then stops.
    if (hit == CLunexString::npos) hit = source.size();
    if (hit > pos || keepEmpty) m_items.emplace_back(source.data() + pos, hit - pos);
    // For "a;" pos becomes 2, the length, and the extra pass yields the final empty piece.
    pos = hit + 1;
  } while (hit < source.size());
}

int CLunexStringList::Split(const CLunexString& text, const char* separator) {
  const CLunexString source(text);
  m_items.clear();
  const size_t separatorLength = separator != nullptr ? std::strlen(separator) : 0;
  // Tested before the empty text, so an empty text with an empty separator still gives one
  // element.
  if (separatorLength == 0) {
    m_items.push_back(source);
    return GetSize();
  }
  if (source.empty()) return 0;
  size_t pos = 0;
  size_t hit;
  do {
    hit = source.find(separator, pos, separatorLength);
    if (hit == CLunexString::npos) hit = source.size();
    m_items.emplace_back(source.data() + pos, hit - pos);
    // Matches never overlap: "aaa" cut at "aa" gives "" and "a".
    pos = hit + separatorLength;
  } while (hit < source.size());
  return GetSize();
}
