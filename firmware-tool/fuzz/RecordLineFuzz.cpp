// RecordLineFuzz.cpp - libFuzzer target for the hex-record and S-record line parsers.
//
// The input is one line. It is parsed as a hex record and as an S-record, each with and
// without its check. Checked: nothing crashes or reads past the line; a record whose checksum
// is accepted is as long as its count says; an S-record's data length fits its count. Inputs
// are cut at 1 KiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "firmware-tool/MarloRecords.h"

namespace {

constexpr size_t kRecordLineFuzzMaxBytes = 1024;

void RecordLineFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "marlo_record_line_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kRecordLineFuzzMaxBytes) size = kRecordLineFuzzMaxBytes;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  SIntelHexRecord intel;
  (void)ParseIntelHexLine(line, intel, false);  // either answer is fine; only its safety is checked
  if (ParseIntelHexLine(line, intel, true)) {
    RecordLineFuzzCheck(line.size() >= 11 + 2 * size_t{intel.count},
                        "a hex record accepted shorter than its count");
  }
  SSRecord record;
  (void)ParseSRecordLine(line, record, false);  // either answer is fine; only its safety is checked
  if (ParseSRecordLine(line, record, true) && IsSRecordDataType(record.type)) {
    RecordLineFuzzCheck(record.dataLength <= 252, "an S-record's data longer than its count allows");
    RecordLineFuzzCheck(line.size() >= 4 + 2 * (size_t{record.dataLength} + 3),
                        "an S-record accepted too short");
  }
  return 0;
}
