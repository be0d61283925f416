// CGUITableBuilder.h - the base of the runtime's GUI table builders: column descriptions, the
// header by layout, value formatting and row styles.
//
// A builder is a registered builder extension that writes the rows of one table placeholder as
// Pantra GUI XML. Its columns are the rows of "TABELLEN_BESCHREIBUNG" for the description id;
// BuildTable loads them and writes header, body and footer in that order. Init is called per
// dialog; nothing else is kept between tables.
#pragma once

#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/web/IXMLBuilderExtension.h"

struct CTableColumn;
class CDBRecSet;

class CGUITableBuilder : public IXMLBuilderExtension {
public:
  // The layouts: sortable lists, HTML rows (the default) and text lines.
  static constexpr int kLayoutSortable = 0;
  static constexpr int kLayoutHtml = 2;
  static constexpr int kLayoutText = 3;

  CGUITableBuilder() = default;
  ~CGUITableBuilder() override = default;
  CGUITableBuilder(const CGUITableBuilder&) = delete;
  CGUITableBuilder& operator=(const CGUITableBuilder&) = delete;

  // BuildTable.
  [[nodiscard]] bool Build(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output,
                           void* context) override;
  // Writes the values submitted from the row's table back into the store; the base has none
  // and answers true.
  [[nodiscard]] bool Submit(const CDlgInVarRow& row) override;
  // Keeps the session path and the variables, reads the session's GUI language.
  void Init(const CLunexString& sessionPath, const CLunexString& dialogName,
            std::map<CLunexString, CLunexString>& variables) override;

  // Descriptions, header, body and footer. False without a description or when a step failed.
  [[nodiscard]] virtual bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                        CLunexString& output);

  void SetLayout(int layout) { m_layout = layout; }
  int GetLayout() const { return m_layout; }

protected:
  // The columns of the row's description id; empty when there are none.
  virtual std::vector<CTableColumn> LoadColumnDescriptions(const CDlgInVarRow& row);
  [[nodiscard]] virtual bool BuildHeader(const CDlgInVarRow& row, const CLunexString& key,
                                         const std::vector<CTableColumn>& columns, CLunexString& output);
  [[nodiscard]] virtual bool BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                                       const std::vector<CTableColumn>& columns, CLunexString& output);
  [[nodiscard]] virtual bool BuildFooter(const CDlgInVarRow& row, const CLunexString& key,
                                         CLunexString& output);
  // "visible" resolved as a store reference: empty is visible; "0", "false", "hidden" (the
  // last two in any case) are hidden.
  virtual bool IsColumnVisible(const CTableColumn& column) const;

  // The key with every "_CONTENT" removed.
  static CLunexString TableId(const CLunexString& key);
  // DESCRIPTION_ID, else PROG_VAR.
  static CLunexString DescriptionId(const CDlgInVarRow& row);
  // Session path, PROG_CONTEXT and PROG_VAR joined with ".".
  CLunexString DataPath(const CDlgInVarRow& row) const;
  // The value formatted by the column's format (USE_ASDEF bit 2: untranslated).
  static CLunexString FormatValue(const CTableColumn& column, const CLunexString& value);
  // For a text attribute: empty becomes "&amp;nbsp;", other texts are escaped twice.
  static CLunexString AttributeText(CLunexString text);
  // For cell content: empty becomes "&nbsp;", other texts are escaped as XML text.
  static CLunexString ContentText(CLunexString text);
  // The cell style of the row (counted from 0): the alternate style on odd rows when it is not
  // empty, else the column style; resolved as a store reference.
  CLunexString RowStyle(const CTableColumn& column, int rowNumber) const;
  // A text resolved as a store reference at the session path (translated when asked).
  CLunexString Resolve(const CLunexString& text, bool translate) const;
  // The header text of the column: resolved, translated and escaped.
  CLunexString HeaderText(const CTableColumn& column) const;
  // A text cell (with the width attribute when the width is above 0) whose text is already
  // escaped.
  static CLunexString TextCell(const CLunexString& tableId, int row, int column, const CLunexString& text,
                               const CLunexString& style, const CTableColumn& description);
  // The table's submit description "TABLE_SUBMIT" for the row; false without rows.
  [[nodiscard]] bool SelectSubmitDescription(const CDlgInVarRow& row, CDBRecSet& records) const;

  CLunexString m_sessionPath;
  std::map<CLunexString, CLunexString>* m_variables = nullptr;
  CLunexString m_guiLanguage;
  int m_layout = kLayoutHtml;
};
