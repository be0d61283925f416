// CfgWriterTable.h - the keyword tables of the grids: a keyword and the member that writes it.
//
// Private to the configurator. Each grid keeps its cell and control writers in constexpr arrays
// of entries; a look-up compares the keyword exactly and answers the first entry's writer.
#pragma once

#include <cstddef>

#include "foundation/text/CLunexString.h"

template <class TWriter>
struct CCfgWriterEntry {
  const char* key;
  TWriter writer;
};

// The writer of the first entry whose key equals the keyword; null when none does.
template <class TWriter, size_t N>
TWriter CfgFindWriter(const CCfgWriterEntry<TWriter> (&table)[N], const CLunexString& keyword) {
  for (const CCfgWriterEntry<TWriter>& entry : table)
    if (keyword == entry.key) return entry.writer;
  return nullptr;
}
