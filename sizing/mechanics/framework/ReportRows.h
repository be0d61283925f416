// ReportRows.h - the rows of a printed report section: each row a list of cell texts.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

using ReportRow = std::vector<CLunexString>;
using ReportRows = std::vector<ReportRow>;
