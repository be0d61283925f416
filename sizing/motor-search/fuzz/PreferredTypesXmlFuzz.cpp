// PreferredTypesXmlFuzz.cpp - libFuzzer target for the preferred-types file reader.
//
// The input is a preferred-types document read from memory. Whatever it holds, the reader ends
// without a fault and no type it hands out is empty. The sanitizers watch every read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "motor-search/MotorSearchLimits.h"
#include "motor-search/preferred/CPreferredTypesXMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader refuses larger files before it parses them.
  if (size > kMaxPreferredTypesFileBytes) return 0;
  CPreferredTypesXMLParser parser;
  const bool parsed =
      parser.ParseString(CLunexString(std::string(reinterpret_cast<const char*>(data), size)));
  if (parsed && parser.IsComplete() && parser.GetDepth() != -1) std::abort();
  for (const auto* types : {&parser.GetMotors(), &parser.GetControllers()}) {
    for (const CLunexString& type : *types) {
      if (type.empty()) std::abort();
    }
  }
  return 0;
}
