// PrintoutData.h - the rows of a printed report and the axes they point into.
//
// One row is one table line of the report: the layout formats it by COMMAND and GROUP, and a
// drawing in it paints the axis its index names. The pairs are not owned: they live as long as
// the project the printout is built from.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class CAxisDesignController;
class CDrive;

// The values of a row: VALUE1 to VALUE8.
inline constexpr int kPrintoutRowValues = 8;

struct PrintoutRow {
  CLunexString command;
  CLunexString group;
  int axisIndex = 0;
  std::array<CLunexString, kPrintoutRowValues> values;
};

struct PrintoutData {
  // The axis rows are built for: number of pairs - 1.
  int currentAxis = -1;
  // A printout of one axis from its details page (not the project print).
  bool singleAxis = false;
  std::vector<PrintoutRow> rows;
  std::vector<std::pair<CDrive*, CAxisDesignController*>> pairs;
};
