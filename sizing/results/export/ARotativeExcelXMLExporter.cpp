// ARotativeExcelXMLExporter.cpp - the legend sheet and the phase table's header row.
#include "results/export/ARotativeExcelXMLExporter.h"

#include "selection-client/data/ISelectionApplicationData.h"

namespace {

// "&#10;" is the line feed a spreadsheet shows inside a header cell.
constexpr const char* kRotativePhaseTableTitles[] = {
    "Phasentyp,&#10;-richtung,-name",
    "t_i&#10;[s]",
    "M_result_2_start&#10;[Nm]",
    "M_result_2_end&#10;[Nm]",
    "M_result_2_eff&#10;[Nm]",
    "M_result_2_max&#10;[Nm]",
    "M_acc_2&#10;[Nm]",
    "M_acc_2_max&#10;[Nm]",
    "M_acc_2_eff&#10;[Nm]",
    "M_fric_2&#10;[Nm]",
    "M_w_2&#10;[Nm]",
    "M_force_2&#10;[Nm]",
    "M_force_2_eff&#10;[Nm]",
    "M_acc_conn_elem2&#10;[Nm]",
    "M_acc_conn_elem2_max&#10;[Nm]",
    "M_acc_conn_elem2_eff&#10;[Nm]",
    "M_acc_mot&#10;[Nm]",
    "M_acc_mot_max&#10;[Nm]",
    "M_acc_mot_eff&#10;[Nm]",
    "M_dec_2&#10;[Nm]",
    "M_dec_2_max&#10;[Nm]",
    "M_dec_2_eff&#10;[Nm]",
    "M_dec_conn_elem_2&#10;[Nm]",
    "M_dec_conn_elem_2_max&#10;[Nm]",
    "M_dec_conn_elem_2_eff&#10;[Nm]",
    "M_dec_mot&#10;[Nm]",
    "M_dec_mot_max&#10;[Nm]",
    "M_dec_mot_eff&#10;[Nm]",
    "n_2_start&#10;[1/min]",
    "n_2_end&#10;[1/min]",
    "n_2_avg&#10;[1/min]",
    "a_2_start&#10;[rad/s^2]",
    "a_2_end&#10;[rad/s^2]",
    "a_2_max&#10;[rad/s^2]",
    "a_2_eff&#10;[rad/s^2]",
    "Bewegungs-&#10;gesetz",
};

}  // namespace

// Everything goes straight to out in document order, so the worksheet, table, columns and rows
// have to be written in exactly this nesting.
void ARotativeExcelXMLExporter::WriteLegendSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Legende\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table>");
  // In SpreadsheetML the column elements of a table stand ahead of its rows, so both widths are
  // written before the legend is even read.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"1\" ss:Width=\"170\"/>");
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"2\" ss:Width=\"700\"/>");
  LegendRows legend;
  ISelectionApplicationData* data = GetSelectionApplicationData();
  // The null test comes first because && stops there, so the read is tried only on an installed
  // object; on either failure no row is written.
  if (data != nullptr && data->ReadDetailExportLegend(legend, "ROTATIVE")) WriteLegendRows(out, legend);
  // The closing tags stand outside the condition, so the sheet stays well-formed without a legend.
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void ARotativeExcelXMLExporter::WriteTableHeader(CLunexString& out) {
  // The first title holds two line feeds and so needs three lines; a height of 45 points gives
  // each of them 15.
  AppendSpreadsheetLine(out, 2, "<ss:Row ss:Height=\"45\">");
  // The cells carry no index, so a title's place in the array is its column, and the table rows
  // must supply their values in the same order.
  for (const char* title : kRotativePhaseTableTitles) {
    AppendSpreadsheetLine(out, 3, "<ss:Cell ss:StyleID=\"Header\">");
    AppendSpreadsheetLine(
        out, 4,
        "<ss:Data ss:Type=\"String\" xml:space=\"preserve\">" + EscapeSpreadsheetText(title) + "</ss:Data>");
    AppendSpreadsheetLine(out, 3, "</ss:Cell>");
  }
  AppendSpreadsheetLine(out, 2, "</ss:Row>");
}
