// CGUITransposedTableBuilder.cpp - the transposed table builder.
#include "host/page/CGUITransposedTableBuilder.h"

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/IRecSet.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/TableSupport.h"

namespace {

// Writes a table turned on its side, with one GUI row per column description and one cell per
// element of a store array, and puts submitted control texts back into that array. BuildBody and
// Submit share no table state; they meet through the ids from TransposedControlId and the paths
// from TransposedElementPath. Both therefore have to count descriptions and elements from 0 in the
// same order. For array path "P", element 2 and name "X" the store path is "P[2].X". Submit also
// needs the variables that Init keeps.
CLunexString TransposedElementPath(const CLunexString& arrayPath, int element, const CLunexString& name) {
  return arrayPath + "[" + CLunexString(std::to_string(element)) + "]." + name;
}

// The id format of a control type (upper case), empty for a type without controls.
const char* TransposedControlIdFormat(const CLunexString& upperType) {
  // The comparisons are exact, so callers convert the type to upper case first. Each format takes
  // the table id and the row as strings and the element as an int, in that order, because one
  // Format call serves them all.
  if (upperType == "EDIT") return "%s_%s_%d_EDIT";
  if (upperType == "CHECKBOX") return "%s_%s_%d_CHB";
  if (upperType == "COMBOBOX") return "%s_%s_%d_CBO";
  if (upperType == "IMAGE") return "%s_%s_%d_IMAGE";
  if (upperType == "BUTTON") return "BUTTON_%s_%s_%d";
  return "";
}

// Type "EDIT", table "T", row 1 and element 2 give "T_1_2_EDIT"; "BUTTON" gives "BUTTON_T_1_2". A
// type without a format gives an empty id, which Submit has to pass over.
CLunexString TransposedControlId(const CLunexString& upperType, const CLunexString& tableId, int row,
                                 int element) {
  CLunexString id;
  const char* format = TransposedControlIdFormat(upperType);
  if (*format != '\0') id.Format(format, tableId.c_str(), std::to_string(row).c_str(), element);
  return id;
}

}  // namespace

bool CGUITransposedTableBuilder::BuildHeader(const CDlgInVarRow&, const CLunexString&,
                                             const std::vector<CTableColumn>&, CLunexString&) {
  // The headings are the first cell of each row and are written by BuildBody; answering true lets
  // BuildTable go on to it.
  return true;
}

bool CGUITransposedTableBuilder::BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                                           const std::vector<CTableColumn>& columns, CLunexString& output) {
  // The header step is over by now, so only later steps can see this layout. It stays set in the
  // builder after the table.
  SetLayout(kLayoutSortable);
  const CLunexString tableId = TableId(key);
  const CLunexString arrayPath = DataPath(row);
  const int elementCount = CQNSStore::GetCount(arrayPath);
  int rowNumber = 0;
  // Each description takes a row number, without a visibility test, because Submit counts its
  // records without one too.
  for (const CTableColumn& column : columns) {
    CLunexString line;
    line.Format("\t\t<TR id=\"%s_%d\" >\r\n", tableId.c_str(), rowNumber);
    output += line;
    line.Format("\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" style=\"%s\"/>\r\n", tableId.c_str(), rowNumber,
                "", "", HeaderText(column).c_str(), Resolve(column.headerStyle, false).c_str());
    output += line;
    CLunexString upperType = column.controlType;
    upperType.MakeUpper();
    const CLunexString width = TableWidthAttribute(column.width);
    for (int element = 0; element < elementCount; ++element) {
      CLunexString value;
      // The read comes first, so the default bit matters only when the store gives no string. A
      // stored empty string stays empty.
      if (!CQNSStore::GetString(TransposedElementPath(arrayPath, element, column.value), value) &&
          (column.useAsDefault & kUseValueAsDefault) != 0) {
        value = column.value;
      }
      const CLunexString text = AttributeText(FormatValue(column, value));
      // The element index serves as the row number, so the alternate style falls on elements 1, 3,
      // 5 and so on, and the stripes run down the turned table.
      const CLunexString style = RowStyle(column, element);
      const CLunexString id = TransposedControlId(upperType, tableId, rowNumber, element);
      CLunexString cell;
      if (upperType == "EDIT") {
        cell.Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n", tableId.c_str(), rowNumber, element,
                    style.c_str());
        cell +=
            CLunexString().Format("\t\t\t<edit id=\"%s\" text=\"%s\" style=\"%s\" %s %s/>\r\n", id.c_str(),
                                  text.c_str(), style.c_str(), width.c_str(), column.handler.c_str());
        cell += "\t\t\t</TD>\r\n";
      } else if (upperType == "CHECKBOX") {
        cell.Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n", tableId.c_str(), rowNumber, element,
                    style.c_str());
        cell += CLunexString().Format(
            "\t\t\t<checkbox id=\"%s\" name=\"%s\" checked=\"%s\" disabled=\"false\" %s/>\n", id.c_str(),
            id.c_str(), text.c_str(), column.handler.c_str());
        cell += "\t\t\t</TD>\r\n";
      } else if (upperType == "BUTTON") {
        // AttributeText has already turned an empty value into this placeholder, so the comparison
        // finds a button without a text of its own, which then shows the column's value.
        const CLunexString caption =
            text == "&amp;nbsp;" ? AttributeText(FormatValue(column, column.value)) : text;
        cell.Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n", tableId.c_str(), rowNumber, element,
                    style.c_str());
        cell +=
            CLunexString().Format("\t\t\t<button id=\"%s\" name=\"%s\" text=\"%s\" disabled=\"false\" %s/>\n",
                                  id.c_str(), id.c_str(), caption.c_str(), column.handler.c_str());
        cell += "\t\t\t</TD>\r\n";
      } else if (upperType == "IMAGE") {
        if (column.width > 0) {
          cell.Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\" %s>\r\n", tableId.c_str(), rowNumber, element,
                      style.c_str(), width.c_str());
        } else {
          cell.Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n", tableId.c_str(), rowNumber, element,
                      style.c_str());
        }
        // This id is spelled out in the same form as the "IMAGE" format above; a change to one has
        // to be made in the other.
        cell += CLunexString().Format("\t\t\t<image id=\"%s_%s_%d_IMAGE\" image=\"%s\" %s/>\r\n",
                                      tableId.c_str(), std::to_string(rowNumber).c_str(), element,
                                      text.c_str(), column.handler.c_str());
        cell += "\t\t\t</TD>\r\n";
      } else {
        cell = TextCell(tableId, rowNumber, element, text, style, column);
      }
      output += cell;
    }
    output += "\t\t</TR>\r\n";
    ++rowNumber;
  }
  return true;
}

bool CGUITransposedTableBuilder::Submit(const CDlgInVarRow& row) {
  if (m_variables == nullptr) return false;
  CDBRecSet records;
  // A table without a submit description has nothing to store, which counts as success.
  if (!SelectSubmitDescription(row, records)) return true;
  // BuildBody takes the table id from its key and this takes it from the control id; the controls
  // are found only if both reduce to the same text.
  const CLunexString tableId = TableId(row.valueControlId);
  const CLunexString arrayPath = DataPath(row);
  // The array is counted again at submit time and values go back by position, so texts for indices
  // past the present end are dropped.
  const int elementCount = CQNSStore::GetCount(arrayPath);
  int column = 0;
  // The counter steps in the loop header, so a record skipped for its empty control type still
  // uses up a number. Counting in the body would shift the ids of the records after it.
  for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++column) {
    CLunexString upperType = DialogField(records, "control_type");
    if (upperType.empty()) continue;
    upperType.MakeUpper();
    const CLunexString valueName = DialogField(records, "value");
    for (int element = 0; element < elementCount; ++element) {
      const auto submitted = m_variables->find(TransposedControlId(upperType, tableId, column, element));
      // The second test keeps a variable with an empty name from being stored for a control type
      // that has no id.
      if (submitted == m_variables->end() || submitted->first.empty()) continue;
      // A path the store refuses keeps its old value.
      (void)CQNSStore::SetString(TransposedElementPath(arrayPath, element, valueName), submitted->second);
    }
  }
  return true;
}
