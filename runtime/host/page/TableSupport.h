// TableSupport.h - what the table placeholders of the dialog-template expander and the GUI
// table builders share: the column descriptions, cell-value formatting and text resolution.
//
// Column descriptions are rows of the stored statement "TABELLEN_BESCHREIBUNG". Their "format"
// column is catalogue data: a format text is used only when it carries exactly the one
// conversion the value is passed as (IsSafeFormat); any other format renders the plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexString.h"

class CDBRecSet;
struct CDlgInVarRow;

// One column of a table, as its description row gives it.
struct CTableColumn {
  CLunexString visible;  // empty when the statement has no "visible" column
  CLunexString value;
  CLunexString format;
  CLunexString colStyle;
  CLunexString alternateColStyle;
  CLunexString controlType;
  CLunexString handler;
  CLunexString header;
  CLunexString sortValue;
  CLunexString filterValue;
  CLunexString headerStyle;
  CLunexString headerTooltip;
  int width = 0;
  int colIndex = 0;
  int useAsDefault = 0;  // USE_ASDEF bits
};

// USE_ASDEF bits.
inline constexpr int kUseValueAsDefault = 1;
inline constexpr int kUseNoTranslation = 2;
inline constexpr int kUseLeadingBlankAsSpace = 4;

// Runs "TABELLEN_BESCHREIBUNG" with the input values (among them "table_id") in the session's
// context into the record set; the record count, 0 without a database server or rows.
[[nodiscard]] int32_t SelectTableDescription(const CStatementVariableMap& inputs,
                                             const CLunexString& sessionPath, CDBRecSet& records);
// The same with "table_id" as the only input value.
[[nodiscard]] int32_t SelectTableDescription(const CLunexString& descriptionId,
                                             const CLunexString& sessionPath, CDBRecSet& records);

// The records of a table row: with PROG_CONTEXT "ST" (exactly) the SQL text stored at the
// session path and PROG_VAR, run only as one read-only statement on the standard connection;
// otherwise the stored statement PROG_VAR with the variables as input values. The record count,
// 0 without a database server, text, rows, or for a refused statement.
[[nodiscard]] int32_t SelectTableRecords(const CDlgInVarRow& row, const CLunexString& sessionPath,
                                         const CStatementVariableMap& variables, CDBRecSet& records);

// The columns of every record from the first. With maxColumns above 0 at most that many; the
// rows beyond are ignored with one log line naming the description.
std::vector<CTableColumn> ReadTableColumns(CDBRecSet& records, size_t maxColumns,
                                           const CLunexString& descriptionId);

// The value formatted by the column format: a format with "%s" gets the value (translated
// unless raw); another "%" format the value as a double (with "f" or "g" in it) or an integer;
// "zahl" (any case) the number with "%g"; any other format the value translated unless raw. A
// format that fails IsSafeFormat for its argument renders the value as it is.
CLunexString FormatTableValue(const CLunexString& format, const CLunexString& value, bool raw);

// A cell text: FormatTableValue, then an empty result becomes "&amp;nbsp;" when blank is set and
// a non-empty one is escaped as GUI text (EscapeGuiText mode 0) when escape is set.
CLunexString FormatTableCellText(const CLunexString& format, const CLunexString& value, bool raw, bool escape,
                                 bool blank);

// The text with a "$...$" store reference resolved at the session path (ResolveStoreReference);
// translated into the language (empty: the current one) when translate is set.
CLunexString ResolveTableReference(const CLunexString& text, const CLunexString& sessionPath,
                                   const CLunexString& language, bool translate);

// A text that starts with "$" has its pieces between "$" pairs replaced: "*." pieces by the store
// value at the session path (translated when translateStoreValues is set), others by their
// translation when translate is set. Other texts shorter than 256 characters are translated
// whole when translate is set; an empty text stays empty.
CLunexString ResolveTableTextPieces(const CLunexString& text, const CLunexString& sessionPath, bool translate,
                                    bool translateStoreValues, const CLunexString& language);

// The translation of a text id into the language, the current one when it is empty.
CLunexString TranslateTableText(const CLunexString& text, const CLunexString& language);

// "width=\"N\"" for a width above 0, else empty.
CLunexString TableWidthAttribute(int width);

// The numeric children of the store node in index order (gaps skipped), as item paths
// "<node>[<index>]".
std::vector<CLunexString> StoreTableItems(const CLunexString& nodePath);

// The opening of a record row: by the row key when there is one, else by the row number; with
// the user data attribute when there is user data.
CLunexString TableRowOpening(const CLunexString& tableId, int rowNumber, const CLunexString* rowKey,
                             const CLunexString* userData);

// The table id of a placeholder key: the key with every "_CONTENT" removed.
CLunexString TableIdOfKey(const CLunexString& key);
