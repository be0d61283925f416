// TestPluginRecord.h - what the test plug-ins were asked, shared by the plug-ins and the tests.
//
// The record lives in a library of its own that the test binary and every test plug-in link, so
// it outlives the plug-in libraries: a destructor that runs while a library is unloaded, and the
// unload itself, are still counted.
#pragma once

#include <string>
#include <vector>

struct STestPluginRecord {
  // One line per call, e.g. "Mail.initialize", "Mail.openSmtp(a|b|c|d)", "Mail.delete".
  std::vector<std::string> calls;
  int loads = 0;
  int unloads = 0;

  int Count(const std::string& call) const {
    int count = 0;
    for (const std::string& line : calls) count += line == call ? 1 : 0;
    return count;
  }
  void Clear() { *this = STestPluginRecord(); }
};

__attribute__((visibility("default"))) STestPluginRecord& TestPluginRecord();
