// ReportPrinting.h - the printed reports of the pages: a PDF file in the HTML temporary folder,
// published to the session as "DLGDATA.DLGVARS.REPORT_PDF".
//
// The link is emptied at the start of every print and set to the file's web path only when the
// report was written, so a failed print leaves no link to an old or half-written file. Print and
// preview write the same file: the browser shows it.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class CAxisDesignController;

// The printout of one axis (its details printout), in the mode of the axis's print layout key.
[[nodiscard]] bool PrintAxisReport(CAxisDesignController& axis, bool preview);
// The project printout of several axes: each axis's blocks behind a "New Axis Start", the
// project's data with the first, in the layout of mode "COMMON".
[[nodiscard]] bool PrintProjectReport(const std::vector<CAxisDesignController*>& axes, bool preview);
