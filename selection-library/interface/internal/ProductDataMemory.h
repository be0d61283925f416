// ProductDataMemory.h - the product data one list request of the selection class has read.
//
// Only this library's own sources include this header. A collection is kept under everything
// its read depended on: the code, the data kind, the additional component, the generation flag
// (none, old or new values) and the language handed to the technical-data object. A list run
// asks for the kept supply and motors thousands of times, so the keys are hashed: a look-up
// costs one pass over the key's texts, not a walk through codes that share long prefixes. The
// row builders' column captions are kept beside them.
#pragma once

#include "selection-library/interface/Auswahlliste.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class CKeptReadValue;

struct CAuswahlliste::SProductDataMemory {
  using Key = std::tuple<std::u16string, int32_t, std::u16string, int32_t, std::u16string>;
  struct SKeyHash {
    size_t operator()(const Key& key) const {
      const std::hash<std::u16string> text;
      size_t hash = text(std::get<0>(key));
      for (size_t part : {static_cast<size_t>(std::get<1>(key)), text(std::get<2>(key)),
                          static_cast<size_t>(std::get<3>(key)), text(std::get<4>(key))})
        hash = hash * 31 + part;
      return hash;
    }
  };
  using Collections = std::unordered_map<Key, CInterfacePtr<_Daten>, SKeyHash>;
  Collections collections;

  // The technical-data object the request began on. It keeps every key translation it reads
  // until the request ends, so a caption it gave once reads the same for the rest of the
  // request; no other object's captions are kept.
  const CTechData* techData = nullptr;
  // The row builders' captions of this request under captionLanguage, by key. An empty caption
  // is a failed translation, which the technical data asks again: it is never kept.
  std::u16string captionLanguage;
  std::vector<std::pair<std::u16string, std::u16string>> captions;

  // The supply powers (BerechneVersorgungsleistung) worked out during the request, under
  // everything they were worked out of besides the kept collection's items, which stay as they
  // are. The entry holds its collection, so no other collection can take its address while the
  // entry lasts. A request loads one or two supplies: a short list, searched from the front.
  struct SSupplyPowers {
    CInterfacePtr<_Daten> data;
    std::u16string code;
    double spannung = 0.0;
    double spannungsToleranz = 0.0;
    double udcAct = 0.0;
    bool mitZusatz = false;
    int16_t phasenzahl = 0;
    int16_t listenart = 0;
    double powers[4] = {};
    // False when the fourth power is left as passed.
    bool fourthWritten = false;
  };
  std::vector<SSupplyPowers> supplyPowers;

  // The supplies SetVersorgung loaded during the request, under everything the load depended
  // on: its collection is the one ReadProductData keeps under the same code, component and
  // language, and the voltages and mains text follow from the code, the mains settings and the
  // decimal separator the text is written with.
  struct SLoadedSupply {
    std::u16string code;
    std::u16string component;
    std::u16string language;
    double spannung = 0.0;
    double spannungsToleranz = 0.0;
    int16_t phasenzahl = 0;
    char decimalSeparator = '.';
    CInterfacePtr<_Daten> data;
    double udcAct = 0.0;
    double udcNenn = 0.0;
    std::u16string mains;
  };
  std::vector<SLoadedSupply> loadedSupplies;

  // Both lists are searched from the front; past this many entries a request works out what
  // it asks for as without them, so a request over many supplies searches no long list.
  static constexpr size_t kMostKeptSupplies = 32;

  // Whether a kept setting is the one asked for now: compared bit for bit, so that -0 and 0 or
  // two NaNs never stand for each other.
  static bool SameSetting(double kept, double now) {
    return std::bit_cast<uint64_t>(kept) == std::bit_cast<uint64_t>(now);
  }
};

// The collections of the last request, handed to the next one only when that one reads the same
// state of the same file through the same technical-data object with the same settings and the
// same decimal separator: a list request over a range of motors then reads none of them again.
// Their items stay as they are, as inside one request; a selection class whose motor stays
// already keeps its collection from one request to the next.
struct CAuswahlliste::SKeptProductData {
  SProductDataMemory::Collections collections;
  const CTechData* techData = nullptr;
  std::shared_ptr<const CKeptReadValue> fileState;
  std::u16string readState;
  char decimalSeparator = '.';
};
