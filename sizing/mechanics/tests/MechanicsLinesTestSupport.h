// MechanicsLinesTestSupport.h - looking at the lines a mechanics controller builds.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mechanics/controllers/CMechanicsController.h"

// The ids of the lines in page order.
inline std::vector<CLunexString> Ids(const MechanicsDataLines& lines) {
  std::vector<std::pair<CLunexString, MechanicsDataLine>> pairs;
  lines.Collect(pairs);
  std::vector<CLunexString> ids;
  for (const auto& pair : pairs) ids.push_back(pair.first);
  return ids;
}

// The line of the id; a failed expectation when there is none.
inline MechanicsDataLine Line(const MechanicsDataLines& lines, const char* id) {
  MechanicsDataLine line;
  EXPECT_TRUE(lines.GetLine(id, line)) << id;
  return line;
}

// The lines the page's first event builds from the named values.
inline MechanicsDataLines Init(CMechanicsController& controller) {
  MechanicsDataLines lines;
  (void)controller.OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_INIT"}});
  return lines;
}
