// CProjectListTableBuilder.h - the dialog-template expander of the project list "IDD_PROJECTLIST".
//
// Everything is the runtime expander's except the table kinds "table" (rows from the store) and
// database tables: the header row carries tooltips and no widths and hides no column, every row
// is written (no paging), and image cells carry the translated tooltip of their column. The
// kinds "ztable" and "attrtable" stay the expander's. A statement text taken from the store
// (qualifier "ST") runs only as one read-only statement, as the expander's own tables do.
#pragma once

#include "host/page/CXMLDialogVarsTransformer.h"

class CProjectListTableBuilder : public CXMLDialogVarsTransformer {
public:
  using CXMLDialogVarsTransformer::CXMLDialogVarsTransformer;

  // The table of the placeholder. False, output empty, when the column description cannot be
  // read; false with the header row alone when the rows cannot be read.
  [[nodiscard]] bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                CLunexString& output) override;
  // Table name, row key, column, image, the column's handler text, tooltip.
  CLunexString ImageTemplate() const override;
};
