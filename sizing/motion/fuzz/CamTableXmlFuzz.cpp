// CamTableXmlFuzz.cpp - libFuzzer target for the CAM file reader.
//
// The input is a CAM document read from memory. Whatever it holds, the reader keeps no more than
// kMaxCAMTablePositions positions and every number it hands out is finite. The sanitizers watch
// every read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "motion/cam/CAMTableData.h"
#include "motion/cam/CCAMBuilderXMLParser.h"

namespace {

// A full table takes some 30 KiB; 1 MiB leaves room for long texts and deep nesting.
constexpr size_t kCamFuzzMaxInput = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kCamFuzzMaxInput) return 0;
  CCAMBuilderXMLParser parser;
  // A refused document still leaves results, and those are what the checks below look at.
  (void)parser.ParseText(CLunexString(std::string(reinterpret_cast<const char*>(data), size)));
  const CAMTableData& results = parser.GetResults();
  if (results.slavePositions.size() > static_cast<size_t>(kMaxCAMTablePositions)) std::abort();
  for (const double position : results.slavePositions) {
    if (!std::isfinite(position)) std::abort();
  }
  for (const double value :
       {results.cuttingAngle, results.rollerDiameter, results.formatLength, results.startSpeed}) {
    if (!std::isfinite(value)) std::abort();
  }
  return 0;
}
