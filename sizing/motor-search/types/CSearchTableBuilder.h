// CSearchTableBuilder.h - the dialog-template expander of the motor-search and direct-selection
// pages.
//
// Everything is the runtime expander's except the table placeholders. A search leaves its result
// list in the store as a table node: "HEADER" (a "TITLE" and a "TOOLTIP" per column) and "DRIVES"
// (per drive "userdata", "style" and the cell texts "ATTRIBUTE"). The builder turns the node into
// one row of sortable column heads and one row per drive, in the order of the list; the page
// sorts by the heads, the builder sorts and selects nothing. Before the first search the node is
// absent and the heads come from the table's column description, without rows.
//
// Every text that comes from the node (titles, tooltips, user data, styles, cells) is escaped as
// GUI text, so a quote, "<" or "&" of a column header, a translation or a project's drive list
// can neither break the GUI description nor add markup to the page.
#pragma once

#include "host/page/CXMLDialogVarsTransformer.h"

class CSearchTableBuilder : public CXMLDialogVarsTransformer {
public:
  using CXMLDialogVarsTransformer::CXMLDialogVarsTransformer;
  ~CSearchTableBuilder() override;

  // The rows of the table placeholder key into output (emptied first). The node is the session
  // path, the row's PROG_CONTEXT when it is not empty and its PROG_VAR, joined with "."; the id
  // prefix of rows and cells is the key with every "_CONTENT" removed. True, also for a table
  // without columns; false, output empty, only when the column description had to be read and
  // its select failed.
  [[nodiscard]] bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                CLunexString& output) override;
};
