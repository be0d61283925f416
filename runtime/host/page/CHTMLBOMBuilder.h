// CHTMLBOMBuilder.h - "BOM": the bill of materials of a configuration as GUI rows or text lines.
//
// The positions are walked from the bill's list: every entry of a sequence is a position, every
// child but "ID" of a named container; an entry that is itself a bill is expanded in place one
// level deeper (with row numbers of its own). A position that holds an object gets its "LEVEL":
// ".." once per depth level and the depth plus one ("1", "..2", "....3"). Nested bills come from
// catalogue data and may loop; a walk deeper than kMaxBomDepth is logged and not followed.
#pragma once

#include "host/page/CGUITableBuilder.h"

class CVariant;
class IQNCFGBom;
class IQNObject;

class CHTMLBOMBuilder : public CGUITableBuilder {
public:
  // A BOM builder with a row of PROG_VAR and DESCRIPTION_ID, the layout (2 HTML rows, 3 text),
  // no dialog variables and the key "Gaga". False without descriptions.
  [[nodiscard]] static bool BuildBomTable(const CLunexString& sessionPath,
                                          const CLunexString& programVariable,
                                          const CLunexString& descriptionId, int layout,
                                          CLunexString& output);
  // The rows of the bill's positions (the body without a configuration).
  void BuildBillRows(IQNCFGBom& bill, const CLunexString& tableId, const std::vector<CTableColumn>& columns,
                     CLunexString& output);

protected:
  [[nodiscard]] bool BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                               const std::vector<CTableColumn>& columns, CLunexString& output) override;

private:
  void WalkPositions(IQNObject& container, int depth, const CLunexString& tableId,
                     const std::vector<CTableColumn>& columns, CLunexString& output);
  void WritePosition(const CLunexString& name, const CVariant& value, int depth, int rowNumber,
                     const CLunexString& tableId, const std::vector<CTableColumn>& columns,
                     CLunexString& output);
};
