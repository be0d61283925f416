// OptionsFuzz.cpp - libFuzzer target for the updater's command line, which other programs build.
//
// The input, split at line feeds, is the argument vector after the program path. It is parsed
// into the option map and every value is read as each kind of number. Checked: nothing crashes;
// no key holds "="; each option, key and "=" and value, is text of the joined arguments; at most
// one key (the text before the first "--" argument) does not start with "--". Inputs are cut at
// 4096 bytes.
#include "updater/CFetraApp.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kOptionsFuzzMaxBytes = 4096;

void OptionsFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fetra_options_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kOptionsFuzzMaxBytes) size = kOptionsFuzzMaxBytes;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = {"fetra"};
  size_t start = 0;
  for (size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(input.substr(start, end - start));
  }
  arguments.push_back(input.substr(start));
  std::string joined;
  for (size_t i = 1; i < arguments.size(); ++i) joined += arguments[i];

  CFetraOptions options;
  CFetraApp::ParseCommandLine(arguments, options);
  int keysWithoutDashes = 0;
  for (const auto& [key, value] : options.Entries()) {
    OptionsFuzzCheck(key.find('=') == std::string::npos, "a key holds \"=\"");
    OptionsFuzzCheck(joined.find(key + (value.empty() ? "" : "=" + value)) != std::string::npos,
                     "an option is not text of the command line");
    int32_t number = 0;
    (void)options.ReadLong(key, number);
    uint32_t unsignedNumber = 0;
    (void)options.ReadUnsigned(key, unsignedNumber);
    double real = 0;
    (void)options.ReadDouble(key, real);
    if (key.rfind("--", 0) != 0) ++keysWithoutDashes;
  }
  OptionsFuzzCheck(keysWithoutDashes <= 1, "more than one key without its \"--\"");
  return 0;
}
