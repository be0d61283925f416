// CGUITransposedTableBuilder.h - "TABLE_TRANSPOSED": a store array shown with one GUI row per
// column description and one cell per array element.
//
// Row n holds the heading of description n and, for each element i of the array at the data
// path, the element's value of that description; edits, check boxes and buttons are named by
// (table id, n, i), so that a submit finds the element the control shows.
#pragma once

#include "host/page/CGUITableBuilder.h"

class CGUITransposedTableBuilder : public CGUITableBuilder {
public:
  // Runs "TABLE_SUBMIT" for the description id; for every described control of element i found
  // among the dialog variables, the element's value of the description becomes the submitted
  // text. True; false without variables.
  [[nodiscard]] bool Submit(const CDlgInVarRow& row) override;

protected:
  [[nodiscard]] bool BuildHeader(const CDlgInVarRow& row, const CLunexString& key,
                                 const std::vector<CTableColumn>& columns, CLunexString& output) override;
  [[nodiscard]] bool BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                               const std::vector<CTableColumn>& columns, CLunexString& output) override;
};
