// CLunexStringList.h - an ordered list of byte strings with split and join.
//
// A value type over a vector of CLunexString: copying copies every element. Index-based
// accessors are forgiving (a bad index gives an empty string or does nothing); only operator[]
// is unchecked, for loops that already know the size.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class CLunexStringList {
public:
  using iterator = std::vector<CLunexString>::iterator;
  using const_iterator = std::vector<CLunexString>::const_iterator;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  // Appends; returns the new count. A null text appends an empty element.
  int Add(const char* text);
  int Add(const CLunexString& text);
  // A copy of the element; an empty string when the index is negative or not below the size.
  CLunexString GetAt(int index) const;
  // Inserts before the element at the index; an index outside 0 .. size-1 does nothing (this
  // never appends).
  void InsertAt(int index, const char* text);
  // Index of the first element byte-wise equal to the text, or -1.
  int Find(const CLunexString& text) const;
  // Every element followed by ",", then all trailing commas removed: ["a", "b,"] gives "a,b".
  CLunexString JoinComma() const;
  void Clear() { m_items.clear(); }

  // Replaces the contents by the pieces of text between occurrences of the separator. Empty
  // pieces (a trailing separator makes a final one) are kept only when keepEmpty is set; an
  // empty text gives an empty list.
  void Split(const CLunexString& text, char separator, bool keepEmpty);
  // Replaces the contents by every piece between occurrences of the separator text, empty ones
  // included. An empty text gives an empty list; an empty (or null) separator gives exactly one
  // element, the whole text. Returns the number of elements.
  int Split(const CLunexString& text, const char* separator);

  // Unchecked: the caller guarantees 0 <= index < GetSize().
  CLunexString& operator[](int index) { return m_items[static_cast<size_t>(index)]; }
  const CLunexString& operator[](int index) const { return m_items[static_cast<size_t>(index)]; }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

private:
  std::vector<CLunexString> m_items;
};
