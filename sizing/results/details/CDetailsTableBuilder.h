// CDetailsTableBuilder.h - the dialog-template expander of the drive-details pages.
//
// Everything is the runtime expander's except the store table ("table") of the details lines:
// a spacer (an element whose ID is empty or contains "EMPTY_LINE") becomes one empty cell over
// all columns, a title (an ID containing "_TITLE") one cell over all columns with the text of
// the first column's field, every other element one cell per column. A cell's style is the
// element's "style" when it has one, else the column's. Every cell text and the spanning title
// are escaped as GUI text: the lines carry database texts and type codes.
#pragma once

#include "host/page/CXMLDialogVarsTransformer.h"

class CDetailsTableBuilder : public CXMLDialogVarsTransformer {
public:
  using CXMLDialogVarsTransformer::CXMLDialogVarsTransformer;

  // The table of the placeholder. False, output empty, when the column description cannot be
  // read; false with the header row alone when the store has no array at the placeholder's path.
  [[nodiscard]] bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                CLunexString& output) override;
};

// Whether the dialog is one of the details pages "IDD_DETAILS_ROTATIVE", "..._LINEAR", "..._S1"
// and "..._MAIN_SPINDLE".
bool IsDetailsDialog(const CLunexString& dialogId);
