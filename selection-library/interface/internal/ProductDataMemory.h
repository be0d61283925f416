// ProductDataMemory.h - the product data one list request of the selection class has read.
//
// Only this library's own sources include this header. A collection is kept under everything
// its read depended on: the code, the data kind, the additional component, the generation flag
// (none, old or new values) and the language handed to the technical-data object.
#pragma once

#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct CAuswahlliste::SProductDataMemory {
  using Key = std::tuple<std::u16string, int32_t, std::u16string, int32_t, std::u16string>;
  std::map<Key, CInterfacePtr<_Daten>> collections;
};
